/*
 * Builds one Box2D polygon from the rectangle. Each corner goes through local on its own, so
 * rotation, scale and skew end up in the polygon's points.
 */
#include "engine/physics/BoxCollider2D.h"

#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>

#include <cmath>

namespace engine {

void BoxCollider2D::ShapeParams(std::vector<Vector2>& out) const {
    out.assign(1, size);
}

void BoxCollider2D::BuildShapes(b2Body& body, b2FixtureDef& def, const Affine2D& local) {
    // A negative size counts as positive: size (-2, 1) gives half extents 1 and 0.5.
    const Vector2 h{std::fabs(size.x) / 2, std::fabs(size.y) / 2};
    const Vector2 o = offset;
    auto at = [&](float x, float y) { return local.TransformPoint({x, y}).xy(); };
    const Vector2 corners[4] = {at(o.x - h.x, o.y - h.y), at(o.x + h.x, o.y - h.y), at(o.x + h.x, o.y + h.y),
                                at(o.x - h.x, o.y + h.y)};
    // Two edges from one corner are enough, because an affine map keeps opposite edges equally
    // long.
    if ((corners[1] - corners[0]).Magnitude() < MinEdge() ||
        (corners[3] - corners[0]).Magnitude() < MinEdge()) {
        WarnTooSmall("BoxCollider2D");
        return;
    }
    b2Vec2 pts[4];
    for (int i = 0; i < 4; ++i)
        pts[i] = {corners[i].x, corners[i].y};
    b2PolygonShape s;
    s.Set(pts, 4);
    AddFixture(body, def, s);
}

} // namespace engine
