#pragma once
// The main menu's information panel: links to the privacy policy (the page of the channel,
// through Main) and the user agreement.
// Shown and hidden by activating its root; it keeps no state.
#include "engine/core/Component.h"

namespace engine {
class Button;
class GameObject;
class Text;
} // namespace engine

class InfoPanel : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> uiRoot; // the visible root
    engine::Ref<engine::Button> yinsiBtn;   // privacy policy
    engine::Ref<engine::Button> yongHuBtn;  // user agreement
    engine::Ref<engine::Button> closeBtn;
    engine::Ref<engine::Text> titleText;   // may be absent
    engine::Ref<engine::Text> versionText; // the game's name and version; may be absent

    /// Wires the three buttons (each click sounds BtnClick1 first); they stay wired.
    void Start() override;
    /// Activates uiRoot, its texts in the language in force (a text the language file lacks
    /// keeps the scene's).
    void Show();

    static void Reflect(engine::TypeBuilder<InfoPanel>& t);

private:
    void OnPrivacyBtnClick();
    void OnUserAgreementBtnClick();
    void OnCloseBtnClick();
};
