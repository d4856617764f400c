#pragma once
// Tween component: scales its object (local scale) from `from` to `to`.
#include "engine/core/Math.h"
#include "engine/tween/Tweener.h"

namespace engine {

class TweenScale : public Tweener {
public:
    Vector3 from = Vector3::One();
    Vector3 to = Vector3::One();

    static void Reflect(TypeBuilder<TweenScale>& t);

protected:
    void OnUpdate(float eased) override;
};

} // namespace engine
