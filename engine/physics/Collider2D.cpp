#include "engine/physics/Collider2D.h"

#include <box2d/b2_fixture.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

Rigidbody2D* Collider2D::attachedRigidbody() const {
    return m_built ? m_attached : PhysicsSystem::FindAttachment(this);
}

bool Collider2D::OverlapPoint(Vector2 worldPoint) const {
    for (const b2Fixture* f : m_fixtures)
        if (f->TestPoint({worldPoint.x, worldPoint.y})) return true;
    return false;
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
