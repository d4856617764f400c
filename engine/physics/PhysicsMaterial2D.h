#pragma once
// Surface properties of colliders. Loaded as a settings asset ("<path>.asset" with
// {"friction": 0.2, "bounciness": 0.5}) or written inline in a collider's field:
//     "sharedMaterial": "Physics/Ice"                        (asset by path)
//     "sharedMaterial": {"friction": 0, "bounciness": 0.8}   (inline)
#include <memory>

#include "engine/core/Asset.h"
#include "engine/core/ReflectionFwd.h"

namespace engine {

class PhysicsMaterial2D : public Asset {
public:
    /// Coulomb friction, 0 = ice; two surfaces combine as the geometric mean.
    float friction = 0.4f;
    /// Restitution 0..1; two surfaces combine as the larger one.
    float bounciness = 0;

    template <class Self> static void Reflect(TypeBuilder<Self>& t) {
        t.Field("friction", &PhysicsMaterial2D::friction);
        t.Field("bounciness", &PhysicsMaterial2D::bounciness);
    }
};

/// Material fields accept a resource path or an inline object.
template <> const TypeDesc& DescOf<std::shared_ptr<PhysicsMaterial2D>>();

} // namespace engine
