// The game-box manager without the network: the prompt rules, the title tables, the request
// stamps and the start-up check's no-network path.
#include <gtest/gtest.h>

#include <regex>

#include "services/PavoManagerTrigger.h"
#include "tests/services/PavoFixture.h"

namespace {

using pavotest::PavoTest;

// Feeds hand-built replies, pinned clock values and title numbers to PavoManager and checks what
// the player would see. A reply goes into CheckUpdate, which either shows the prompt and keeps the
// overlay, or hides the overlay and pushes the finish event that the fixture counts in `finished`.
// Tests that depend on the build's version or title call MakeMain, and CountLogicFinish has to run
// before the step whose event is counted. The tests of Init and of the trigger also send requests
// to the local server and wait for them with the fixture's run helpers.
CheckUpdateData Reply(const std::string& code, const std::string& force, const std::string& version,
                      const std::string& tip = "") {
    CheckUpdateData cud;
    cud.code = code;
    cud.hasResult = true;
    cud.result.force_update = force;
    cud.result.last_client_version = version;
    cud.result.tiptxt = tip;
    return cud;
}

// The three texts are passed on as a server would send them, unparsed; `curVersion` is the build's
// number and `prompt` the expected outcome.
struct PromptCase {
    const char* name;
    std::string code, force, version;
    int curVersion;
    bool prompt;
};

// A prompt needs the code "100", a force value that asks for one, and a last version piece
// strictly greater than the build's number. "1.0.12" gives 12, which prompts build 11 but not
// build 12. A piece that can't be read or doesn't fit 32 bits counts as 0, so "1.0.99999999999"
// does not prompt build 1.
TEST_F(PavoTest, ComparesTheLastPieceOfTheNewestVersionWithTheBuildsVersion) {
    const PromptCase cases[] = {
        {"older build, dotted", "100", "1", "1.0.12", 11, true},
        {"same build", "100", "1", "1.0.12", 12, false},
        {"newer build", "100", "2", "1.0.12", 13, false},
        {"no dot", "100", "2", "12", 11, true},
        {"last piece not a number counts 0", "100", "1", "1.2.x", 0, false},
        {"white space and sign allowed", "100", "2", "1.0. +13 ", 12, true},
        {"missing version counts 0", "100", "1", "", -1, true},
        {"past 32 bits counts 0", "100", "1", "1.0.99999999999", 1, false},
        {"no prompt wanted", "100", "-1", "1.0.12", 11, false},
        {"not a success", "101", "1", "1.0.12", 11, false},
        {"code must be exact", "100 ", "1", "1.0.12", 11, false},
    };
    Main* main = MakeMain(0);
    MakeManager();
    CountLogicFinish();
    for (const PromptCase& c : cases) {
        SCOPED_TRACE(c.name);
        // CheckUpdate changes both objects, so each case starts again from a shown overlay and a
        // hidden prompt; otherwise a case could pass on what the previous one left.
        manager->uiRoot->SetActive(true);
        panel->uiRoot->SetActive(false);
        finished = 0;
        log.Clear();
        main->curVersion = c.curVersion;
        manager->CheckUpdate(Reply(c.code, c.force, c.version));
        EXPECT_EQ(PromptShown(), c.prompt);
        EXPECT_EQ(OverlayShown(), c.prompt);
        // The finish event is held back exactly while the prompt is up. Comparing with 1 also
        // catches an event pushed twice.
        EXPECT_EQ(finished, c.prompt ? 0 : 1);
        EXPECT_EQ(log.Contains("版本比较低，需要弹窗"), c.prompt);
    }
    manager->uiRoot->SetActive(true);
    log.Clear();
    main->curVersion = 12;
    manager->CheckUpdate(Reply("100", "1", "1.0.12"));
    EXPECT_TRUE(log.Contains("当前版本比较高,不需要弹窗"));
}

TEST_F(PavoTest, AReplyWithoutResultHidesTheOverlay) {
    MakeMain(0);
    MakeManager();
    CountLogicFinish();
    // Version 12 against build 0 would prompt, so the missing result alone decides the outcome
    // here.
    CheckUpdateData cud = Reply("100", "1", "1.0.12");
    cud.hasResult = false;
    manager->CheckUpdate(cud);
    EXPECT_FALSE(PromptShown());
    EXPECT_FALSE(OverlayShown());
    EXPECT_EQ(finished, 1);
}

// "1" hides the cancel button and "2" shows it, whatever its state was. Other values leave it
// alone, which is why "0" is tried from both states.
TEST_F(PavoTest, ForceUpdateDecidesTheCancelButton) {
    const struct {
        std::string force;
        bool before, after;
    } cases[] = {
        {"1", true, false}, {"1", false, false}, {"2", false, true},  {"2", true, true},
        {"0", true, true},  {"0", false, false}, {"x", false, false},
    };
    MakeMain(0);
    MakeManager();
    for (const auto& c : cases) {
        SCOPED_TRACE("force_update " + c.force + (c.before ? ", shown before" : ", hidden before"));
        panel->cancelBtn->gameObject()->SetActive(c.before);
        panel->Show(Reply("100", c.force, "1.0.12"), {}, {});
        EXPECT_TRUE(PromptShown());
        EXPECT_EQ(CancelShown(), c.after);
    }
}

TEST_F(PavoTest, OptionalUpdateCancelLetsThePlayerInForcedKeepsTheOverlay) {
    // The title differs from the one the fixture gives the manager, so the id check below shows
    // that OK uses the build's title and not the manager's own.
    Main* main = MakeMain(3, EGameType::GlassCastle);
    MakeManager();
    CountLogicFinish();

    manager->CheckUpdate(Reply("100", "1", "1.0.12"));
    ASSERT_TRUE(PromptShown());
    EXPECT_FALSE(CancelShown());
    panel->okBtn->Press();
    // OK opens the title's page in the game-box app (the title of the build) and keeps the prompt.
    ASSERT_EQ(engine::AndroidSim::openedOnPavo().size(), 1u);
    EXPECT_EQ(engine::AndroidSim::openedOnPavo()[0], manager->GetPavoGameId(main->gameType));
    EXPECT_TRUE(log.Contains("call OpenOnPavo"));
    EXPECT_TRUE(PromptShown());
    EXPECT_TRUE(OverlayShown());
    EXPECT_EQ(finished, 0);

    // The same manager takes a second reply while the first prompt is still open; the cancel
    // button hidden by the forced one has to come back.
    manager->CheckUpdate(Reply("100", "2", "1.0.12"));
    ASSERT_TRUE(CancelShown());
    panel->cancelBtn->Press();
    EXPECT_FALSE(OverlayShown());
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(log.Contains("hide ui root"));
}

TEST_F(PavoTest, ThePromptShowsTheServersTipOrItsOwn) {
    MakeMain(0);
    MakeManager();
    panel->Show(Reply("100", "1", "2", "请更新到 2"), {}, {});
    EXPECT_EQ(panel->tipText->text, "请更新到 2");
    panel->Show(Reply("100", "1", "2", ""), {}, {});
    EXPECT_EQ(panel->tipText->text, "新版本内容已更新，请前往官方授权渠道青鸾游盒App下载更新！");
}

TEST_F(PavoTest, ANewerVersionWithoutAPromptDoesNotHoldThePlayer) {
    MakeMain(0);
    MakeManager();
    CountLogicFinish();
    // Cleared after MakeManager, which sets it. Version 12 is newer than build 0, so without this
    // line the reply would prompt and the finish event would wait.
    manager->pavoUpdatePanel = nullptr;
    manager->CheckUpdate(Reply("100", "1", "1.0.12"));
    EXPECT_FALSE(OverlayShown());
    EXPECT_EQ(finished, 1);
}

TEST_F(PavoTest, GameIdsPagesAndSecretsComeFromTheSettingsTable) {
    MakeManager();
    // Checks the shape only: any five or six digits pass, so the test does not fix the ids
    // themselves.
    const std::regex id("[0-9]{5,6}");
    for (int v : {7, 10, 11, 12, 13, 15, 16, 17}) {
        SCOPED_TRACE(v);
        EXPECT_TRUE(std::regex_match(manager->GetPavoGameId(EGameType(v)), id));
    }
    // Runs past the listed titles to catch ids, pages or secrets given to a number that should
    // have none. Eight numbers have an id, only 16 and 17 have pages, and only 17 has a secret.
    for (int v = 0; v <= 25; ++v) {
        SCOPED_TRACE(v);
        const bool listed =
            v == 7 || v == 10 || v == 11 || v == 12 || v == 13 || v == 15 || v == 16 || v == 17;
        if (!listed) {
            EXPECT_EQ(manager->GetPavoGameId(EGameType(v)), "");
        }
        const bool paged = v == 16 || v == 17;
        EXPECT_EQ(manager->GetPavoGameUrl(EGameType(v)).empty(), !paged);
        EXPECT_EQ(manager->GetPavoForumUrl(EGameType(v)).empty(), !paged);
        if (v != 17) {
            EXPECT_EQ(manager->GetPavoGameSecure(EGameType(v)), "");
        }
    }
    EXPECT_TRUE(std::regex_match(manager->GetPavoGameSecure(EGameType(17)), std::regex("[0-9a-f]{32}")));
    EXPECT_EQ(manager->GetPavoGameId(EGameType::Stonedelver), "");
    EXPECT_EQ(manager->GetPavoGameId(EGameType::None), "");
}

// The digest is taken over the bytes of the text, so the last case also depends on the encoding of
// its characters.
TEST_F(PavoTest, Md5OfKnownTexts) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
        {"深岩行者", "e4c13acb3f3c0c0c10ca63d3cb3742a8"},
    };
    for (const auto& [text, digest] : cases)
        EXPECT_EQ(PavoManager::MD5Str(text), digest) << text;
}

