// The Tencent ad-network wrapper over the stand-in plugin: loads that answer after the
// plugin's delay, the listener events of a show in order with their "GDT_Engine" lines, the
// reward handed to the main thread, the banner placed on screen, and the mediation
// manager's rotations reaching the wrapper.
#include <algorithm>
#include <atomic>
#include <thread>

#include "engine/platform/AdViewOverlay.h"
#include "services/SDKData.h"
#include "services/SDKManager.h"
#include "tests/services/PlatformServicesFixture.h"

namespace {

using engine::AdPluginSim;
using servicestest::LineThreads;

// Two sides are driven by hand: AdvanceAds moves the plugin's clock in milliseconds and runs its
// callbacks on the plugin's thread, while Frame runs the main thread, where rewards are delivered.
// A test picks which side moves, and so can look at the state between a plugin event and its
// effect in the game.
class GdtSDKTest : public servicestest::PlatformServicesTest {
protected:
    GdtSDKTest() {
        // The tests advance by exactly these 500 and 2000 ms, so a change here must be made in
        // their AdvanceAds calls too.
        Set("ad.loadDelayMs", "500");
        Set("ad.showMs", "2000");
        gdt = engine::GameObject::Create("GdtSDK")->AddComponent<GdtSDK>();
        Frame(); // Start: ids, then the network's init
        log.Clear();
    }

    /// Loads (through `load`) and lets the plugin answer.
    void Loaded(const std::function<void()>& load) {
        // Advances by the configured load delay, so `load` must only start loads; several started
        // together all answer in this one step.
        load();
        AdvanceAds(500);
        Frame();
    }
    /// The GDT lines written from `from` on.
    std::vector<std::string> GdtLinesFrom(size_t from) const {
        // One local list supplies both iterators. The start is clamped, so a `from` of 5 with
        // three lines gives an empty result instead of an iterator past the end.
        auto all = GdtLines();
        return {all.begin() + long(std::min(from, all.size())), all.end()};
    }

    GdtSDK* gdt = nullptr;
};

TEST_F(GdtSDKTest, StartTakesTheIdsFromSdkDataAndInitialisesTheNetworkOnce) {
    const SDKData* data = SDKManager::Instance()->SdkData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(gdt->appid, data->gadAPPID);
    EXPECT_EQ(gdt->intersititialPosId, data->gadInterteristalPosIDV2);
    EXPECT_EQ(gdt->rewardVideoPosId, data->gadRewardVideoPosID);
    EXPECT_EQ(gdt->bannerPosId, data->gadBannerPosIDV2);
    EXPECT_EQ(gdt->nativeExpressPosId, data->gadNativeExpressPosId);
    EXPECT_EQ(gdt->videoInter, data->videoGadInterAds);
    // Without this, two empty ids would pass the comparison with the plugin below.
    EXPECT_FALSE(gdt->appid.empty());
    EXPECT_EQ(AdPluginSim::appId(), gdt->appid);
    EXPECT_EQ(AdPluginSim::initCount(), 1);
}

TEST_F(GdtSDKTest, ARewardedVideoIsReadyOnlyOnceThePluginAnswersAfterItsDelay) {
    gdt->LoadReardVideoAd(true);
    // One millisecond short of the delay: neither the ready state nor a line may appear yet.
    AdvanceAds(499);
    Frame();
    EXPECT_FALSE(gdt->IsRewardVideoReady());
    EXPECT_TRUE(GdtLines().empty());

    // No Frame follows, so the ready state is set by the plugin's callback itself and does not
    // wait for the main thread.
    AdvanceAds(1);
    EXPECT_TRUE(gdt->IsRewardVideoReady());
    EXPECT_EQ(GdtLines(), (std::vector<std::string>{"RewardVideo OnAdLoaded", "RewardVideo OnVideoCached"}));
    const std::string ad = "RewardVideoAd#1";
    // Listener and mute flag must be set before the load call. The number in the name counts the
    // ad objects made.
    EXPECT_EQ(AdPluginSim::calls(),
              (std::vector<std::string>{ad + " setListener", ad + " setVideoMuted true", ad + " loadAD"}));
}

struct FailCase {
    const char* setting;      // the plugin's failure switch
    const char* load;         // which kind is loaded
    const char* expectedLine; // the wrapper's line
};

TEST_F(GdtSDKTest, AFailedLoadLogsTheErrorAndLeavesTheWrapperNotReady) {
    // Each kind fails both through the general switch and through its own. Only the interstitial
    // line carries the plugin's message.
    const FailCase cases[] = {
        {"ad.fail", "reward", "RewardVideo OnError"},
        {"ad.fail.rewardVideo", "reward", "RewardVideo OnError"},
        {"ad.fail", "inter", "Inter OnError:no fill today"},
        {"ad.fail.inter", "inter", "Inter OnError:no fill today"},
        {"ad.fail", "banner", "Banner OnError"},
        {"ad.fail.banner", "banner", "Banner OnError"},
    };
    Set("ad.failMessage", "no fill today");
    for (const FailCase& c : cases) {
        SCOPED_TRACE(std::string(c.setting) + " / " + c.load);
        engine::AndroidSim::SetSettings(
            {{"ad.loadDelayMs", "500"}, {"ad.failMessage", "no fill today"}, {c.setting, "1"}});
        // Neighbouring cases expect the same line, so one left from the case before would hide a
        // missing one.
        log.Clear();
        const std::string kind = c.load;
        if (kind == "reward") gdt->LoadReardVideoAd(false);
        if (kind == "inter") gdt->LoadInterAd(false);
        if (kind == "banner") gdt->LoadAndShowBanner();
        AdvanceAds(500);
        Frame();
        auto lines = GdtLines();
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.expectedLine), lines.end());
        EXPECT_FALSE(gdt->IsRewardVideoReady());
        EXPECT_FALSE(GdtSDK::isInterAdLoaded.Get());
        // No retry: nothing more happens later.
        const size_t before = GdtLines().size();
        // Twenty load delays, long enough for a retried load to answer and add a line.
        AdvanceAds(10'000);
        EXPECT_EQ(GdtLines().size(), before);
    }
}

