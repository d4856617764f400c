#pragma once
// A circle of `radius` around `offset`; a non-uniform scale uses its larger axis.
#include "engine/physics/Collider2D.h"

namespace engine {

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;

    template <class Self> static void Reflect(TypeBuilder<Self>& t) {
        Collider2D::Reflect(t);
        t.Field("radius", &CircleCollider2D::radius);
    }

protected:
    void ShapeParams(std::vector<Vector2>& out) const override;
    void BuildShapes(b2Body& body, b2FixtureDef& def, const Affine2D& local) override;
};

} // namespace engine
