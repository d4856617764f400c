// UmengSDK: what reaches the analytics service (its stand-in records every report) on the
// desktop, which stands for the engine's editor, and on Android.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "services/UmengAnalytics.h"
#include "services/UmengSDK.h"
#include "tests/support/ConsentSetUp.h"

namespace {

using Call = UmengAnalytics::Call;

/// The wrapper started by one frame, then every report of the start forgotten or kept.
template <engine::RuntimePlatform P> class UmengTest : public testsupport::ConsentTest {
protected:
    // The reports are kept in static state that outlives a test. Clearing them here and in the
    // destructor keeps the exact list comparisons below free of calls from other tests.
    UmengTest()
        : ConsentTest({.platform = P}) {
        UmengAnalytics::Clear();
    }
    ~UmengTest() override { UmengAnalytics::Clear(); }

    // The frame lets the wrapper start. On Android that alone reports "Start", on the desktop
    // nothing, so the reports that follow come after it.
    UmengSDK* StartWrapper() {
        auto* sdk = engine::GameObject::Create("UMengSDK")->AddComponent<UmengSDK>();
        engine.StepFrames(1);
        return sdk;
    }
    // Makes its calls in a fixed order, and the tests compare the whole list of reports, so a call
    // added here has to be added to their expected lists too.
    void ReportEverything(UmengSDK& sdk) {
        sdk.StartLevel("1");
        sdk.FinishLevel("2");
        sdk.FailLevel("3");
        sdk.PageBegin("shop");
        sdk.PageEnd("shop");
        sdk.PlayerLevel(7);
        sdk.Event("RewardVideo_GDT");
        sdk.Event("buy", "sword");
        // The map sorts its keys, so "coin" is reported before "n" although it is written second.
        sdk.Event("day", std::map<std::string, std::string>{{"n", "3"}, {"coin", "50"}});
    }
};

using DesktopUmengTest = UmengTest<engine::RuntimePlatform::LinuxPlayer>;
using AndroidUmengTest = UmengTest<engine::RuntimePlatform::Android>;

TEST_F(DesktopUmengTest, OnlyEventsAreReportedAndLevelsGoToTheLog) {
    engine::LogCapture log;
    UmengSDK* sdk = StartWrapper();
    EXPECT_TRUE(UmengAnalytics::Calls().empty()); // the service is not started
    ReportEverything(*sdk);
    // Of the nine calls only the three events arrive. The page and player level calls leave no
    // report, and the three level calls show up in the log instead.
    EXPECT_EQ(UmengAnalytics::Calls(), (std::vector<Call>{{"Event", {"RewardVideo_GDT"}},
                                                          {"Event", {"buy", "sword"}},
                                                          {"Event", {"day", "coin=50", "n=3"}}}));
    EXPECT_TRUE(log.Contains("start level :1"));
    EXPECT_TRUE(log.Contains("finish level :2"));
    EXPECT_TRUE(log.Contains("fail level :3"));
    EXPECT_TRUE(log.Contains("UMeng: Event buy sword"));
}

TEST_F(AndroidUmengTest, TheServiceStartsWithoutKeyOrChannelAndGetsEveryReport) {
    engine::LogCapture log;
    UmengSDK* sdk = StartWrapper();
    ReportEverything(*sdk);
    // "Start" comes first because the wrapper ran its frame before anything was reported. The
    // "<null>" marks show that it passes neither key nor channel, and the player level 7 arrives
    // as text.
    EXPECT_EQ(UmengAnalytics::Calls(), (std::vector<Call>{{"Start", {"<null>", "<null>"}},
                                                          {"StartLevel", {"1"}},
                                                          {"FinishLevel", {"2"}},
                                                          {"FailLevel", {"3"}},
                                                          {"PageBegin", {"shop"}},
                                                          {"PageEnd", {"shop"}},
                                                          {"SetUserLevel", {"7"}},
                                                          {"Event", {"RewardVideo_GDT"}},
                                                          {"Event", {"buy", "sword"}},
                                                          {"Event", {"day", "coin=50", "n=3"}}}));
    // The desktop's own level line must not appear here; the level is logged by the service's
    // report instead.
    EXPECT_FALSE(log.Contains("start level :"));
    EXPECT_TRUE(log.Contains("UMeng: StartLevel 1"));
}

TEST_F(AndroidUmengTest, AGivenKeyIsNeverWrittenOut) {
    engine::LogCapture log;
    // Calls the service directly, since the wrapper passes no key. The recorded report masks the
    // key as "<key>" but keeps the channel readable.
    UmengAnalytics::Start(std::string("secret-key-123"), std::string("Pavo"));
    EXPECT_EQ(UmengAnalytics::Calls(), (std::vector<Call>{{"Start", {"<key>", "Pavo"}}}));
    EXPECT_FALSE(log.Contains("secret-key-123"));
}

} // namespace
