#pragma once
// The leaving zone relay: fires its event when an accepted object leaves its trigger or
// ends a collision with it (see TriggerRelay).
#include "gameplay/TriggerRelay.h"

class TriggerCollisionExit : public TriggerRelay {
public:
    void OnCollisionExit2D(engine::Collision2D& collision) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;

    static void Reflect(engine::TypeBuilder<TriggerCollisionExit>& t);
};
