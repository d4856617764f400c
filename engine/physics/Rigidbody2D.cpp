/*
 * Gives game code access to a rigid body that may not exist in Box2D yet. While m_body is null,
 * the getters answer from stored values or the transform; once it is set, they read Box2D and
 * convert radians to degrees. The velocity and pose setters write both sides, whereas forces and
 * move targets are only noted here for the physics system's step. Enabling hands the component to
 * that system and disabling takes it back.
 */
#include "engine/physics/Rigidbody2D.h"

#include <box2d/b2_body.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

Vector2 Rigidbody2D::velocity() const {
    if (!m_body) return m_velocity;
    const b2Vec2& v = m_body->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vector2 v) {
    // Stored even without a body, so that one created later can start with it.
    m_velocity = v;
    if (m_body) m_body->SetLinearVelocity({v.x, v.y});
}

float Rigidbody2D::angularVelocity() const {
    return m_body ? m_body->GetAngularVelocity() * math::Rad2Deg : m_angularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    m_angularVelocity = degreesPerSecond;
    if (m_body) m_body->SetAngularVelocity(degreesPerSecond * math::Deg2Rad);
}

Vector2 Rigidbody2D::position() const {
    if (!m_body) return transform()->position().xy();
    const b2Vec2& p = m_body->GetPosition();
    return {p.x, p.y};
}

void Rigidbody2D::SetPosition(Vector2 p) {
    Transform* t = transform();
    t->SetPosition({p.x, p.y, t->position().z});
    if (!m_body) return;
    m_body->SetTransform({p.x, p.y}, m_body->GetAngle());
    m_body->SetAwake(true);
    // Noting the new pose keeps the next sync from taking this write for a move by game code. It
    // is read back from the transform, so later comparisons see the transform's own rounding.
    m_syncedPosition = t->position().xy();
}

float Rigidbody2D::rotation() const {
    return m_body ? m_body->GetAngle() * math::Rad2Deg : transform()->rotation();
}

void Rigidbody2D::SetRotation(float degrees) {
    Transform* t = transform();
    t->SetRotation(degrees);
    if (!m_body) return;
    m_body->SetTransform(m_body->GetPosition(), degrees * math::Deg2Rad);
    // SetTransform alone would leave a sleeping body asleep at its new angle.
    m_body->SetAwake(true);
    m_syncedRotation = t->rotation();
}

// Calls add up until the system uses them: (3, 0) and then (2, 0) leave (5, 0) pending.
void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    (mode == ForceMode2D::Impulse ? m_pendingImpulse : m_pendingForce) += force;
}

// A second call before the step replaces the first target.
void Rigidbody2D::MovePosition(Vector2 p) {
    m_hasMoveTarget = true;
    m_moveTarget = p;
}

bool Rigidbody2D::IsAwake() const {
    return !m_body || m_body->IsAwake();
}
void Rigidbody2D::WakeUp() {
    if (m_body) m_body->SetAwake(true);
}
void Rigidbody2D::Sleep() {
    // Box2D zeroes the velocity of a body put to sleep, so WakeUp does not resume the old motion.
    if (m_body) m_body->SetAwake(false);
}

void Rigidbody2D::OnEnable() {
    if (auto* s = PhysicsSystem::Current())
        s->Add(this);
    else
        Log::EngineF(LogLevel::Warning, "physics",
                     "{}: no PhysicsSystem in the engine; the body is not simulated", gameObject()->Path());
}

void Rigidbody2D::OnDisable() {
    if (auto* s = PhysicsSystem::Current()) s->Remove(this);
}

void Rigidbody2D::Reflect(TypeBuilder<Rigidbody2D>& t) {
    Component::Reflect(t);
    t.Field("bodyType", &Rigidbody2D::bodyType);
    t.Field("gravityScale", &Rigidbody2D::gravityScale);
    t.Field("mass", &Rigidbody2D::mass);
    t.Field("drag", &Rigidbody2D::drag);
    t.Field("angularDrag", &Rigidbody2D::angularDrag);
    t.Field("freezeRotation", &Rigidbody2D::freezeRotation);
    t.Field("simulated", &Rigidbody2D::simulated);
    t.Field("collisionDetectionMode", &Rigidbody2D::collisionDetectionMode);
    t.Field("sharedMaterial", &Rigidbody2D::sharedMaterial);
    t.Property("velocity", &Rigidbody2D::velocity, &Rigidbody2D::SetVelocity, kState);
    t.Property("angularVelocity", &Rigidbody2D::angularVelocity, &Rigidbody2D::SetAngularVelocity, kState);
    t.Property("position", &Rigidbody2D::position, &Rigidbody2D::SetPosition, kState);
    t.Property("rotation", &Rigidbody2D::rotation, &Rigidbody2D::SetRotation, kState);
    t.Getter("isAwake", &Rigidbody2D::IsAwake);
    t.Op("AddForce", &Rigidbody2D::AddForce);
    t.Op("MovePosition", &Rigidbody2D::MovePosition);
    t.Op("WakeUp", &Rigidbody2D::WakeUp);
    t.Op("Sleep", &Rigidbody2D::Sleep);
}

} // namespace engine
