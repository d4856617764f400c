#pragma once
// A rectangle of `size` around `offset`, in local units.
#include "engine/physics/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
public:
    Vector2 size{1, 1};

    template <class Self> static void Reflect(TypeBuilder<Self>& t) {
        Collider2D::Reflect(t);
        t.Field("size", &BoxCollider2D::size);
    }

protected:
    void ShapeParams(std::vector<Vector2>& out) const override;
    void BuildShapes(b2Body& body, b2FixtureDef& def, const Affine2D& local) override;
};

} // namespace engine
