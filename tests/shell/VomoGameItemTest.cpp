// VomoGameItem: the list entry cloned from its template by the panel manager shows a title,
// marks itself as an advertisement in the device's language, and a click opens the store
// link or, with isPavo off Apple's and Google's channels, the title in the game-box app.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/VomoGameItem.h"
#include "tests/shell/PromotionFixture.h"

namespace {

using engine::SystemLanguage;

// Follows one cross-promotion list entry from cloning to click. UIManager clones the entry, Main
// supplies the VomoGameData record handed to Init, and a press on the entry's button then leads
// either to a link, read back with Opened(), or to the game-box app, read back with
// AndroidSim::openedOnPavo(). Main has to be made before its records can be looked up, and
// PavoManager before a press that is meant to reach the app. Which route a press takes depends on
// Main's channelType and the entry's isPavo at that moment.
class VomoGameItemTest : public promotest::PromotionTest {
protected:
    VomoGameItemTest() { MakeUIManager(); }

    /// An entry from the real template under the canvas, started by one frame.
    VomoGameItem* MakeItem() {
        VomoGameItem* item = UIManager::Instance()->GetGameItem(canvas->transform());
        engine.StepFrames(1);
        return item;
    }
};

TEST_F(VomoGameItemTest, TheTemplateIsClonedUnderTheParent) {
    engine::GameObject* list = engine::GameObject::CreateUI("List", canvas->transform());
    // The parent is scaled so that the local values mean something: a clone that kept a world
    // scale of 1 under this parent would end up with a local scale of 0.5, not One().
    list->transform()->SetLocalScale({2, 2, 2});
    VomoGameItem* item = UIManager::Instance()->GetGameItem(list->transform());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->transform()->parent(), list->transform());
    EXPECT_EQ(item->transform()->localScale(), engine::Vector3::One());
    EXPECT_EQ(item->transform()->localPosition(), engine::Vector3(0, 0, 0));
    // The clone must arrive with these references filled, because the other tests dereference them
    // without a check.
    EXPECT_TRUE(item->btn.IsSet() && item->icon.IsSet() && item->name.IsSet() && item->introduce.IsSet() &&
                item->adText.IsSet());
}

TEST_F(VomoGameItemTest, InitShowsTheTitleAndTheAdMarkInTheDevicesLanguage) {
    // Japanese is here to show that "AD" is the fallback for a language other than Chinese and not
    // a match on English.
    const struct {
        SystemLanguage device;
        const char* mark;
    } cases[] = {
        {SystemLanguage::Chinese, "广告"},
        {SystemLanguage::ChineseSimplified, "广告"},
        {SystemLanguage::ChineseTraditional, "广告"},
        {SystemLanguage::English, "AD"},
        {SystemLanguage::Japanese, "AD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(engine::EnumName(c.device));
        // The language is set before Main and the entry are made, so it already holds whenever
        // either of them reads it.
        SetDeviceLanguage(c.device);
        Main* main = MakeMain(EChannelType::TapTap);
        // Looked up again in each pass, because each pass makes a new Main.
        const VomoGameData* owl = main->GetVomoGameData(EGameType::ThunderOwl);
        ASSERT_NE(owl, nullptr);
        VomoGameItem* item = MakeItem();
        item->Init(*owl);
        EXPECT_EQ(item->name->text, owl->name);
        EXPECT_EQ(item->introduce->text, owl->introduce);
        EXPECT_EQ(item->adText->text, c.mark);
        ASSERT_NE(item->icon->sprite, nullptr);
        // Compared with a literal and not with owl->iconName, so a wrong icon name in the record
        // fails here too.
        EXPECT_EQ(item->icon->sprite->name(), "ThunderOwl");
    }
}

TEST_F(VomoGameItemTest, AClickFollowsTheChannelAndIsPavo) {
    Main* main = MakeMain(EChannelType::TapTap);
    MakePavoManager();
    const VomoGameData* bakery = main->GetVomoGameData(EGameType::CloudBakery);
    ASSERT_NE(bakery, nullptr);
    const std::string bakeryPavoId = PavoManager::Instance()->GetPavoGameId(EGameType::CloudBakery);
    // With an empty id the inPavo rows could match an opening that names no title.
    ASSERT_FALSE(bakeryPavoId.empty());
    // Exactly one of url and inPavo is filled in each row, so a row also proves that the other
    // route stayed closed. GooglePlay and AppleStore expect a link although isPavo is true; TapTap
    // appears with both values and changes route with the flag.
    const struct {
        EChannelType channel;
        bool isPavo;
        std::vector<std::string> url;    // opened in the browser or store
        std::vector<std::string> inPavo; // opened in the game-box app
    } cases[] = {
        {EChannelType::TapTap, true, {}, {bakeryPavoId}},
        {EChannelType::Pavo, true, {}, {bakeryPavoId}},
        {EChannelType::None, true, {}, {bakeryPavoId}},
        {EChannelType::GooglePlay, true, {bakery->androidUrl}, {}},
        {EChannelType::AppleStore, true, {bakery->android_TAP_URL}, {}}, // the store rule, isPavo off
        {EChannelType::TapTap, false, {bakery->android_TAP_URL}, {}},
        {EChannelType::CoolApk, false, {bakery->android_COOL_URL}, {}},
    };
    VomoGameItem* item = MakeItem();
    item->Init(*bakery);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(engine::EnumName(c.channel)) + (c.isPavo ? " isPavo" : ""));
        // The entry was initialised once, before the loop, so the rows pass only if the click
        // reads the channel and the flag when pressed and not during Init.
        main->channelType = c.channel;
        item->isPavo = c.isPavo;
        // Both records are emptied before the press, so that an opening from the previous row
        // cannot count for this one.
        ClearOpened();
        engine::AndroidSim::ClearRecords();
        item->btn->Press();
        EXPECT_EQ(Opened(), c.url);
        EXPECT_EQ(engine::AndroidSim::openedOnPavo(), c.inPavo);
    }
}

