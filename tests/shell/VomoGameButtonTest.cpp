// VomoGameButton: a title's fixed button shows the list's name and icon, opens the store link
// of the build's channel, and hides for a title the list does not hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/VomoGameButton.h"
#include "tests/shell/PromotionFixture.h"

namespace {

// Each test makes the application object first, with or without its title list, and then a button
// that looks its title up in that list when it starts.
class VomoGameButtonTest : public promotest::PromotionTest {
protected:
    // Sets the fixture's canvas, which MakeButton uses as the parent; without it there would be no
    // transform to attach to.
    VomoGameButtonTest() { MakeUIManager(); }

    /// A button for `title` under the canvas, started by one frame.
    VomoGameButton* MakeButton(EGameType title, bool start = true) {
        engine::GameObject* go = engine::GameObject::CreateUI("GameBtn", canvas->transform());
        // Kept inactive until the title and the widgets are assigned, because the button needs
        // them when it starts.
        go->SetActive(false);
        auto* icon = go->AddComponent<engine::Image>();
        auto* btn = go->AddComponent<engine::Button>();
        auto* label = engine::GameObject::CreateUI("Name", go->transform())->AddComponent<engine::Text>();
        auto* b = go->AddComponent<VomoGameButton>();
        b->gameType = title;
        b->gameIcon = icon;
        b->nameText = label;
        b->gameBtn = btn;
        go->SetActive(true);
        // With start false the first frame is left to the test, which can then act on the button
        // before its start has run.
        if (start) engine.StepFrames(1);
        return b;
    }
};

TEST_F(VomoGameButtonTest, ShowsTheTitleAndOpensItsLinkForTheChannel) {
    // Set before MakeMain, since the list is built in the device language in force at that moment.
    SetDeviceLanguage(engine::SystemLanguage::Chinese);
    Main* main = MakeMain(EChannelType::CoolApk);
    VomoGameButton* b = MakeButton(EGameType::CloudBakery);
    EXPECT_TRUE(b->gameObject()->activeSelf());
    EXPECT_EQ(b->nameText->text, "云朵面包房");
    ASSERT_NE(b->gameIcon->sprite, nullptr);
    EXPECT_EQ(b->gameIcon->sprite->name(), "CloudBakery");

    const VomoGameData* bakery = main->GetVomoGameData(EGameType::CloudBakery);
    // WDJ has no row value of its own here: it opens the TapTap link, while CoolApk and Pavo open
    // their own and GooglePlay the general Android one.
    const std::pair<EChannelType, std::string> cases[] = {
        {EChannelType::CoolApk, bakery->android_COOL_URL},
        {EChannelType::WDJ, bakery->android_TAP_URL},
        {EChannelType::GooglePlay, bakery->androidUrl},
        {EChannelType::Pavo, bakery->android_Pavo_URL},
    };
    for (const auto& [channel, url] : cases) {
        SCOPED_TRACE(engine::EnumName(channel));
        // The channel is read at the press, not at the start, so one button serves all four rows.
        main->channelType = channel;
        ClearOpened();
        b->gameBtn->Press();
        EXPECT_EQ(Opened(), std::vector<std::string>{url});
    }
}

TEST_F(VomoGameButtonTest, ItsPressIsTheButtonsOnlyCodeListener) {
    MakeMain(EChannelType::TapTap);
    VomoGameButton* b = MakeButton(EGameType::CloudBakery, false);
    int earlier = 0;
    // Added before the button's start, which replaces the listeners already there; hence the count
    // stays 0 and the press opens one link.
    b->gameBtn->onClick.AddListener([&earlier] { ++earlier; });
    engine.StepFrames(1);
    ClearOpened();
    b->gameBtn->Press();
    EXPECT_EQ(earlier, 0);
    EXPECT_EQ(Opened().size(), 1u);
}

TEST_F(VomoGameButtonTest, ATitleTheListLacksHidesItsButton) {
    MakeMain(EChannelType::TapTap);
    // SaltRoad is none of the maker's listed titles; StarFerry is listed in Apple's build only.
    for (EGameType title : {EGameType::SaltRoad, EGameType::StarFerry}) {
        SCOPED_TRACE(engine::EnumName(title));
        VomoGameButton* b = MakeButton(title);
        EXPECT_FALSE(b->gameObject()->activeSelf());
        ClearOpened();
        // Called directly, past the hidden widget, to show that the handler itself opens nothing
        // for an unlisted title.
        b->OnButtonPress();
        EXPECT_TRUE(Opened().empty());
    }
}

TEST_F(VomoGameButtonTest, StartedBeforeTheListIsBuiltItHides) {
    // Passing false skips building the list, so the lookup at the button's start finds no title.
    Main* main = MakeMain(EChannelType::TapTap, false);
    VomoGameButton* b = MakeButton(EGameType::CloudBakery);
    EXPECT_FALSE(b->gameObject()->activeSelf());
    main->InitVomoGameData();
    b->Init(); // looked up again once the list is there, it comes back
    EXPECT_TRUE(b->gameObject()->activeSelf());
}

TEST_F(VomoGameButtonTest, AMissingIconIsLoggedAndLeavesThePlaceEmpty) {
    Main* main = MakeMain(EChannelType::TapTap);
    // Iterates by reference to change the list entry itself, before the button is made and looks
    // the icon up.
    for (auto& d : main->vomoGameDataList)
        if (d.gameType == EGameType::CloudBakery) d.iconName = "NoSuchIcon";
    engine::LogCapture log;
    VomoGameButton* b = MakeButton(EGameType::CloudBakery);
    EXPECT_TRUE(log.Contains("获取ICON 失败，icon名字 ： NoSuchIcon"));
    // A missing icon does not hide the button as an unlisted title does; only the image is
    // switched off, and the name still shows.
    EXPECT_TRUE(b->gameObject()->activeSelf());
    EXPECT_EQ(b->gameIcon->sprite, nullptr);
    EXPECT_FALSE(b->gameIcon->enabled());
    EXPECT_FALSE(b->nameText->text.empty());
}

} // namespace
