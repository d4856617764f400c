/*
 * Passes the end of a contact to the base class: solid contacts through RelayCollision, which also
 * logs, trigger contacts by name straight to Relay.
 */
#include "gameplay/TriggerCollisionExit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider2D.h"

void TriggerCollisionExit::OnCollisionExit2D(engine::Collision2D& collision) {
    RelayCollision(collision);
}

void TriggerCollisionExit::OnTriggerExit2D(engine::Collider2D* other) {
    Relay(other->gameObject()->name());
}

void TriggerCollisionExit::Reflect(engine::TypeBuilder<TriggerCollisionExit>& t) {
    TriggerRelay::Reflect(t);
}
