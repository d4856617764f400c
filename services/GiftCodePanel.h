#pragma once
// The gift-code screen (on demand: UIManager::GetPanel<GiftCodePanel>("GiftCodePanel")): a
// text field and a redeem button that hands the code to PavoManager::UseActivityKey with the
// storage permission's state. The server's verdict comes back as a toast; a redeemed code
// clears the field. The button is off while a request is on its way.
#include <string>

#include "engine/core/Component.h"
#include "ui/BasePanelUI.h"

namespace engine {
class Button;
class InputField;
class Text;
} // namespace engine
class PavoManager;

class GiftCodePanel : public BasePanelUI {
public:
    static constexpr const char* kPrefabName = "GiftCodePanel";

    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::InputField> inputField;
    engine::Ref<engine::Text> placeholderText;
    engine::Ref<engine::Button> redeemBtn;
    engine::Ref<engine::Text> redeemLabel;

    void BtnEvent() override;
    using BasePanelUI::Show;
    /// Shows the screen with its texts in the language in force and the field focused.
    void Show() override;
    /// Redeems the field's code; an empty one gets the "no code" message without a request.
    void OnRedeemBtnClick();
    void Update() override;

    /// Whether the app may use the external storage (the simulated phone's
    /// "storage.permission" value, granted unless set to false; always off the phone).
    static bool HaveStoragePermission();

    static void Reflect(engine::TypeBuilder<GiftCodePanel>& t);

private:
    void UpdateTexts();
    void OnRedeemed();
    // The game-box manager, looked up when first needed (never created here).
    PavoManager* Manager();

    engine::Ref<PavoManager> m_manager;
};
