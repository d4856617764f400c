/*
 * Places the object on the line between two points according to the eased progress.
 */
#include "engine/tween/TweenPosition.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace engine {

void TweenPosition::Reflect(TypeBuilder<TweenPosition>& t) {
    Tweener::Reflect(t);
    t.Field("from", &TweenPosition::from);
    t.Field("to", &TweenPosition::to);
    t.Field("worldSpace", &TweenPosition::worldSpace);
}

void TweenPosition::OnUpdate(float eased) {
    // Not clamped: from 0 to 10 at eased 1.1 gives 11, so back and elastic curves really swing
    // past the end.
    Vector3 p = from + (to - from) * eased;
    if (worldSpace)
        transform()->SetPosition(p);
    else
        transform()->SetLocalPosition(p);
}

} // namespace engine