TEST_F(GdtSDKTest, ShowInterAdBeforeAnyLoadStartsALoadAndTheNextShowShowsIt) {
    gdt->videoInter = false;
    gdt->ShowInterAd();
    // The not-ready line comes twice because the readiness check logs its answer both in the show
    // and in the load that the show starts. Lines() is used since the last line lacks the
    // "GDT_Engine" prefix and GdtLines() would not cover it.
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "GDT_Engine: InterAd Is Not Ready", "GDT_Engine: InterAd Is Not Ready",
                           "GDT_Engine: Call LoadInterAd", "广告没有准备好，重新加载呢----------"}));
    AdvanceAds(500);
    log.Clear();
    gdt->ShowInterAd();
    EXPECT_EQ(GdtLines(), (std::vector<std::string>{"InterAd Is Ready", "Call ShowInterAd"}));
    EXPECT_FALSE(GdtSDK::isInterAdLoaded.Get()); // shown: no longer waiting

    // Zero milliseconds runs the plugin work already waiting, here the show, without using up any
    // of the ad's time on screen.
    AdvanceAds(0);
    // If no ad is on screen, the empty default makes the comparison fail instead of reading an
    // empty optional.
    EXPECT_EQ(AdPluginSim::screenAd().value_or(AdPluginSim::ScreenAd{}).kind, "UnifiedInterstitialAd");
    // The full show time passes, after which the ad closes by itself.
    AdvanceAds(2000);
    EXPECT_FALSE(AdPluginSim::screenAd().has_value());
    EXPECT_EQ(GdtLines(),
              (std::vector<std::string>{"InterAd Is Ready", "Call ShowInterAd", "Inter OnAdRenderSuccess",
                                        "Inter OnAdShown", "Inter OnAdExposured", "Inter OnAdClosed"}));
}

struct InterKindCase {
    bool videoInter;
    bool muted;
    const char* load;
    const char* show;
    std::vector<std::string> showLines;
};

