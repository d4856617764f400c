/*
 * Passes the start of a contact to the base class: solid contacts through RelayCollision, which
 * also logs, trigger contacts by name straight to Relay.
 */
#include "gameplay/TriggerCollision.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider2D.h"

void TriggerCollision::OnCollisionEnter2D(engine::Collision2D& collision) {
    RelayCollision(collision);
}

void TriggerCollision::OnTriggerEnter2D(engine::Collider2D* other) {
    Relay(other->gameObject()->name());
}

void TriggerCollision::Reflect(engine::TypeBuilder<TriggerCollision>& t) {
    TriggerRelay::Reflect(t);
}
