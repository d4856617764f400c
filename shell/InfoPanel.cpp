/*
 * Fills the panel's labels from Localization and turns button clicks into calls on Main. Start
 * binds the three handlers once; Show rereads every text before it activates uiRoot, so a language
 * changed in between appears at the next Show, not on a panel already open. Each reference to a
 * label, button or root may be empty: that part is then skipped and the rest still works.
 */
#include "shell/InfoPanel.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "shell/Localization.h"
#include "shell/Main.h"
#include "shell/SoundManager.h"
#include "shell/SoundType.h"

namespace {

void SetText(engine::Text* label, const std::string& text) {
    if (label && !text.empty()) label->text = text;
}

// A null button gives a null label, which SetText ignores, so Show can chain the two without
// checks.
engine::Text* LabelOf(engine::Button* button) {
    return button ? button->gameObject()->GetComponentInChildren<engine::Text>(true) : nullptr;
}

} // namespace

void InfoPanel::Start() {
    engine::BindClick(yinsiBtn.Get(), this, &InfoPanel::OnPrivacyBtnClick);
    engine::BindClick(yongHuBtn.Get(), this, &InfoPanel::OnUserAgreementBtnClick);
    engine::BindClick(closeBtn.Get(), this, &InfoPanel::OnCloseBtnClick);
}

void InfoPanel::Show() {
    const Localization* loc = Localization::Instance();
    SetText(titleText.Get(), loc->GetString("infoTitle"));
    SetText(LabelOf(yinsiBtn.Get()), loc->GetString("privacyPolicy"));
    SetText(LabelOf(yongHuBtn.Get()), loc->GetString("userAgreement"));
    // The name is tested here because the joined text, with its spaces and version, would not be
    // empty and would pass SetText's own test. With the name missing, the scene's text stays. A
    // missing "version" entry shows the word "version" instead, since GetFormatString falls back
    // to the key.
    if (const std::string name = loc->GetString("gameName"); !name.empty())
        SetText(versionText.Get(),
                name + "   " + loc->GetFormatString("version", {Main::Instance()->showVersion}));
    if (engine::GameObject* root = uiRoot.Get()) root->SetActive(true);
}

void InfoPanel::OnPrivacyBtnClick() {
    SoundManager::PlaySound(SoundType::BtnClick1);
    Main::Instance()->OpenPrivacy();
}

void InfoPanel::OnUserAgreementBtnClick() {
    SoundManager::PlaySound(SoundType::BtnClick1);
    Main::Instance()->OpenUserAgreement();
}

void InfoPanel::OnCloseBtnClick() {
    SoundManager::PlaySound(SoundType::BtnClick1);
    if (engine::GameObject* root = uiRoot.Get()) root->SetActive(false);
}

void InfoPanel::Reflect(engine::TypeBuilder<InfoPanel>& t) {
    Behaviour::Reflect(t);
    t.Field("uiRoot", &InfoPanel::uiRoot);
    t.Field("yinsiBtn", &InfoPanel::yinsiBtn);
    t.Field("yongHuBtn", &InfoPanel::yongHuBtn);
    t.Field("closeBtn", &InfoPanel::closeBtn);
    t.Field("titleText", &InfoPanel::titleText);
    t.Field("versionText", &InfoPanel::versionText);
    t.Op("Show", &InfoPanel::Show);
}