TEST_F(GdtSDKTest, TheInterstitialKindChoosesThePluginCallsAndTheMuteFlagIsPassedOn) {
    const InterKindCase cases[] = {
        {false,
         true,
         "loadAD",
         "show",
         {"Inter OnAdRenderSuccess", "Inter OnAdShown", "Inter OnAdExposured", "Inter OnAdClosed"}},
        {true,
         false,
         "loadFullScreenAD",
         "showFullScreenAD",
         {"Inter OnAdShown", "Inter OnAdExposured", "Inter OnVideoInit", "Inter OnVideoLoading",
          "Inter OnVideoStarted", "Inter OnVideoCompleted", "Inter OnAdClosed"}},
    };
    for (const InterKindCase& c : cases) {
        SCOPED_TRACE(c.videoInter ? "full-screen video" : "pop-up");
        // The reset restarts the plugin's ad numbering, so both cases expect "#1". The manual
        // clock and the network init have to be set up again after it.
        AdPluginSim::Reset();
        AdPluginSim::Thread().SetManualClock(true);
        // The loaded flag is static. If it were still set from the case before, LoadInterAd would
        // take an ad as ready and make no new one.
        GdtSDK::ResetSharedState();
        gdt->InitSDK();
        // Must be set before the load, because the kind decides the load call as well as the later
        // show call.
        gdt->videoInter = c.videoInter;
        Loaded([&] { gdt->LoadInterAd(c.muted); });
        // Taken after the load, so that only the lines of the show are compared.
        const size_t from = GdtLines().size();
        gdt->ShowInterAd();
        AdvanceAds(2000);
        const std::string ad = "UnifiedInterstitialAd#1";
        EXPECT_EQ(AdPluginSim::calls(),
                  (std::vector<std::string>{ad + " setListener",
                                            ad + " setVideoMuted " + (c.muted ? "true" : "false"),
                                            ad + " " + c.load, ad + " " + c.show}));
        std::vector<std::string> expected = {"InterAd Is Ready", "Call ShowInterAd"};
        expected.insert(expected.end(), c.showLines.begin(), c.showLines.end());
        EXPECT_EQ(GdtLinesFrom(from), expected);
    }
}

TEST_F(GdtSDKTest, LoadInterAdWhileOneIsReadyMakesNoNewAdObject) {
    Loaded([&] { gdt->LoadInterAd(false); });
    const engine::JavaObject first = gdt->currentInterAd();
    ASSERT_FALSE(first.IsNull());
    log.Clear();
    // The different mute flag has no effect: a ready ad is kept as it was loaded, and the call
    // only logs that it is ready.
    gdt->LoadInterAd(true);
    EXPECT_TRUE(gdt->currentInterAd().SameAs(first));
    EXPECT_EQ(GdtLines(), (std::vector<std::string>{"InterAd Is Ready"}));
}

// The first load starts at 0 ms and answers at 500; the second starts at 250 and answers at 750.
// At 500 the dropped ad's listener still writes its lines, but the ready state stays off until the
// current ad answers.
TEST_F(GdtSDKTest, ASecondRewardedLoadDropsTheFirstAndALateAnswerOfTheFirstDoesNotMakeItReady) {
    gdt->LoadReardVideoAd(false);
    AdvanceAds(250);
    gdt->LoadReardVideoAd(false);
    AdvanceAds(250); // the first ad answers now
    EXPECT_EQ(GdtLines(), (std::vector<std::string>{"RewardVideo OnAdLoaded", "RewardVideo OnVideoCached"}));
    EXPECT_FALSE(gdt->IsRewardVideoReady());
    AdvanceAds(250); // and the second
    EXPECT_TRUE(gdt->IsRewardVideoReady());
    EXPECT_EQ(gdt->currentRewardVideoAd().className(), GdtSDK::kRewardVideoClass);
}

TEST_F(GdtSDKTest, ARewardedShowRunsItsEventsOnThePluginThreadAndTheRewardOnTheMainThread) {
    Loaded([&] { gdt->LoadReardVideoAd(false); });
    // Collects the thread of each writing of this line, which shows where the plugin's reward
    // event ran.
    LineThreads rewardLine("RewardVideo OnRewarded");
    std::vector<std::thread::id> rewardThreads;
    const size_t from = GdtLines().size();

    gdt->ShowRewardVideoAd([&] { rewardThreads.push_back(std::this_thread::get_id()); });
    EXPECT_FALSE(gdt->IsRewardVideoReady()); // taken by the show
    // No Frame yet: the reward event has been logged, but the callback is only queued for the main
    // thread.
    AdvanceAds(2000);
    EXPECT_EQ(GdtLinesFrom(from),
              (std::vector<std::string>{"RewardVideo OnAdShown", "RewardVideo OnAdExposured",
                                        "RewardVideo OnVideoCompleted", "RewardVideo OnAdClosed",
                                        "RewardVideo OnRewarded"}));
    ASSERT_EQ(rewardLine.threads().size(), 1u);
    EXPECT_NE(rewardLine.threads()[0], std::this_thread::get_id());
    EXPECT_TRUE(rewardThreads.empty()); // not on the plugin's thread

    Frame();
    ASSERT_EQ(rewardThreads.size(), 1u);
    EXPECT_EQ(rewardThreads[0], std::this_thread::get_id());
}

