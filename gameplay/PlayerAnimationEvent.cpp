/*
 * Passes the swing's animation event on, so the blow takes effect mid-swing and not at the
 * request.
 */
#include "gameplay/PlayerAnimationEvent.h"

#include "engine/core/Reflection.h"
#include "gameplay/GameManager.h"

void PlayerAnimationEvent::OnAttackEvent() {
    GameManager::Instance()->DoPlayerAction();
}

void PlayerAnimationEvent::Reflect(engine::TypeBuilder<PlayerAnimationEvent>& t) {
    Behaviour::Reflect(t);
    t.Op("OnAttackEvent", &PlayerAnimationEvent::OnAttackEvent);
}
