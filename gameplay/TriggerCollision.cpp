#include "gameplay/TriggerCollision.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"

void TriggerCollision::OnCollisionEnter2D(engine::Collision2D& collision) {
    const std::string& other = collision.gameObject->name();
    engine::Log::Error("collision2d " + other + "this name " + gameObject()->name());
    Check(other);
}

void TriggerCollision::OnTriggerEnter2D(engine::Collider2D* other) {
    Check(other->gameObject()->name());
}

void TriggerCollision::Check(const std::string& otherName) {
    if (otherName == targetName || otherName == targetName2) OnTrigger();
}

void TriggerCollision::OnTrigger() {
    if (curTriggerCount >= TriggerMaxCount) return;
    m_voidEvent.Invoke();
    curTriggerCount += 1;
}

void TriggerCollision::Reflect(engine::TypeBuilder<TriggerCollision>& t) {
    Behaviour::Reflect(t);
    t.Field("targetName", &TriggerCollision::targetName);
    t.Field("targetName2", &TriggerCollision::targetName2);
    t.Field("m_voidEvent", &TriggerCollision::m_voidEvent);
    t.Field("TriggerMaxCount", &TriggerCollision::TriggerMaxCount);
    t.Field("curTriggerCount", &TriggerCollision::curTriggerCount);
    t.Op("OnTrigger", &TriggerCollision::OnTrigger);
}