// A skipped video brings neither the completed nor the rewarded event, only the close, so the
// callback never runs. The click is reported between exposure and close.
TEST_F(GdtSDKTest, ASkippedVideoGrantsNothingAndAClickIsReported) {
    Set("ad.skip", "1");
    Set("ad.click", "1");
    Loaded([&] { gdt->LoadReardVideoAd(false); });
    int rewards = 0;
    const size_t from = GdtLines().size();
    gdt->ShowRewardVideoAd([&] { ++rewards; });
    AdvanceAds(2000);
    Frame();
    EXPECT_EQ(GdtLinesFrom(from),
              (std::vector<std::string>{"RewardVideo OnAdShown", "RewardVideo OnAdExposured",
                                        "RewardVideo OnAdClicked", "RewardVideo OnAdClosed"}));
    EXPECT_EQ(rewards, 0);
}

TEST_F(GdtSDKTest, AShowThatIsNotReadyDropsTheCallbackAndClearsTheEarlierOne) {
    Loaded([&] { gdt->LoadReardVideoAd(false); });
    int first = 0, second = 0;
    gdt->ShowRewardVideoAd([&] { ++first; });
    // There is one static callback slot. The refused show empties it, so when the first show's
    // reward arrives 2000 ms later it finds nothing to call, and neither counter moves.
    gdt->ShowRewardVideoAd([&] { ++second; }); // nothing is ready now
    AdvanceAds(2000);                          // the first show's reward arrives
    Frame();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
    EXPECT_FALSE(GdtSDK::rewardVideoCallBack);
    // Nothing was loaded by the refused show.
    const auto calls = AdPluginSim::calls();
    // Unlike ShowInterAd, a rewarded show that is not ready starts no load of its own; the one
    // call counted is from the setup.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "RewardVideoAd#1 loadAD"), 1);
}

TEST_F(GdtSDKTest, OnRewardedTwiceRunsTheCallbackTwiceOnTheMainThread) {
    Loaded([&] { gdt->LoadReardVideoAd(false); });
    std::vector<std::thread::id> runs;
    gdt->ShowRewardVideoAd([&] { runs.push_back(std::this_thread::get_id()); });
    // The listener is called by hand from a separate thread. The plugin's clock stands still, so
    // the show's own reward does not mix in.
    GdtSDK::RewardVideoListener listener(0);
    std::thread plugin([&] {
        listener.OnRewarded({});
        listener.OnRewarded({});
    });
    // Joined before the frame, so both rewards are queued and one Frame runs both. The first
    // reward does not empty the callback slot.
    plugin.join();
    Frame();
    EXPECT_EQ(runs, (std::vector<std::thread::id>(2, std::this_thread::get_id())));
}

TEST_F(GdtSDKTest, TheLoadedFlagsAreAtomicAndBelongToOneAdObject) {
    static_assert(std::is_same_v<decltype(GdtSDK::isInterAdLoaded), GdtSDK::AdLoadedFlag>);
    GdtSDK::AdLoadedFlag flag;
    // Begin opens a new load and returns its ticket; MarkLoaded accepts only the ticket of the
    // latest one. A late answer for `first` is therefore refused once `second` has begun.
    const uint64_t first = flag.Begin();
    const uint64_t second = flag.Begin();
    EXPECT_FALSE(flag.MarkLoaded(first)); // a dropped ad
    EXPECT_FALSE(flag.Get());
    EXPECT_TRUE(flag.MarkLoaded(second));
    EXPECT_TRUE(flag.Get());
    // Clear also retires the ticket, so the same ad cannot be marked again after it was shown.
    flag.Clear();
    EXPECT_FALSE(flag.Get());
    EXPECT_FALSE(flag.MarkLoaded(second)); // shown ads do not come back

    // The plugin's thread marks while the main thread loads and reads (the sanitizer run
    // watches this).
    std::atomic<bool> stop{false};
    // Between a Begin and this store the thread may still mark with the old ticket, just like a
    // late answer. The loop has no expectations of its own; it is there to make the two threads
    // overlap.
    std::atomic<uint64_t> current{flag.Begin()};
    std::thread plugin([&] {
        while (!stop)
            flag.MarkLoaded(current.load());
    });
    for (int i = 0; i < 2000; ++i) {
        current = flag.Begin();
        (void)flag.Get();
    }
    // The thread loops until it sees this, so the join would hang if it came first.
    stop = true;
    plugin.join();
}

