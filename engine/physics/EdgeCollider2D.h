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
    bool ShapeChanged() const override { return points != m_builtPoints; }
    void RememberShape() override { m_builtPoints = points; }

private:
    std::vector<Vector2> m_builtPoints;
};

} // namespace engine
