/*
 * Forwards each call to the current engine's PhysicsSystem, looked up anew every time so that no
 * pointer is kept here. Gravity set while there is no system is dropped, not remembered for a
 * later one.
 */
#include "engine/physics/Physics2D.h"

#include "engine/physics/PhysicsSystem.h"

namespace engine {

Vector2 Physics2D::gravity() {
    auto* s = PhysicsSystem::Current();
    return s ? s->gravity() : Vector2{0, -9.81f};
}

void Physics2D::SetGravity(Vector2 g) {
    if (auto* s = PhysicsSystem::Current()) s->SetGravity(g);
}

Collider2D* Physics2D::OverlapPoint(Vector2 point) {
    auto* s = PhysicsSystem::Current();
    return s ? s->OverlapPoint(point) : nullptr;
}

std::optional<RaycastHit2D> Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance) {
    auto* s = PhysicsSystem::Current();
    return s ? s->Raycast(origin, direction, distance) : std::nullopt;
}

} // namespace engine