TEST_F(GdtSDKTest, TheBannerIsPlacedAsAnOverlayAndStaysReferencedWhenClosed) {
    gdt->LoadAndShowBanner();
    Frame(); // the ad-view manager's overlay
    // The view is placed with its position id and size as soon as the load starts, but stays
    // hidden until the ad answers.
    auto views = AdPluginSim::placedViews();
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0].posId, gdt->bannerPosId);
    EXPECT_EQ(views[0].width, 375);
    EXPECT_EQ(views[0].height, 60);
    EXPECT_TRUE(views[0].wrapContent);
    EXPECT_FALSE(views[0].visible); // not loaded yet
    auto overlays = e.FindObjectsOfType<engine::AdViewOverlay>();
    ASSERT_EQ(overlays.size(), 1u);

    AdvanceAds(500);
    EXPECT_EQ(overlays[0]->visibleBanners(), 1);
    EXPECT_EQ(GdtLines(), (std::vector<std::string>{"Banner OnAdLoaded", "Banner OnAdExposured"}));

    gdt->CloseBannerAdView();
    // The close is carried out on the plugin's side, so waiting work must run before its effect
    // can be seen.
    AdvanceAds(0);
    EXPECT_EQ(overlays[0]->visibleBanners(), 0);
    EXPECT_EQ(GdtLines().back(), "Banner OnAdClosed");
    // Closing leaves the reference set, so a non-null banner does not mean one is on screen.
    EXPECT_FALSE(gdt->currentBanner().IsNull());

    // A second banner is a new one; the first is not touched.
    gdt->LoadAndShowBanner();
    AdvanceAds(500);
    // The closed banner still counts as placed: two views, one visible, both in the same single
    // overlay.
    EXPECT_EQ(AdPluginSim::placedViews().size(), 2u);
    EXPECT_EQ(overlays[0]->visibleBanners(), 1);
    EXPECT_EQ(e.FindObjectsOfType<engine::AdViewOverlay>().size(), 1u);
}

TEST_F(GdtSDKTest, TheMediationRotationsReachTheWrapper) {
    SDKManager* manager = SDKManager::Instance();
    // With this wrapper's network as the only entry, both rotations must end at it.
    manager->rewardVideoQueue = {EADType::Gad};
    manager->interQueue = {EADType::Gad};
    // Selects the pop-up kind, so the plugin call to look for is "show" and not
    // "showFullScreenAD".
    gdt->videoInter = false;
    Loaded([&] {
        gdt->LoadReardVideoAd(false);
        gdt->LoadInterAd(false);
    });

    std::vector<std::thread::id> rewards;
    manager->ShowRewardVideo([&] { rewards.push_back(std::this_thread::get_id()); });
    manager->ShowInterAd();
    AdvanceAds(2000);
    Frame();
    EXPECT_EQ(rewards, (std::vector<std::thread::id>{std::this_thread::get_id()}));
    auto calls = AdPluginSim::calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "RewardVideoAd#1 showAD"), calls.end());
    // The interstitial is number 2 because the numbering runs across ad kinds and the rewarded ad
    // was made first.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "UnifiedInterstitialAd#2 show"), calls.end());

    // Once the wrapper goes, the rotation answers "not loaded" again.
    engine::Destroy(gdt->gameObject());
    // Lets the destroy take effect before the manager is asked again.
    Frame();
    log.Clear();
    manager->ShowInterAd();
    EXPECT_TRUE(log.Contains("inter ad not loaded: Gad"));
}

} // namespace
