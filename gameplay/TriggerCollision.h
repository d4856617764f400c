#pragma once
// The entering zone relay: fires its event when an accepted object enters its trigger or
// begins a collision with it (see TriggerRelay).
#include "gameplay/TriggerRelay.h"

class TriggerCollision : public TriggerRelay {
public:
    void OnCollisionEnter2D(engine::Collision2D& collision) override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

    static void Reflect(engine::TypeBuilder<TriggerCollision>& t);
};
