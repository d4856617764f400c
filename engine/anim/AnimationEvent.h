#pragma once
// A call at a moment of a clip: {"time": 0.25, "function": "OnAttackEvent"}. Every component
// of the animator's object that has an operation of that name is called, with no argument
// or with the one parameter its operation takes (int, float, text, bool from intParameter).
#include <string>

#include "engine/core/ReflectionFwd.h"

namespace engine {

struct AnimationEvent {
    float time = 0;
    std::string function;
    int intParameter = 0;
    float floatParameter = 0;
    std::string stringParameter;

    template <class Self> static void Reflect(TypeBuilder<Self>& t) {
        t.Field("time", &AnimationEvent::time);
        t.Field("function", &AnimationEvent::function);
        t.Field("intParameter", &AnimationEvent::intParameter);
        t.Field("floatParameter", &AnimationEvent::floatParameter);
        t.Field("stringParameter", &AnimationEvent::stringParameter);
    }
};

} // namespace engine
