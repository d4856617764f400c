/*
 * Copies the record Main holds for gameType into the component, fills the name and icon from it,
 * and hands that copy back to Main when the button is pressed. Init sets m_found, and that flag
 * decides both whether the object is active and whether a press does anything.
 */
#include "shell/VomoGameButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/Main.h"
#include "ui/UIManager.h"

void VomoGameButton::Start() {
    Init();
    if (engine::Button* b = gameBtn.Get()) {
        // Listeners added from code earlier are dropped first, so a press does not run them as
        // well.
        b->onClick.RemoveAllListeners();
        engine::BindClick(b, this, &VomoGameButton::OnButtonPress);
    }
}

void VomoGameButton::Init() {
    const VomoGameData* found = Main::Instance()->GetVomoGameData(gameType);
    m_found = found != nullptr;
    // A miss resets the record to its defaults, so nothing of an earlier title stays in it.
    vomoGameData = found ? *found : VomoGameData{};
    if (found) {
        if (engine::Text* t = nameText.Get()) t->text = found->name;
        if (engine::Image* image = gameIcon.Get()) {
            image->sprite = UIManager::Instance()->GetGameIcon(found->iconName);
            // Without a sprite an image draws a flat box; leave the place empty instead.
            image->SetEnabled(image->sprite != nullptr);
        }
    }
    gameObject()->SetActive(m_found);
}

void VomoGameButton::OnButtonPress() {
    if (m_found) Main::Instance()->OpenGameOnMarket(&vomoGameData, false);
}

void VomoGameButton::Reflect(engine::TypeBuilder<VomoGameButton>& t) {
    Behaviour::Reflect(t);
    t.Field("gameType", &VomoGameButton::gameType);
    t.Field("gameIcon", &VomoGameButton::gameIcon);
    t.Field("nameText", &VomoGameButton::nameText);
    t.Field("gameBtn", &VomoGameButton::gameBtn);
    t.State("vomoGameData", &VomoGameButton::vomoGameData);
    t.Op("Init", &VomoGameButton::Init);
    t.Op("OnButtonPress", &VomoGameButton::OnButtonPress);
}
