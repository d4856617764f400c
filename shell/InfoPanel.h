#pragma once
// The main menu's information panel: links to the privacy policy and the user agreement.
#include "engine/core/Component.h"

namespace engine {
class Button;
class GameObject;
} // namespace engine

class InfoPanel : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> uiRoot; // the visible root
    engine::Ref<engine::Button> yinsiBtn;   // privacy policy
    engine::Ref<engine::Button> yongHuBtn;  // user agreement
    engine::Ref<engine::Button> closeBtn;

    static void Reflect(engine::TypeBuilder<InfoPanel>& t);
};
