/*
 * Runs the update prompt. Start binds the two buttons, and each Show turns the root on, replaces
 * both stored callbacks, sets up cancel for a forced or optional update, then places OK and fills
 * the text. The clicks only run what Show stored, so an empty callback makes a click do nothing.
 */
#include "services/PavoUpdatePanel.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/Text.h"
#include "services/CheckUpdateData.h"
#include "shell/Localization.h"

void PavoUpdatePanel::Reflect(engine::TypeBuilder<PavoUpdatePanel>& t) {
    Behaviour::Reflect(t);
    t.Field("uiRoot", &PavoUpdatePanel::uiRoot);
    t.Field("tipText", &PavoUpdatePanel::tipText);
    t.Field("okBtn", &PavoUpdatePanel::okBtn);
    t.Field("cancelBtn", &PavoUpdatePanel::cancelBtn);
    t.Field("tipStr", &PavoUpdatePanel::tipStr);
    t.Op("OnOkClick", &PavoUpdatePanel::OnOkClick);
    t.Op("OnCancelClick", &PavoUpdatePanel::OnCancelClick);
}

void PavoUpdatePanel::Start() {
    engine::BindClick(okBtn.Get(), this, &PavoUpdatePanel::OnOkClick);
    engine::BindClick(cancelBtn.Get(), this, &PavoUpdatePanel::OnCancelClick);
}

void PavoUpdatePanel::Show(const CheckUpdateData& cud, Callback okCB, Callback cancelCB) {
    if (engine::GameObject* root = uiRoot.Get()) root->SetActive(true);
    okCallBack = std::move(okCB);
    cancelCallBack = std::move(cancelCB);
    const std::string& force = cud.result.force_update;
    if (engine::Button* cancel = cancelBtn.Get()) {
        if (force == "1")
            cancel->gameObject()->SetActive(false);
        else if (force == "2")
            cancel->gameObject()->SetActive(true);
    }
    // Must come after the cancel button has been switched, because the OK position depends on
    // whether cancel is active now.
    CentreOkButton();
    if (engine::Text* text = tipText.Get())
        text->text = cud.result.tiptxt.empty() ? DefaultTip() : cud.result.tiptxt;
}

void PavoUpdatePanel::OnOkClick() {
    if (okCallBack) okCallBack();
}

void PavoUpdatePanel::OnCancelClick() {
    if (cancelCallBack) cancelCallBack();
}

void PavoUpdatePanel::CentreOkButton() {
    // A lone OK button sits in the middle; beside cancel it keeps its place from the scene.
    engine::Button* ok = okBtn.Get();
    auto* rect = ok ? dynamic_cast<engine::RectTransform*>(ok->transform()) : nullptr;
    if (!rect) return;
    // The scene position is taken once, before the first move; reading it on a later call could
    // store the centred position instead. With a scene place of (120, -80), a forced update puts
    // OK at (0, -80) and a later optional one returns it to (120, -80).
    if (!m_okPlaceKnown) {
        m_okPlace = rect->anchoredPosition;
        m_okPlaceKnown = true;
    }
    engine::Button* cancel = cancelBtn.Get();
    const bool alone = !cancel || !cancel->gameObject()->activeSelf();
    rect->anchoredPosition = alone ? engine::Vector2{0, m_okPlace.y} : m_okPlace;
}

std::string PavoUpdatePanel::DefaultTip() const {
    // The prompt may come up before or without the game scene's language table: look, never create.
    if (!engine::Engine::HasCurrent()) return tipStr;
    auto found = engine::Engine::Current().FindObjectsOfType<Localization>(false);
    // Both a missing table and an empty translation fall back to tipStr, so the prompt keeps a
    // text.
    if (found.empty()) return tipStr;
    std::string localized = found.front()->GetString("pavoUpdateTip");
    return localized.empty() ? tipStr : localized;
}
