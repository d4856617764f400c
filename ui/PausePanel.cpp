/*
 * Handles the pause screen's buttons, its music and the picture of its sound switch. Show and the
 * sound button both end in UpdateSoundImage, which reads the state back from the sound manager, so
 * this panel keeps no copy that could drift from it. The button handlers are bound once in
 * BtnEvent and reach the managers through their instances.
 */
#include "ui/PausePanel.h"

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/UConst.h"
#include "gameplay/GameManager.h"
#include "shell/Localization.h"
#include "shell/SoundManager.h"
#include "shell/SoundType.h"
#include "ui/MessageTipUI.h"
#include "ui/UIManager.h"

namespace {

// PlayMusic is given a track by name while PlaySound takes the enum value, so only the music calls
// need this conversion.
std::string SoundName(SoundType type) {
    return std::string(engine::EnumName(type));
}

} // namespace

void PausePanel::BtnEvent() {
    BasePanelUI::BtnEvent();
    engine::BindClick(homeBtn.Get(), this, &PausePanel::OnHomeBtnClick);
    engine::BindClick(soundBtn.Get(), this, &PausePanel::OnSoundBtnClick);
    engine::BindClick(rateBtn.Get(), this, &PausePanel::OnRateBtnClick);
    engine::BindClick(continueBtn.Get(), this, &PausePanel::OnContinueBtnClick);
}

void PausePanel::Show() {
    BasePanelUI::Show();
    SoundManager::Instance()->PlayMusic(SoundName(SoundType::BGM1), true, 0.5f);
    if (engine::Text* title = pauseTitle.Get())
        title->text = Localization::Instance()->GetString("pauseTitle");
    UpdateSoundImage();
}

// Only the image components are switched, not their objects, so anything else on those objects
// keeps running. Either image may be absent.
void PausePanel::UpdateSoundImage() {
    bool on = SoundManager::Instance()->SoundOpen();
    if (engine::Image* image = soundON.Get()) image->SetEnabled(on);
    if (engine::Image* image = soundOff.Get()) image->SetEnabled(!on);
}

// The game manager is sent to the menu first, and the pause screen is hidden after that call
// returns.
void PausePanel::OnHomeBtnClick() {
    SoundManager::PlaySound(SoundType::BtnClick1);
    GameManager::Instance()->GameMenu();
    Hide();
}

// Sound and music are switched together, with SoundOpen alone deciding the direction.
void PausePanel::OnSoundBtnClick() {
    SoundManager* sound = SoundManager::Instance();
    if (sound->SoundOpen()) {
        sound->StopMusic();
        sound->StopSound();
    } else {
        sound->ResumeMusic();
        sound->ResumeSound();
    }
    // Played after the switch, unlike in the other handlers, so the click falls under the new
    // setting. The redraw also has to come after the switch, or it would show the old state.
    SoundManager::PlaySound(SoundType::BtnClick1);
    UpdateSoundImage();
}

// Shows a one-second tip in place of a rating screen. The text given here is used when the
// language data has no entry for the key.
void PausePanel::OnRateBtnClick() {
    SoundManager::PlaySound(SoundType::BtnClick1);
    if (auto* tip = UIManager::Instance()->GetPanel<MessageTipUI>(UConst::MessageTipUI_PrefabName))
        tip->ShowTip(Localization::Instance()->GetStringOr("tip_notOpen", "功能暂未开放"), 1);
}

void PausePanel::OnContinueBtnClick() {
    SoundManager::Instance()->PlayMusic(SoundName(SoundType::BGM2), true, 0.5f);
}

// The click handlers are not registered, which leaves UpdateSoundImage as the only operation this
// class adds.
void PausePanel::Reflect(engine::TypeBuilder<PausePanel>& t) {
    BasePanelUI::Reflect(t);
    t.Field("homeBtn", &PausePanel::homeBtn);
    t.Field("soundBtn", &PausePanel::soundBtn);
    t.Field("soundON", &PausePanel::soundON);
    t.Field("soundOff", &PausePanel::soundOff);
    t.Field("rateBtn", &PausePanel::rateBtn);
    t.Field("continueBtn", &PausePanel::continueBtn);
    t.Field("pauseTitle", &PausePanel::pauseTitle);
    t.Op("UpdateSoundImage", &PausePanel::UpdateSoundImage);
}
