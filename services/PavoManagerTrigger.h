#pragma once
// Placed in the game scene: when started, asks the game-box manager to run its start-up check,
// on every channel but Apple's and Google's stores. Builds without the manager (any boot but
// the game-box intro) are left alone.
#include "engine/core/Component.h"

class PavoManagerTrigger : public engine::Behaviour {
public:
    void Start() override;

    static void Reflect(engine::TypeBuilder<PavoManagerTrigger>& t);
};
