#pragma once
// An open chain of line segments through `points` (local units, shifted by `offset`);
// solid from both sides. Fewer than two points make no shape.
#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

class EdgeCollider2D : public Collider2D {
public:
    std::vector<Vector2> points{{-0.5f, 0}, {0.5f, 0}};

    template <class Self> static void Reflect(TypeBuilder<Self>& t) {
        Collider2D::Reflect(t);
        t.Field("points", &EdgeCollider2D::points);
    }

protected:
    void ShapeParams(std::vector<Vector2>& out) const override;
    void BuildShapes(b2Body& body, b2FixtureDef& def, const Affine2D& local) override;
};

} // namespace engine
