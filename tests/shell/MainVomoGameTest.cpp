// Main's cross-promotion list as the game's settings build it, the device language of its
// names, the look-ups, and the store-link rule of every channel.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "shell/VomoGameSettings.h"
#include "tests/shell/PromotionFixture.h"

namespace {

using engine::SystemLanguage;
using promotest::PromotionTest;

// Reduces each record to the integer value of its gameType, in list order, so one vector
// comparison checks content, order, duplicates and length together, and a mismatch prints as plain
// numbers.
std::vector<int> Values(const std::vector<VomoGameData>& list) {
    std::vector<int> out;
    for (const auto& d : list)
        out.push_back(int(d.gameType));
    return out;
}

// The 16 values expected after this game's own 25, in list order. The order test needs the exact
// sequence; the random test uses only the size.
const std::vector<int> kOtherTitles = {24, 20, 17, 15, 16, 12, 13, 14, 7, 10, 11, 2, 3, 22, 21, 23};

class MainVomoGameTest : public PromotionTest {};

TEST_F(MainVomoGameTest, SeventeenTitlesInOrderAndAnEighteenthOnlyInTheAppleStore) {
    std::vector<int> expected = {25};
    expected.insert(expected.end(), kOtherTitles.begin(), kOtherTitles.end());
    for (EChannelType channel : promotest::kAllChannels) {
        SCOPED_TRACE(engine::EnumName(channel));
        Main* main = MakeMain(channel);
        std::vector<int> want = expected;
        // The extra title goes at the very end, so the Apple list has 1 + 16 + 1 = 18 entries,
        // while every other channel has 17.
        if (channel == EChannelType::AppleStore) want.push_back(6);
        EXPECT_EQ(Values(main->vomoGameDataList), want);
    }
}

TEST_F(MainVomoGameTest, BuildingAgainReplacesTheList) {
    Main* main = MakeMain(EChannelType::AppleStore);
    // The same object goes from the 18 Apple entries to a channel with 17. A rebuild that appended
    // instead of replacing would end with 35.
    main->channelType = EChannelType::TapTap;
    main->InitVomoGameData();
    EXPECT_EQ(main->vomoGameDataList.size(), 17u);
}

TEST_F(MainVomoGameTest, TheFirstRecordIsThisGameWithNoLinks) {
    for (SystemLanguage device : {SystemLanguage::ChineseSimplified, SystemLanguage::English}) {
        // The language is set before MakeMain because the list and its names are already built
        // when MakeMain returns; a later change would not reach them.
        SetDeviceLanguage(device);
        Main* main = MakeMain(EChannelType::GooglePlay);
        // front() on an empty vector is undefined, so the test has to stop here rather than carry
        // on after a failure.
        ASSERT_FALSE(main->vomoGameDataList.empty());
        const VomoGameData& first = main->vomoGameDataList.front();
        EXPECT_EQ(first.gameType, EGameType::Stonedelver);
        EXPECT_EQ(first.name, device == SystemLanguage::English ? "Stonedelver" : "深岩行者");
        for (const std::string* field :
             {&first.introduce, &first.appleId, &first.androidUrl, &first.android_TAP_URL,
              &first.android_Pavo_URL, &first.android_COOL_URL, &first.iconName, &first.imagePath})
            EXPECT_EQ(*field, "");
    }
}

TEST_F(MainVomoGameTest, NamesAreInTheDevicesLanguageWhateverTheGameShows) {
    auto settings = VomoGameSettings::Load();
    ASSERT_NE(settings, nullptr);
    const struct {
        SystemLanguage device;
        SystemLanguage game; // the language the game shows
        bool chinese;
    } cases[] = {
        {SystemLanguage::English, SystemLanguage::Chinese, false},
        {SystemLanguage::Japanese, SystemLanguage::Chinese, false},
        {SystemLanguage::Chinese, SystemLanguage::English, true},
        {SystemLanguage::ChineseSimplified, SystemLanguage::English, true},
        {SystemLanguage::ChineseTraditional, SystemLanguage::English, true},
    };
    // Device and game language are opposed in every row, so a list that followed the game's
    // language would fail each time. The Japanese row shows that a device in neither language gets
    // the English names.
    for (const auto& c : cases) {
        SCOPED_TRACE(engine::EnumName(c.device));
        SetDeviceLanguage(c.device);
        MakeLocalization(c.game);
        ASSERT_EQ(Localization::Instance()->curLanguage, c.game);
        Main* main = MakeMain(EChannelType::AppleStore);
        // The Apple build is used because its list holds every settings entry, so index i means
        // the same title on both sides. The assertion also keeps the indexing below within range.
        ASSERT_EQ(main->vomoGameDataList.size(), settings->games.size());
        for (size_t i = 0; i < settings->games.size(); ++i) {
            const VomoGameEntry& e = settings->games[i];
            EXPECT_EQ(main->vomoGameDataList[i].name, c.chinese ? e.nameCN : e.nameEN);
            EXPECT_EQ(main->vomoGameDataList[i].introduce, c.chinese ? e.introduceCN : e.introduceEN);
        }
        // The loop above compares the list with the settings, so it would still pass if the two
        // names were swapped in the settings themselves. One title is therefore checked against
        // fixed strings.
        const VomoGameData* bakery = main->GetVomoGameData(EGameType::CloudBakery);
        ASSERT_NE(bakery, nullptr);
        EXPECT_EQ(bakery->name, c.chinese ? "云朵面包房" : "Cloud Bakery");
    }
}

TEST_F(MainVomoGameTest, EveryOtherTitleHasNamesAnIconAndLinksOnItsStores) {
    // The icon check below goes through UIManager::Instance(), so the manager has to exist before
    // the loop starts.
    MakeUIManager();
    SetDeviceLanguage(SystemLanguage::English);
    auto settings = VomoGameSettings::Load();
    ASSERT_NE(settings, nullptr);
    // regex_match must cover the whole string, so a link with a trailing space or an extra
    // parameter fails. The dots and the question mark are escaped to stand for themselves.
    const std::regex google(R"(https://play\.google\.com/store/apps/details\?id=com\.vomogame\.[a-z]+)");
    const std::regex tap(R"(https://www\.taptap\.cn/app/\d{6})");
    const std::regex pavo(R"(https://www\.pavogame\.com/game/\d{5,6})");
    const std::regex cool(R"(https://www\.coolapk\.com/game/com\.vomogame\.[a-z]+)");
    int emptyLinks = 0;
    for (const VomoGameEntry& e : settings->games) {
        // This game's own record has no icon name and no links by design, so the checks below do
        // not apply to it.
        if (e.gameType == EGameType::Stonedelver) continue;
        SCOPED_TRACE(engine::EnumName(e.gameType));
        EXPECT_FALSE(e.nameCN.empty() || e.nameEN.empty() || e.introduceCN.empty() || e.introduceEN.empty());
        EXPECT_NE(UIManager::Instance()->GetGameIcon(e.iconName), nullptr) << e.iconName;
        const std::pair<const std::string*, const std::regex*> links[] = {
            {&e.androidUrl, &google}, {&e.tapUrl, &tap}, {&e.pavoUrl, &pavo}, {&e.coolApkUrl, &cool}};
        for (const auto& [link, pattern] : links) {
            // An empty link means that the title is not on that store. It is counted instead of
            // matched, because none of the patterns accepts an empty string.
            if (link->empty()) {
                ++emptyLinks;
                continue;
            }
            EXPECT_TRUE(std::regex_match(*link, *pattern)) << *link;
        }
    }
    EXPECT_GT(emptyLinks, 0); // some titles are not on every store
}

TEST_F(MainVomoGameTest, LookUps) {
    // A channel other than Apple's is needed here: on AppleStore the list has one more title, and
    // the StarFerry look-up below would find it.
    Main* main = MakeMain(EChannelType::TapTap);
    const VomoGameData* owl = main->GetVomoGameData(EGameType::ThunderOwl);
    ASSERT_NE(owl, nullptr);
    EXPECT_EQ(owl->gameType, EGameType::ThunderOwl);
    EXPECT_EQ(main->GetVomoGameData(EGameType::SaltRoad), nullptr);  // not in the list
    EXPECT_EQ(main->GetVomoGameData(EGameType::StarFerry), nullptr); // Apple's build only

    const VomoGameData* self = main->GetCurVomoGameData();
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(self->gameType, EGameType::Stonedelver);
    // GetCurVomoGameData does more than return a pointer: it also leaves a copy of the record in
    // curGameData.
    EXPECT_EQ(main->curGameData.name, self->name);

    // With a current type that is not listed, the look-up returns null and curGameData goes back
    // to type None, so the record found a moment ago does not linger there.
    main->gameType = EGameType::SaltRoad;
    EXPECT_EQ(main->GetCurVomoGameData(), nullptr);
    EXPECT_EQ(main->curGameData.gameType, EGameType::None);
}

TEST_F(MainVomoGameTest, ARandomTitleIsNeverThisOne) {
    Main* main = MakeMain(EChannelType::TapTap);
    std::set<EGameType> seen;
    // With even draws, the chance that a given title is missed 2000 times is (15/16)^2000, far
    // below one in 10^50, so the count check after the loop does not fail by bad luck.
    for (int i = 0; i < 2000; ++i) {
        const VomoGameData* d = main->GetRandomVomoGameData();
        ASSERT_NE(d, nullptr);
        ASSERT_NE(d->gameType, EGameType::Stonedelver);
        seen.insert(d->gameType);
    }
    // The loop has already ruled out this game, so 16 distinct types mean that every other title
    // can be drawn.
    EXPECT_EQ(seen.size(), kOtherTitles.size());
}

TEST_F(MainVomoGameTest, ARandomTitleFromAListWithoutOthersIsNoneAndSaysSo) {
    Main* main = MakeMain(EChannelType::TapTap);
    engine::LogCapture log;
    // resize(1) keeps the front record, which is this game. That list and the empty one below must
    // both end in null plus one log line, not in an endless search for another title.
    main->vomoGameDataList.resize(1); // this game only
    EXPECT_EQ(main->GetRandomVomoGameData(), nullptr);
    main->vomoGameDataList.clear();
    EXPECT_EQ(main->GetRandomVomoGameData(), nullptr);
    EXPECT_EQ(log.Count("GetRandomVomoGameData: the list holds no other title"), 2u);
}

// The link each channel opens, with isPavo false and true.
TEST_F(MainVomoGameTest, TheLinkRuleOfEveryChannel) {
    Main* main = MakeMain(EChannelType::None, false);
    VomoGameData d;
    d.gameType = EGameType::CloudBakery;
    // Short markers stand in for addresses, so the opened string names the field that was chosen.
    d.androidUrl = "google";
    d.android_TAP_URL = "tap";
    d.android_Pavo_URL = "pavo";
    d.android_COOL_URL = "cool";
    // Each pair holds the expected field for isPavo false, then true. GooglePlay and Pavo ignore
    // the flag; CoolApk goes from "cool" to "pavo", and the remaining channels go from "tap" to
    // "pavo".
    const std::map<EChannelType, std::pair<std::string, std::string>> rule = {
        {EChannelType::GooglePlay, {"google", "google"}},
        {EChannelType::Pavo, {"pavo", "pavo"}},
        {EChannelType::CoolApk, {"cool", "pavo"}},
        {EChannelType::AppleStore, {"tap", "pavo"}},
        {EChannelType::GameQuill, {"tap", "pavo"}},
        {EChannelType::WDJ, {"tap", "pavo"}},
        {EChannelType::TapTap, {"tap", "pavo"}},
        {EChannelType::Game7723, {"tap", "pavo"}},
        {EChannelType::CCZS, {"tap", "pavo"}},
        {EChannelType::TapIO, {"tap", "pavo"}},
        {EChannelType::None, {"tap", "pavo"}},
    };
    // Map keys are unique, so equal sizes catch a channel that was added to kAllChannels without a
    // row here.
    ASSERT_EQ(rule.size(), promotest::kAllChannels.size());
    for (const auto& [channel, links] : rule)
        for (bool isPavo : {false, true}) {
            SCOPED_TRACE(std::string(engine::EnumName(channel)) + (isPavo ? " isPavo" : ""));
            main->channelType = channel;
            // The record of opened addresses accumulates, so it is emptied each round; the check
            // then also proves that exactly one address was opened.
            ClearOpened();
            main->OpenGameOnMarket(&d, isPavo);
            EXPECT_EQ(Opened(), std::vector<std::string>{isPavo ? links.second : links.first});
        }
}

TEST_F(MainVomoGameTest, NoRecordLogsAndOpensNothing) {
    Main* main = MakeMain(EChannelType::GooglePlay);
    engine::LogCapture log;
    ClearOpened();
    main->OpenGameOnMarket(nullptr, false);
    main->OpenGameOnMarket(nullptr, true);
    EXPECT_EQ(log.Count("data is null"), 2u);
    EXPECT_TRUE(Opened().empty());

    // SaltRoad is not in the list, so the look-up for the current game yields null and takes the
    // same path as the two calls above. The capture keeps counting, hence 3.
    main->gameType = EGameType::SaltRoad;
    main->OpenCurGameOnMarket(false);
    EXPECT_EQ(log.Count("data is null"), 3u);
    EXPECT_TRUE(Opened().empty());
}

TEST_F(MainVomoGameTest, ThisGamesOwnEmptyLinkIsHandedOverAndRefusedByThePlatform) {
    Main* main = MakeMain(EChannelType::GooglePlay);
    engine::LogCapture log;
    ClearOpened();
    main->OpenCurGameOnMarket(false);
    // One empty string is not the same as no entry: the record exists, so its empty androidUrl is
    // passed on, and the refusal happens further down.
    EXPECT_EQ(Opened(), std::vector<std::string>{""});
    EXPECT_TRUE(log.Contains("an empty address is not opened"));
    EXPECT_EQ(main->curGameData.gameType, EGameType::Stonedelver);
}

TEST_F(MainVomoGameTest, TheStoreChannelsOpenATitlesPage) {
    // The edge cases of the rule, on a real record with all four links.
    Main* main = MakeMain(EChannelType::None);
    // The pointer refers into vomoGameDataList. Only channelType changes below; calling
    // InitVomoGameData in the loop would replace the list and could leave the pointer dangling.
    const VomoGameData* bakery = main->GetVomoGameData(EGameType::CloudBakery);
    ASSERT_NE(bakery, nullptr);
    const std::pair<EChannelType, std::string> cases[] = {
        {EChannelType::CoolApk, bakery->android_COOL_URL},
        {EChannelType::WDJ, bakery->android_TAP_URL},
        {EChannelType::GooglePlay, bakery->androidUrl},
    };
    for (const auto& [channel, url] : cases) {
        SCOPED_TRACE(engine::EnumName(channel));
        // An empty url would make the comparison below pass without a real page, since an empty
        // address is recorded as opened too.
        ASSERT_FALSE(url.empty());
        main->channelType = channel;
        ClearOpened();
        main->OpenGameOnMarket(bakery, false);
        EXPECT_EQ(Opened(), std::vector<std::string>{url});
    }
}

TEST_F(MainVomoGameTest, TheToolboxAsksThisObjectWhetherTheBuildIsOnThePavoChannel) {
    const LinkSettings links = LinkSettings::Get();
    for (auto [channel, url] : {std::pair{EChannelType::Pavo, links.pavoDeveloperUrl},
                                std::pair{EChannelType::TapTap, links.tapTapDeveloperUrl}}) {
        SCOPED_TRACE(engine::EnumName(channel));
        // The returned object is not needed: MoreGame takes no channel, so the address it opens
        // shows that it learned the channel from the Main just made.
        MakeMain(channel);
        ClearOpened();
        Util::MoreGame();
        EXPECT_EQ(Opened(), std::vector<std::string>{url});
    }
}

TEST(MainVomoGameWithoutSettingsTest, AMissingSettingsFileLeavesThisGameAloneAndSaysSo) {
    // Declared outside the inner scope so that the folder outlives the engine that uses it as its
    // resource directory.
    testsupport::TempDataDir emptyResources{"promotion-noresources"};
    engine::Log::SetConsole(false);
    {
        engine::Engine bare(engine::EngineConfig{
            .resourceDir = emptyResources.path, .seed = 1, .language = SystemLanguage::Chinese});
        RegisterGameTypes();
        bare.scenes().CreateScene("game");
        engine::LogCapture log;
        engine::GameObject* go = engine::GameObject::Create("Main");
        // The object is switched off before Main is added; the test then sets the type and builds
        // the list by hand.
        go->SetActive(false);
        Main* main = go->AddComponent<Main>();
        main->gameType = EGameType::Stonedelver;
        main->InitVomoGameData();
        ASSERT_EQ(main->vomoGameDataList.size(), 1u);
        EXPECT_EQ(main->vomoGameDataList[0].gameType, EGameType::Stonedelver);
        EXPECT_EQ(main->vomoGameDataList[0].name, "深岩行者");
        EXPECT_TRUE(log.Contains("only this game is listed"));
        // The query is registered with Util, not with this engine, so it is cleared before the
        // scope ends; one left behind could outlast the Main it asks.
        Util::SetPavoChannelQuery(nullptr);
    }
    engine::Log::SetConsole(true);
}

} // namespace
