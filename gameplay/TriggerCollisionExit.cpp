#include "gameplay/TriggerCollisionExit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"

void TriggerCollisionExit::OnCollisionExit2D(engine::Collision2D& collision) {
    const std::string& other = collision.gameObject->name();
    engine::Log::Error("collision2d " + other + "this name " + gameObject()->name());
    Check(other);
}

void TriggerCollisionExit::OnTriggerExit2D(engine::Collider2D* other) {
    Check(other->gameObject()->name());
}

void TriggerCollisionExit::Check(const std::string& otherName) {
    if (otherName == targetName || otherName == targetName2) OnTrigger();
}

void TriggerCollisionExit::OnTrigger() {
    if (curTriggerCount >= TriggerMaxCount) return;
    m_voidEvent.Invoke();
    curTriggerCount += 1;
}

void TriggerCollisionExit::Reflect(engine::TypeBuilder<TriggerCollisionExit>& t) {
    Behaviour::Reflect(t);
    t.Field("targetName", &TriggerCollisionExit::targetName);
    t.Field("targetName2", &TriggerCollisionExit::targetName2);
    t.Field("m_voidEvent", &TriggerCollisionExit::m_voidEvent);
    t.Field("TriggerMaxCount", &TriggerCollisionExit::TriggerMaxCount);
    t.Field("curTriggerCount", &TriggerCollisionExit::curTriggerCount);
    t.Op("OnTrigger", &TriggerCollisionExit::OnTrigger);
}
