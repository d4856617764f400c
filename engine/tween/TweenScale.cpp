/*
 * Sets the object's local scale from the eased progress.
 */
#include "engine/tween/TweenScale.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace engine {

void TweenScale::Reflect(TypeBuilder<TweenScale>& t) {
    Tweener::Reflect(t);
    t.Field("from", &TweenScale::from);
    t.Field("to", &TweenScale::to);
}

void TweenScale::OnUpdate(float eased) {
    // Overshoot is kept: from 1 to 2 at eased 1.1 gives 2.1 on that axis.
    transform()->SetLocalScale(from + (to - from) * eased);
}

} // namespace engine
