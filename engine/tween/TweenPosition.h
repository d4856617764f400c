#pragma once
// Tween component: moves its object's local position (relative to the parent; for an
// interface element, the pivot's place in the parent's rectangle) from `from` to `to`,
// or its world position when `worldSpace` is set.
#include "engine/core/Math.h"
#include "engine/tween/Tweener.h"

namespace engine {

class TweenPosition : public Tweener {
public:
    Vector3 from;
    Vector3 to;
    bool worldSpace = false;

    static void Reflect(TypeBuilder<TweenPosition>& t);

protected:
    void OnUpdate(float eased) override;
};

} // namespace engine
