/*
 * Filters contacts by the other object's name and counts the events fired. The two names are
 * alternatives in one test, so an object matching both fires once per contact.
 */
#include "gameplay/TriggerRelay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collision2D.h"

void TriggerRelay::RelayCollision(engine::Collision2D& collision) {
    const std::string& other = collision.gameObject->name();
    engine::Log::Error("collision2d " + other + "this name " + gameObject()->name());
    Relay(other);
}

void TriggerRelay::Relay(const std::string& otherName) {
    if (otherName == targetName || otherName == targetName2) OnTrigger();
}

void TriggerRelay::OnTrigger() {
    if (curTriggerCount >= TriggerMaxCount) return;
    m_voidEvent.Invoke();
    curTriggerCount += 1;
}
