#pragma once
// A zone relay for the leaving side: fires its event when an object named `targetName` or
// `targetName2` leaves its trigger or ends a collision with it, at most `TriggerMaxCount` times.
// Collisions (not trigger contacts) also write the error-level line "collision2d ...".
#include <climits>
#include <string>

#include "engine/core/Component.h"
#include "engine/physics/IContactListener.h"
#include "engine/core/Events.h"

class TriggerCollisionExit : public engine::Behaviour, public engine::IContactListener {
public:
    std::string targetName = "Player";
    std::string targetName2 = "Player"; // a second accepted name
    engine::VoidEvent m_voidEvent;
    int TriggerMaxCount = INT_MAX;
    int curTriggerCount = 0;

    /// Fires the event unless it has fired TriggerMaxCount times already.
    void OnTrigger();

    void OnCollisionExit2D(engine::Collision2D& collision) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;

    static void Reflect(engine::TypeBuilder<TriggerCollisionExit>& t);

private:
    void Check(const std::string& otherName);
};
