/*
 * Connects a button to the gift-code panel and keeps its label in the current language. Start
 * binds the click only when a PavoManager is found, OnEnable refreshes the label, and a click
 * fetches the panel through UIManager, raises it and shows it.
 */
#include "services/GiftCodeEntry.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/Text.h"
#include "services/GiftCodePanel.h"
#include "services/PavoManager.h"
#include "shell/Localization.h"
#include "shell/SoundManager.h"
#include "shell/SoundType.h"
#include "ui/UIManager.h"

void GiftCodeEntry::Reflect(engine::TypeBuilder<GiftCodeEntry>& t) {
    Behaviour::Reflect(t);
    t.Field("label", &GiftCodeEntry::label);
    t.Op("OpenGiftCodePanel", &GiftCodeEntry::OpenGiftCodePanel);
}

void GiftCodeEntry::Start() {
    if (engine::Engine::Current().FindObjectsOfType<PavoManager>(false).empty()) {
        gameObject()->SetActive(false);
        return;
    }
    engine::BindClick(GetComponent<engine::Button>(), this, &GiftCodeEntry::OpenGiftCodePanel);
}

void GiftCodeEntry::OnEnable() {
    // Shown with the pause screen: the label follows a language switched meanwhile.
    engine::Text* text = label.Get();
    auto found = engine::Engine::Current().FindObjectsOfType<Localization>(false);
    if (!text || found.empty()) return;
    // An empty result keeps the existing label, and an unchanged string is not assigned again.
    if (std::string s = found.front()->GetString("giftCodeBtn"); !s.empty() && s != text->text)
        text->text = s;
}

void GiftCodeEntry::OpenGiftCodePanel() {
    SoundManager::PlaySound(SoundType::BtnClick1);
    // When no panel comes back, the click has played its sound and does nothing more.
    if (auto* panel = UIManager::Instance()->GetPanel<GiftCodePanel>(GiftCodePanel::kPrefabName)) {
        panel->SetAsLast();
        panel->Show();
    }
}