TEST_F(VomoGameItemTest, AClickBeforeInitLogsAndOpensNothing) {
    MakeMain(EChannelType::TapTap);
    MakePavoManager();
    VomoGameItem* item = MakeItem();
    engine::LogCapture log;
    // Both routes are tried, since a missing record has to stop the press whichever way isPavo
    // points.
    for (bool isPavo : {false, true}) {
        item->isPavo = isPavo;
        ClearOpened();
        item->btn->Press();
        EXPECT_TRUE(Opened().empty());
        EXPECT_TRUE(engine::AndroidSim::openedOnPavo().empty());
    }
    // One message for each of the two presses.
    EXPECT_EQ(log.Count("data is null"), 2u);
}

TEST_F(VomoGameItemTest, WithoutAGameBoxManagerTheAppIsNotOpenedAndNoneIsMade) {
    Main* main = MakeMain(EChannelType::TapTap);
    VomoGameItem* item = MakeItem();
    item->Init(*main->GetVomoGameData(EGameType::CloudBakery));
    // On TapTap this flag selects the game-box route, but no PavoManager has been made in this
    // test.
    item->isPavo = true;
    engine::LogCapture log;
    item->btn->Press();
    EXPECT_TRUE(log.Contains("no game-box manager"));
    EXPECT_TRUE(engine::AndroidSim::openedOnPavo().empty());
    // Catches a lookup that would create the manager on demand instead of reporting that there is
    // none.
    EXPECT_TRUE(engine.FindObjectsOfType<PavoManager>(true).empty());
}

TEST_F(VomoGameItemTest, AMissingIconIsLoggedAndLeavesThePlaceEmpty) {
    Main* main = MakeMain(EChannelType::TapTap);
    // A copy, so that the changed icon name does not reach the record held by Main.
    VomoGameData d = *main->GetVomoGameData(EGameType::PaperFox);
    d.iconName = "NoSuchIcon";
    VomoGameItem* item = MakeItem();
    engine::LogCapture log;
    item->Init(d);
    EXPECT_TRUE(log.Contains("获取ICON 失败，icon名字 ： NoSuchIcon"));
    EXPECT_EQ(item->icon->sprite, nullptr);
    EXPECT_FALSE(item->icon->enabled());
    // The failed icon must not cut Init short: the title is still filled in.
    EXPECT_EQ(item->name->text, d.name);
}

} // namespace
