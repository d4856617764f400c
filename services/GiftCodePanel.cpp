/*
 * Takes a typed code from the input field to PavoManager and reflects the request's state on the
 * redeem button. Show looks up the manager and refreshes the texts; a click checks the input and
 * starts the request; the callback clears the field. Update polls the manager while the panel is
 * shown, so the button follows IsRedeeming without being told.
 */
#include "services/GiftCodePanel.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/platform/AndroidSim.h"
#include "engine/ui/Button.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "services/PavoManager.h"
#include "shell/Localization.h"
#include "shell/SoundManager.h"
#include "shell/SoundType.h"

void GiftCodePanel::Reflect(engine::TypeBuilder<GiftCodePanel>& t) {
    BasePanelUI::Reflect(t);
    t.Field("titleText", &GiftCodePanel::titleText);
    t.Field("inputField", &GiftCodePanel::inputField);
    t.Field("placeholderText", &GiftCodePanel::placeholderText);
    t.Field("redeemBtn", &GiftCodePanel::redeemBtn);
    t.Field("redeemLabel", &GiftCodePanel::redeemLabel);
    t.Op("Show", static_cast<void (GiftCodePanel::*)()>(&GiftCodePanel::Show));
    t.Op("OnRedeemBtnClick", &GiftCodePanel::OnRedeemBtnClick);
}

bool GiftCodePanel::HaveStoragePermission() {
    if (!engine::AndroidSim::IsActive()) return true;
    return engine::AndroidSim::GetSettingBool("storage.permission", true);
}

void GiftCodePanel::BtnEvent() {
    BasePanelUI::BtnEvent();
    engine::BindClick(redeemBtn.Get(), this, &GiftCodePanel::OnRedeemBtnClick);
}

void GiftCodePanel::Show() {
    BasePanelUI::Show();
    // Called for its side effect: it fills m_manager, which Update reads without searching the
    // scene itself.
    Manager();
    UpdateTexts();
    if (engine::InputField* field = inputField.Get()) field->ActivateInputField();
}

void GiftCodePanel::UpdateTexts() {
    Localization* loc = nullptr;
    if (auto found = engine::Engine::Current().FindObjectsOfType<Localization>(false); !found.empty())
        loc = found.front();
    // The Chinese fallback covers both a missing language table and an empty entry.
    auto text = [loc](const char* key, const char* fallback) {
        std::string s = loc ? loc->GetString(key) : std::string();
        return s.empty() ? std::string(fallback) : s;
    };
    if (engine::Text* t = titleText.Get()) t->text = text("giftCodeTitle", "礼包码");
    if (engine::Text* t = placeholderText.Get()) t->text = text("giftCodeHint", "请输入礼包码");
    if (engine::Text* t = redeemLabel.Get()) t->text = text("giftCodeRedeem", "兑换");
}

void GiftCodePanel::OnRedeemBtnClick() {
    SoundManager::PlaySound(SoundType::BtnClick1);
    PavoManager* manager = Manager();
    // This guard stands apart from the button's state, which Update changes only on its next run.
    if (!manager || manager->IsRedeeming()) return;
    engine::InputField* field = inputField.Get();
    const std::string code = field ? field->text : std::string();
    // Whitespace alone counts as empty: " \t" yields npos and stops here, while " A1 " yields 1
    // and is handed over with its spaces.
    if (code.find_first_not_of(" \t\r\n") == std::string::npos) {
        // Nothing to send: the server's own "no code" message, without asking it.
        PavoManager::ShowKeyCodeToast("111");
        return;
    }
    // The callback holds a Ref instead of a bare `this`, and checks it in case the panel is gone
    // by the time the answer arrives.
    engine::Ref<GiftCodePanel> self(this);
    manager->UseActivityKey(code, HaveStoragePermission(), [self] {
        if (GiftCodePanel* panel = self.Get()) panel->OnRedeemed();
    });
}

void GiftCodePanel::OnRedeemed() {
    if (engine::InputField* field = inputField.Get()) field->SetText("");
}

void GiftCodePanel::Update() {
    if (!IsShow()) return;
    PavoManager* manager = m_manager.Get();
    const bool busy = manager && manager->IsRedeeming();
    // Writes only on a change: busy with an enabled button (true == true) disables it, and the
    // next frame (false == true) leaves it alone.
    if (engine::Button* button = redeemBtn.Get(); button && button->interactable == busy)
        button->interactable = !busy;
}

PavoManager* GiftCodePanel::Manager() {
    // An empty Ref leads to a new search on every call, so a manager that appears later is still
    // found.
    if (PavoManager* m = m_manager.Get()) return m;
    auto found = engine::Engine::Current().FindObjectsOfType<PavoManager>(false);
    m_manager = found.empty() ? nullptr : found.front();
    return m_manager.Get();
}
