#pragma once
// A button that opens the invitation to the players' QQ group (Util::JionQQ).
#include "engine/core/Component.h"

namespace engine {
class Button;
}

class JoinQQ : public engine::Behaviour {
public:
    engine::Ref<engine::Button> btn;

    /// Wires the click.
    void Start() override;

    static void Reflect(engine::TypeBuilder<JoinQQ>& t);
};
