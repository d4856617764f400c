// The title screen: title and menu music when it starts, the title in the language in force
// on every showing, play and information buttons.
#include <gtest/gtest.h>

#include <vector>

#include "PanelFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "shell/InfoPanel.h"
#include "ui/MainPanel.h"
#include "ui/PlayPanel.h"

namespace {

using paneltest::Playing;

// Drives the title panel through a started game manager, with sound, localization and the play and
// information panels built in code around it. The constructor makes the services and panels first,
// then starts the manager with pointers to them, so each test begins with the title on screen. The
// tests press a button or switch language, then read back the title text, the panels' visibility
// and the sounds played.
class MainPanelTest : public paneltest::PanelTest {
protected:
    MainPanelTest() {
        MakeUIManager();
        MakeSoundManager();
        loc = MakeLocalization("gameName = Stonedelver\n", "gameName = 深岩行者\n");
        mainPanel = MakePanel<MainPanel>("MainPanel");
        mainPanel->playButton = MakeButton("Play", RootOf(mainPanel));
        mainPanel->infoBtn = MakeButton("Info", RootOf(mainPanel));
        mainPanel->gameTitle = MakeText("Title", RootOf(mainPanel));
        playPanel = MakePanel<PlayPanel>("PlayPanel");
        info = engine::GameObject::Create("InfoPanel")->AddComponent<InfoPanel>();
        info->uiRoot = engine::GameObject::Create("InfoRoot");
        info->uiRoot->SetActive(false);
        gm = StartManager([this](GameManager& m) {
            m.mainPanel = mainPanel;
            m.playPanel = playPanel;
            m.infoPanel = info;
        });
        // Starts hidden, so the play test finds it shown only because the button was pressed.
        playPanel->Hide();
    }
    Localization* loc = nullptr;
    MainPanel* mainPanel = nullptr;
    PlayPanel* playPanel = nullptr;
    InfoPanel* info = nullptr;
    GameManager* gm = nullptr;
};

TEST_F(MainPanelTest, StartingShowsTheTitleAndPlaysTheMenuMusic) {
    EXPECT_EQ(mainPanel->gameTitle->text, "Stonedelver");
    EXPECT_EQ(MusicClip(), "BGM1");
    EXPECT_TRUE(Music().loop);
    EXPECT_FLOAT_EQ(Music().volume, 0.5f);
    EXPECT_TRUE(Music().isPlaying());
}

TEST_F(MainPanelTest, ShowingAgainTakesTheTitleInTheLanguageInForce) {
    loc->SetLanguage(engine::SystemLanguage::Chinese);
    // Switching language alone leaves a title already on screen as it was; the new text arrives
    // with the Show below.
    EXPECT_EQ(mainPanel->gameTitle->text, "Stonedelver");
    mainPanel->Hide();
    mainPanel->Show();
    EXPECT_TRUE(mainPanel->IsShow());
    EXPECT_EQ(mainPanel->gameTitle->text, "深岩行者");
}

TEST_F(MainPanelTest, PlayClicksAndEntersThePlayScreen) {
    engine::LogCapture log;
    mainPanel->playButton->Press();
    EXPECT_TRUE(log.Contains("play btn press"));
    // The whole list is compared, so a click sounded twice would fail just as a missing one would.
    EXPECT_EQ(PlayingEffects(), (std::vector<Playing>{{"BtnClick1", false}}));
    EXPECT_FALSE(mainPanel->IsShow());
    EXPECT_TRUE(playPanel->IsShow());
    EXPECT_EQ(MusicClip(), "BGM2");
}

TEST_F(MainPanelTest, InformationClicksAndOpensTheInformationPanel) {
    mainPanel->infoBtn->Press();
    EXPECT_TRUE(info->uiRoot->activeSelf());
    EXPECT_EQ(PlayingEffects(), (std::vector<Playing>{{"BtnClick1", false}}));
    // Information opens over the title, which stays shown, whereas play replaces it.
    EXPECT_TRUE(mainPanel->IsShow());
}

} // namespace
