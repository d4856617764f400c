// RateUsPanel from its real template: its texts, and its rate button, which opens this
// game's store page on Apple's and Google's channels and this game in the game-box app on
// the others; nothing opens by itself when the panel appears.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "shell/RateUsPanel.h"
#include "tests/shell/PromotionFixture.h"

namespace {

using engine::SystemLanguage;

class RateUsPanelTest : public promotest::PromotionTest {
protected:
    RateUsPanelTest() { ui = MakeUIManager(); }

    RateUsPanel* Open() {
        RateUsPanel* panel = ui->GetPanel<RateUsPanel>(RateUsPanel::kPrefabName);
        if (panel) panel->Show();
        engine.StepFrames(1);
        return panel;
    }

    UIManager* ui = nullptr;
};

TEST_F(RateUsPanelTest, ShowFillsTheTextsInTheGamesLanguage) {
    MakeMain(EChannelType::TapTap);
    const struct {
        SystemLanguage game;
        const char* content;
        const char* button;
    } cases[] = {
        {SystemLanguage::Chinese, "留下你的宝贵意见", "评分"},
        {SystemLanguage::English, "We'd love your feedback!", "Rate"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(engine::EnumName(c.game));
        MakeLocalization(c.game);
        RateUsPanel* panel = Open();
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->IsShow());
        EXPECT_EQ(panel->contentText->text, c.content);
        EXPECT_EQ(panel->rateText->text, c.button);
    }
}

TEST_F(RateUsPanelTest, TheRateButtonOpensThisGameForTheChannel) {
    Main* main = MakeMain(EChannelType::None);
    MakePavoManager();
    const struct {
        EChannelType channel;
        std::vector<std::string> url;    // this game's own store link is empty
        std::vector<std::string> inPavo; // this game has no game-box id
    } cases[] = {
        {EChannelType::AppleStore, {""}, {}}, {EChannelType::GooglePlay, {""}, {}},
        {EChannelType::TapTap, {}, {""}},     {EChannelType::Pavo, {}, {""}},
        {EChannelType::CoolApk, {}, {""}},    {EChannelType::None, {}, {""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(engine::EnumName(c.channel));
        main->channelType = c.channel;
        RateUsPanel* panel = Open();
        ASSERT_NE(panel, nullptr);
        ClearOpened();
        engine::AndroidSim::ClearRecords();
        engine.StepFrames(2);
        EXPECT_TRUE(Opened().empty()); // appearing opens nothing
        EXPECT_TRUE(engine::AndroidSim::openedOnPavo().empty());
        panel->rateButton->Press();
        EXPECT_EQ(Opened(), c.url);
        EXPECT_EQ(engine::AndroidSim::openedOnPavo(), c.inPavo);
        EXPECT_FALSE(panel->IsShow());
        engine.StepFrames(1);
    }
}

TEST_F(RateUsPanelTest, TheCloseButtonOnlyHidesIt) {
    MakeMain(EChannelType::GooglePlay);
    RateUsPanel* panel = Open();
    panel->closeBtn->Press();
    EXPECT_FALSE(panel->IsShow());
    EXPECT_TRUE(Opened().empty());
}

} // namespace
