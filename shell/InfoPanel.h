#pragma once
// The main menu's information panel: links to the privacy policy and the user agreement.
// Shown and hidden by activating its root; it keeps no state.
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

    /// Wires the three buttons (each click sounds BtnClick1 first); they stay wired.
    void Start() override;
    /// Activates uiRoot.
    void Show();

    static void Reflect(engine::TypeBuilder<InfoPanel>& t);

private:
    void OnPrivacyBtnClick();
    void OnUserAgreementBtnClick();
    void OnCloseBtnClick();
};
