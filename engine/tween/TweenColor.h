#pragma once
// Tween component: the colour of the interface graphic (image or text) on its object, or
// else of its sprite renderer, from `from` to `to`. Channels stay within 0..1 even on
// curves that overshoot. An object with neither is left alone.
#include "engine/core/Math.h"
#include "engine/tween/Tweener.h"

namespace engine {

class TweenColor : public Tweener {
public:
    Color from = Color::White();
    Color to = Color::White();

    static void Reflect(TypeBuilder<TweenColor>& t);

protected:
    void OnUpdate(float eased) override;
};

} // namespace engine
