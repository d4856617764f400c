/*
 * Holds what all collider shapes share: registering with the physics system while enabled, keeping
 * the fixtures they create and comparing the last build with the wanted one. PhysicsSystem fills a
 * Build during its sync and, when Matches finds a difference, calls BuildShapes, which hands each
 * shape to AddFixture.
 */
#include "engine/physics/Collider2D.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

namespace {
// Poses read back through the transform carry float noise; only real changes rebuild shapes.
bool Near(const Affine2D& x, const Affine2D& y) {
    const float e = 1e-4f;
    return std::fabs(x.a - y.a) < e && std::fabs(x.b - y.b) < e && std::fabs(x.c - y.c) < e &&
           std::fabs(x.d - y.d) < e && std::fabs(x.tx - y.tx) < e && std::fabs(x.ty - y.ty) < e;
}
} // namespace

bool Collider2D::Build::Matches(const Build& o) const {
    return body == o.body && attached == o.attached && offset == o.offset && trigger == o.trigger &&
           category == o.category && mask == o.mask && friction == o.friction && bounciness == o.bounciness &&
           shape == o.shape && Near(local, o.local);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    // Before the first build the parents are walked; afterwards this is the body found by the last
    // sync, so a new parent shows only after the next one.
    return m_build.body ? m_build.attached : PhysicsSystem::FindAttachment(this);
}

bool Collider2D::OverlapPoint(Vector2 worldPoint) const {
    for (const b2Fixture* f : m_fixtures)
        if (f->TestPoint({worldPoint.x, worldPoint.y})) return true;
    return false;
}

void Collider2D::AddFixture(b2Body& body, b2FixtureDef& def, const b2Shape& shape) {
    // CreateFixture clones the shape, so a local variable of the caller is enough. The pointer
    // left in def is stale once that variable is gone and must be set again for each shape.
    def.shape = &shape;
    m_fixtures.push_back(body.CreateFixture(&def));
}

void Collider2D::WarnTooSmall(const char* what) const {
    Log::EngineF(LogLevel::Warning, "physics", "{}: {} is too small to simulate", gameObject()->Path(), what);
}

float Collider2D::MinEdge() {
    return 4 * b2_linearSlop;
}

void Collider2D::OnEnable() {
    if (auto* s = PhysicsSystem::Current())
        s->Add(this);
    else
        Log::EngineF(LogLevel::Warning, "physics",
                     "{}: no PhysicsSystem in the engine; the collider is not simulated",
                     gameObject()->Path());
}

void Collider2D::OnDisable() {
    if (auto* s = PhysicsSystem::Current()) s->Remove(this);
}

} // namespace engine