TEST_F(PavoTest, TheTimestampCountsFromEightOClockLocalTimeRoundingHalvesToEven) {
    MakeManager();
    // The expected value is Unix seconds plus the zone offset minus 28800, rounded. In UTC+8 the
    // two cancel out; at UTC-5 it is 1700000000 - 18000 - 28800 = 1699953200. One second after the
    // epoch in UTC gives 1 - 28800 = -28799, so negative results are allowed.
    const struct {
        int64_t unixMs;
        int64_t offsetSeconds;
        std::string ts;
    } cases[] = {
        {1700000000000, 8 * 3600, "1700000000"}, // UTC+8: Unix time
        {1700000000499, 8 * 3600, "1700000000"},
        {1700000000501, 8 * 3600, "1700000001"},
        {1700000000500, 8 * 3600, "1700000000"}, // half: to the even second
        {1700000001500, 8 * 3600, "1700000002"},
        {1700000000000, 0, "1699971200"}, // a UTC device is eight hours behind
        {1700000000000, -5 * 3600, "1699953200"},
        {1000, 0, "-28799"},
    };
    for (const auto& c : cases) {
        pavotest::FixedClock fixed;
        *fixed.ms = c.unixMs;
        // Must be set before Clock() is called: the clock copies the offset but shares the
        // milliseconds, so a later change here would have no effect.
        fixed.offsetSeconds = c.offsetSeconds;
        // Replaces the clock for the whole program; the fixture's destructor puts the system clock
        // back.
        PavoManager::SetClock(fixed.Clock());
        EXPECT_EQ(manager->GetTimeSpan(), c.ts) << c.unixMs << " at " << c.offsetSeconds;
    }
}

