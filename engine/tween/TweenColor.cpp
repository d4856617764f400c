/*
 * Blends two colours by the eased progress and writes the result to the object's tint.
 */
#include "engine/tween/TweenColor.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/tween/TintTarget.h"

namespace engine {

void TweenColor::Reflect(TypeBuilder<TweenColor>& t) {
    Tweener::Reflect(t);
    t.Field("from", &TweenColor::from);
    t.Field("to", &TweenColor::to);
}

void TweenColor::OnUpdate(float eased) {
    // Each channel is clamped by itself: 0.2 to 1 at eased 1.1 would be 1.08 and becomes 1. Alpha
    // is blended too, so this replaces the whole colour.
    auto mix = [eased](float a, float b) { return std::clamp(a + (b - a) * eased, 0.f, 1.f); };
    Color c(mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b), mix(from.a, to.a));
    if (Color* target = TintTarget::Of(*this)) *target = c;
}

} // namespace engine
