/*
 * Builds one Box2D circle whose radius already contains the transform's scale, since a Box2D
 * circle cannot be stretched.
 */
#include "engine/physics/CircleCollider2D.h"

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>

#include <algorithm>
#include <cmath>

namespace engine {

void CircleCollider2D::ShapeParams(std::vector<Vector2>& out) const {
    out.assign(1, Vector2{radius, 0});
}

void CircleCollider2D::BuildShapes(b2Body& body, b2FixtureDef& def, const Affine2D& local) {
    // These are the lengths of the mapped x and y axes: with 2 and 3, a radius of 0.5 becomes 1.5.
    const float scale = std::max(std::hypot(local.a, local.b), std::hypot(local.c, local.d));
    const float r = std::fabs(radius) * scale;
    if (r < MinEdge() / 2) {
        WarnTooSmall("CircleCollider2D");
        return;
    }
    const Vector2 centre = local.TransformPoint(Vector3(offset)).xy();
    b2CircleShape s;
    s.m_p = {centre.x, centre.y};
    s.m_radius = r;
    AddFixture(body, def, s);
}

} // namespace engine