// Codes are matched as whole texts, so a trailing blank or an extra digit finds no message. 112
// answers with its own number.
TEST_F(PavoTest, GiftCodeMessagesByExactCode) {
    const std::pair<std::string, std::string> cases[] = {
        {"100", "兑换成功"},
        {"101", "请求过期，请尝试校准你的手机时间。"},
        {"102", "token错误，请重试！"},
        {"103", "礼包码格式错误"},
        {"104", "礼包码不存在或类型错误"},
        {"105", "礼包码维护中"},
        {"106", "礼包码尚未开启"},
        {"107", "礼包码已过期"},
        {"108", "礼包码已被使用"},
        {"109", "服务器开小差了，请重试！"},
        {"110", "请求非法"},
        {"111", "礼包编号不能为空"},
        {"112", "112"},
        {"113", ""},
        {"114", "礼包验证中，请稍后"},
        {"115", "礼包码不存在"},
        {"116", "设备号为空或格式错误"},
        {"", ""},
        {"100 ", ""},
        {"1000", ""},
    };
    for (const auto& [code, message] : cases)
        EXPECT_EQ(PavoManager::GetKeyCodeTip(code), message) << code;
    // Looking a code up also logs it together with its message, even when there is no text to
    // show.
    EXPECT_TRUE(log.Contains("------code:113 message"));
    EXPECT_TRUE(log.Contains("------code:100 message兑换成功"));
}

