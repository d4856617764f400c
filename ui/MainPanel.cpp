/*
 * Wires the title screen's buttons to the game manager, the sound manager and the panels they
 * open, and keeps the title text current. Init writes the title and starts the music once, and
 * each later Show rewrites the title. Other panels are looked up at the moment of a click, so none
 * of them has to exist when the buttons are wired.
 */
#include "ui/MainPanel.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "foundation/UConst.h"
#include "gameplay/GameManager.h"
#include "shell/AdsPanel.h"
#include "shell/InfoPanel.h"
#include "shell/Localization.h"
#include "shell/RateUsPanel.h"
#include "shell/SoundManager.h"
#include "shell/SoundType.h"
#include "ui/UIManager.h"

void MainPanel::Init() {
    BasePanelUI::Init();
    UpdateGameTitle();
    SoundManager::Instance()->PlayMusic(std::string(engine::EnumName(SoundType::BGM1)), true, 0.5f);
}

// Play and information need nothing from this panel and reach their targets through the game
// manager's instance, so their handlers capture nothing. The other two call methods of this panel
// and are therefore bound together with it.
void MainPanel::BtnEvent() {
    BasePanelUI::BtnEvent();
    if (engine::Button* play = playButton.Get())
        play->onClick.AddListener([] {
            engine::Log::Info("play btn press");
            SoundManager::PlaySound(SoundType::BtnClick1);
            GameManager::Instance()->GamePlay();
        });
    if (engine::Button* info = infoBtn.Get())
        info->onClick.AddListener([] {
            SoundManager::PlaySound(SoundType::BtnClick1);
            // The reference is resolved on each click; while it is empty, a click only makes the
            // sound.
            if (InfoPanel* panel = GameManager::Instance()->infoPanel.Get()) panel->Show();
        });
    engine::BindClick(moreGamesBtn.Get(), this, [](MainPanel& panel) {
        SoundManager::PlaySound(SoundType::BtnClick1);
        panel.OpenMoreGames();
    });
    engine::BindClick(rateUsBtn.Get(), this, [](MainPanel& panel) {
        SoundManager::PlaySound(SoundType::BtnClick1);
        panel.OpenRateUs();
    });
}

// When the UI manager returns no panel, the request ends here without effect.
void MainPanel::OpenMoreGames() {
    if (auto* ads = UIManager::Instance()->GetPanel<AdsPanel>(UConst::AdsPanel_PrefabName)) ads->ShowAds();
}

void MainPanel::OpenRateUs() {
    if (auto* rate = UIManager::Instance()->GetPanel<RateUsPanel>(RateUsPanel::kPrefabName)) rate->Show();
}

// The text is replaced before the base class shows the panel, so a title in a previously chosen
// language does not appear first.
void MainPanel::Show() {
    UpdateGameTitle();
    BasePanelUI::Show();
}

void MainPanel::UpdateGameTitle() {
    if (engine::Text* title = gameTitle.Get()) title->text = Localization::Instance()->GetString("gameName");
}

void MainPanel::Reflect(engine::TypeBuilder<MainPanel>& t) {
    BasePanelUI::Reflect(t);
    t.Field("playButton", &MainPanel::playButton);
    t.Field("gameTitle", &MainPanel::gameTitle);
    t.Field("infoBtn", &MainPanel::infoBtn);
    t.Field("moreGamesBtn", &MainPanel::moreGamesBtn);
    t.Field("rateUsBtn", &MainPanel::rateUsBtn);
    t.Op("UpdateGameTitle", &MainPanel::UpdateGameTitle);
    t.Op("OpenMoreGames", &MainPanel::OpenMoreGames);
    t.Op("OpenRateUs", &MainPanel::OpenRateUs);
}
