/*
 * Builds one two-sided Box2D edge for each pair of neighbouring points that are far enough apart.
 */
#include "engine/physics/EdgeCollider2D.h"

#include <box2d/b2_edge_shape.h>
#include <box2d/b2_fixture.h>

namespace engine {

void EdgeCollider2D::ShapeParams(std::vector<Vector2>& out) const {
    out.assign(points.begin(), points.end());
}

void EdgeCollider2D::BuildShapes(b2Body& body, b2FixtureDef& def, const Affine2D& local) {
    std::vector<Vector2> pts;
    for (Vector2 p : points) {
        const Vector2 w = local.TransformPoint(Vector3(p + offset)).xy();
        // The distance is taken from the last point kept, not the last one read, so a run of tiny
        // steps adds up until it makes an edge long enough to simulate.
        if (pts.empty() || (w - pts.back()).Magnitude() >= MinEdge()) pts.push_back(w);
    }
    // Separate two-sided segments: a chain's edges collide from one side only.
    for (size_t i = 1; i < pts.size(); ++i) {
        b2EdgeShape s;
        s.SetTwoSided({pts[i - 1].x, pts[i - 1].y}, {pts[i].x, pts[i].y});
        AddFixture(body, def, s);
    }
}

} // namespace engine
