/*
 * Fades the object's tint by writing its alpha for each eased progress; red, green and blue keep
 * their values.
 */
#include "engine/tween/TweenAlpha.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/tween/TintTarget.h"

namespace engine {

void TweenAlpha::Reflect(TypeBuilder<TweenAlpha>& t) {
    Tweener::Reflect(t);
    t.Field("from", &TweenAlpha::from);
    t.Field("to", &TweenAlpha::to);
}

void TweenAlpha::OnUpdate(float eased) {
    // Curves that overshoot need the clamp: from 0 to 1 at eased 1.1 gives 1, not 1.1.
    if (Color* target = TintTarget::Of(*this)) target->a = std::clamp(from + (to - from) * eased, 0.f, 1.f);
}

} // namespace engine
