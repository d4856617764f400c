#pragma once
// Sits on the object of the knight's animator and relays the attack animation's landing
// frame (animation event "OnAttackEvent") to the game manager, which carries out the blow.
#include "engine/core/Component.h"

class PlayerAnimationEvent : public engine::Behaviour {
public:
    void OnAttackEvent();

    static void Reflect(engine::TypeBuilder<PlayerAnimationEvent>& t);
};