TEST_F(PavoTest, WithoutNetworkThePlayerGoesStraightInAndALaterInitChecks) {
    MakeMain(0);
    MakeManager();
    CountLogicFinish();
    // Has to be set before Init, which chooses its path from it.
    e.application().reachability = engine::NetworkReachability::NotReachable;
    manager->Init();
    EXPECT_FALSE(OverlayShown());
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(log.Contains("当前设备无网络，直接进游戏"));
    // Staying uninitialised is what lets the later Init run the check once there is a network.
    EXPECT_FALSE(manager->IsInit());
    EXPECT_EQ(server.RequestCount(), 0u);

    e.application().reachability = engine::NetworkReachability::ReachableViaLocalAreaNetwork;
    // The offline path hid the overlay; it is shown again so that the second Init starts as the
    // first did.
    manager->uiRoot->SetActive(true);
    manager->Init();
    EXPECT_TRUE(manager->IsInit());
    // IsInit is already true before the reply is in, so the request is counted only after the
    // waiting routines have finished.
    RunRequests();
    EXPECT_EQ(server.RequestCount(), 1u);
    manager->Init(); // once per run
    RunRequests();
    EXPECT_EQ(server.RequestCount(), 1u);
}

TEST_F(PavoTest, TheUniqueIdFileLivesUnderTheExternalStorageRoot) {
    MakeManager();
    // Works out the two paths from the storage root; they are read only after this call.
    manager->InitTextFileDir();
    const std::string root = engine::AndroidSim::ExternalStorageRoot().string();
    EXPECT_EQ(manager->FileDir(), root + "/vomogame");
    EXPECT_EQ(manager->TxtDir(), root + "/vomogame/vomo.txt");
    EXPECT_TRUE(log.Contains("---------------------------" + root + "/vomogame"));
}

TEST_F(PavoTest, TheGameScenesTriggerStartsTheCheckOnEveryChannelButTheTwoStores) {
    Main* main = MakeMain(3);
    const std::pair<EChannelType, bool> cases[] = {
        {EChannelType::Pavo, true},        {EChannelType::TapTap, true},      {EChannelType::None, true},
        {EChannelType::AppleStore, false}, {EChannelType::GooglePlay, false},
    };
    for (const auto& [channel, checks] : cases) {
        SCOPED_TRACE(engine::EnumName(channel));
        // A new manager for each channel, since one that has run its check stays initialised and
        // would spoil the next case.
        MakeManager();
        // Set before the frame below, in which the trigger starts and acts on the channel.
        main->channelType = channel;
        engine::GameObject::Create("PavoManagerTrigger")->AddComponent<PavoManagerTrigger>();
        Frame();
        EXPECT_EQ(manager->IsInit(), checks);
        // Lets a started request finish before its manager is switched off, so that no routine
        // runs on into the next case. For the two stores nothing was started.
        RunUntil([this] { return e.scheduler().RunningCount() == 0; });
        manager->gameObject()->SetActive(false);
    }
}

TEST_F(PavoTest, WithoutAManagerTheTriggerMakesNone) {
    // MakeMain sets the Pavo channel, on which the trigger would start the check, so only the
    // absent manager can stop it here.
    MakeMain(3);
    engine::GameObject::Create("PavoManagerTrigger")->AddComponent<PavoManagerTrigger>();
    Frame();
    EXPECT_TRUE(e.FindObjectsOfType<PavoManager>(true).empty());
    EXPECT_EQ(server.RequestCount(), 0u);
}

} // namespace
