// The pause screen: menu music and refreshed labels on showing, the one switch for sound and
// music, rate (a tip), home (back to the menu) and continue (music only).
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "PanelFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/UConst.h"
#include "ui/MainPanel.h"
#include "ui/MessageTipUI.h"
#include "ui/PausePanel.h"
#include "ui/PlayPanel.h"

namespace {

using paneltest::Playing;

// Presses the pause screen's buttons and checks the music, the stored switches and which screens
// are open. The constructor builds the canvas, the sound manager, the texts and the panels before
// it starts the game manager, then enters play and hides the pause screen. Each test therefore
// begins in play, with the play music running, and opens the screen itself. No frames pass between
// most presses, so click sounds pile up and are told apart by counting the channels before and
// after.
class PausePanelTest : public paneltest::PanelTest {
protected:
    PausePanelTest() {
        ui = MakeUIManager();
        MakeSoundManager();
        MakeLocalization("pauseTitle = Paused\ngameName = Stonedelver\n");
        mainPanel = MakePanel<MainPanel>("MainPanel");
        playPanel = MakePanel<PlayPanel>("PlayPanel");
        pause = MakePanel<PausePanel>("PausePanel");
        engine::Transform* root = RootOf(pause);
        pause->homeBtn = MakeButton("Home", root);
        pause->soundBtn = MakeButton("Sound", root);
        pause->soundON = MakeImage("SoundOn", pause->soundBtn->transform());
        pause->soundOff = MakeImage("SoundOff", pause->soundBtn->transform());
        pause->rateBtn = MakeButton("Rate", root);
        pause->continueBtn = MakeButton("Continue", root);
        pause->closeBtn = MakeButton("Close", root);
        pause->pauseTitle = MakeText("Title", root);
        // The panels are handed over inside the callback, so the manager has them before the frame
        // that starts it.
        gm = StartManager([this](GameManager& m) {
            m.mainPanel = mainPanel;
            m.playPanel = playPanel;
            m.pausePanel = pause;
        });
        // Entering play is what makes BGM2 the music each test starts from.
        gm->GamePlay();
        engine.StepFrames(1);
        pause->Hide();
    }
    // Looks at whether the image component is enabled, not at whether its object is active; the
    // switch's two images are told apart that way.
    bool Drawn(const engine::Ref<engine::Image>& image) { return image->enabled(); }
    /// The effects started by the last action.
    std::vector<Playing> NewEffects(size_t before) {
        // With 1 channel playing before and 2 after, only the second is returned. The min keeps
        // the start inside the list when earlier effects have ended and it has become shorter than
        // before.
        auto all = PlayingEffects();
        return {all.begin() + std::min(before, all.size()), all.end()};
    }

    UIManager* ui = nullptr;
    MainPanel* mainPanel = nullptr;
    PlayPanel* playPanel = nullptr;
    PausePanel* pause = nullptr;
    GameManager* gm = nullptr;
};

TEST_F(PausePanelTest, ShowingSwitchesToTheMenuMusicAndRefreshesTheTitleAndTheSwitch) {
    EXPECT_EQ(MusicClip(), "BGM2");
    pause->Show();
    EXPECT_TRUE(pause->IsShow());
    EXPECT_EQ(MusicClip(), "BGM1");
    EXPECT_TRUE(Music().loop);
    EXPECT_FLOAT_EQ(Music().volume, 0.5f);
    EXPECT_EQ(pause->pauseTitle->text, "Paused");
    EXPECT_TRUE(Drawn(pause->soundON));
    EXPECT_FALSE(Drawn(pause->soundOff));
}

TEST_F(PausePanelTest, TheSoundSwitchTurnsMusicAndEffectsOffAndOnAndClicks) {
    pause->Show();
    SoundManager* sound = SoundManager::Instance();
    struct Step {
        bool wantOn;
        int wantStored;
    };
    // Sound starts switched on, so the first press turns it off. The third step checks that off
    // works again after a full round.
    for (Step s : {Step{false, 2}, Step{true, 1}, Step{false, 2}}) {
        // Counted anew in each step, because the clicks of earlier steps are still playing.
        size_t before = PlayingEffects().size();
        pause->soundBtn->Press();
        EXPECT_EQ(sound->SoundOpen(), s.wantOn);
        EXPECT_EQ(sound->MusicOpen(), s.wantOn);
        EXPECT_EQ(Music().mute, !s.wantOn);
        // Both settings are stored as 2 for off and 1 for on, so off is not the same as a missing
        // key.
        EXPECT_EQ(store().GetInt("SoundVomo"), s.wantStored);
        EXPECT_EQ(store().GetInt("MusicKey"), s.wantStored);
        EXPECT_EQ(Drawn(pause->soundON), s.wantOn);
        EXPECT_EQ(Drawn(pause->soundOff), !s.wantOn);
        // The click follows the switch: muted when turning off, heard when turning on.
        EXPECT_EQ(NewEffects(before), (std::vector<Playing>{{"BtnClick1", !s.wantOn}}));
    }
    EXPECT_EQ(MusicClip(), "BGM1"); // muted, not stopped
    EXPECT_TRUE(Music().isPlaying());
}

TEST_F(PausePanelTest, RateShowsTheNotYetAvailableTipForOneSecond) {
    pause->Show();
    pause->rateBtn->Press();
    // The fixture never builds this tip, so the press itself must have brought it up through the
    // panel manager. The assertion after it stops the test before a null tip is used.
    auto* tip = ui->GetPanel<MessageTipUI>(UConst::MessageTipUI_PrefabName);
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->IsShow());
    EXPECT_EQ(tip->content->text, "功能暂未开放");
    EXPECT_EQ(PlayingEffects(), (std::vector<Playing>{{"BtnClick1", false}}));
    // Enough frames to outlast the tip's one second; the pause screen underneath must stay open.
    engine.StepFrames(33);
    EXPECT_FALSE(tip->IsShow());
    EXPECT_TRUE(pause->IsShow());
}

TEST_F(PausePanelTest, ContinueSwitchesTheMusicBackWithoutAClickAndTheCloseButtonHides) {
    pause->Show();
    // Taken after showing, so that only sounds caused by the continue button count as new.
    size_t before = PlayingEffects().size();
    pause->continueBtn->Press();
    EXPECT_EQ(MusicClip(), "BGM2");
    EXPECT_TRUE(Music().loop);
    EXPECT_FLOAT_EQ(Music().volume, 0.5f);
    EXPECT_TRUE(NewEffects(before).empty());
    // Continue changes the music only; hiding the screen is left to the close button.
    EXPECT_TRUE(pause->IsShow());
    pause->closeBtn->Press();
    EXPECT_FALSE(pause->IsShow());
    EXPECT_EQ(MusicClip(), "BGM2");
}

TEST_F(PausePanelTest, HomeGoesBackToTheMenuAndHidesThePauseScreen) {
    pause->Show();
    pause->homeBtn->Press();
    EXPECT_FALSE(pause->IsShow());
    EXPECT_TRUE(mainPanel->IsShow());
    // Going home must swap the two main screens as well as close the pause screen, so all three
    // are checked.
    EXPECT_FALSE(playPanel->IsShow());
    EXPECT_EQ(PlayingEffects(), (std::vector<Playing>{{"BtnClick1", false}}));
}

} // namespace
