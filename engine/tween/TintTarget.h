#pragma once
// Which colour a colour or alpha tween component drives: the interface graphic on the
// component's object, else its sprite renderer.
namespace engine {

class Component;
struct Color;

class TintTarget {
public:
    /// The colour to write, or nullptr when the object has neither.
    static Color* Of(const Component& c);
};

} // namespace engine
