#pragma once
// The shared part of the zone relays: fires its event when an object named `targetName` or
// `targetName2` touches it, at most `TriggerMaxCount` times in its life. TriggerCollision
// relays the beginning of a contact, TriggerCollisionExit its end; solid contacts (not
// trigger contacts) also write the error-level line "collision2d ...".
#include <climits>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Events.h"
#include "engine/physics/IContactListener.h"

class TriggerRelay : public engine::Behaviour, public engine::IContactListener {
public:
    std::string targetName = "Player";
    std::string targetName2 = "Player"; // a second accepted name
    engine::VoidEvent m_voidEvent;
    int TriggerMaxCount = INT_MAX;
    int curTriggerCount = 0;

    /// Fires the event unless it has fired TriggerMaxCount times already.
    void OnTrigger();

    template <class Self> static void Reflect(engine::TypeBuilder<Self>& t) {
        Behaviour::Reflect(t);
        t.Field("targetName", &TriggerRelay::targetName);
        t.Field("targetName2", &TriggerRelay::targetName2);
        t.Field("m_voidEvent", &TriggerRelay::m_voidEvent);
        t.Field("TriggerMaxCount", &TriggerRelay::TriggerMaxCount);
        t.Field("curTriggerCount", &TriggerRelay::curTriggerCount);
        t.Op("OnTrigger", &TriggerRelay::OnTrigger);
    }

protected:
    // Only the two relays are placed in scenes; a bare relay would never fire.
    TriggerRelay() = default;

    /// A solid contact with `collision`'s object: the collision line, then the name check.
    void RelayCollision(engine::Collision2D& collision);
    /// A contact with an object named `otherName`: fires when it is one of the targets.
    void Relay(const std::string& otherName);
};
