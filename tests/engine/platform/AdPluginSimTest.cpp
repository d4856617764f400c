// The stand-in ad-network plugin: loads answer after the configured delay on the plugin's
// thread, shows run their listener events in order, wrong calls answer OnError, and placed
// banners are drawn over the scene by the ad-view overlay.
#include <mutex>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/core/MainThread.h"
#include "engine/platform/AdPluginSim.h"
#include "engine/platform/AdViewOverlay.h"
#include "engine/platform/Java.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/platform/PlatformFixture.h"

namespace {

using engine::AdPluginSim;
using engine::AndroidSim;
using engine::JavaClass;
using engine::JavaObject;
using engine::JavaValue;
using Millis = engine::SimServiceThread::Millis;

/// A listener that records what the plugin tells it and on which thread.
class RecordingListener : public engine::JavaProxy {
public:
    explicit RecordingListener(const char* iface)
        : JavaProxy(iface) {}
    // Called on the plugin's thread while the test reads from its own, so the whole entry is built
    // and stored under the lock. Errors are flattened to text such as "OnError 5002 no ad loaded",
    // which lets a test compare plain strings.
    JavaValue Invoke(const std::string& method, const std::vector<JavaValue>& args) override {
        std::lock_guard lock(m_mutex);
        std::string entry = method;
        if (method == "OnError") {
            // An OnError without arguments falls back to a null object instead of reading past the
            // end of args.
            JavaObject err = args.empty() ? JavaObject() : JavaObject::From(args[0]);
            entry += " " + std::to_string(err.CallAs<int>("getErrorCode")) + " " +
                     err.CallAs<std::string>("getErrorMsg");
        }
        // The transaction id is appended, giving for example "OnRewarded sim-1".
        if (method == "OnRewarded" && !args.empty())
            entry += " " + JavaObject::From(args[0]).CallAs<std::string>("getTransId");
        m_events.push_back(entry);
        // One thread id is stored per event, at the same index as its entry in m_events.
        m_threads.push_back(std::this_thread::get_id());
        return {};
    }
    // Returns a copy made under the lock, so the caller can walk through it while the plugin's
    // thread adds more.
    std::vector<std::string> events() {
        std::lock_guard lock(m_mutex);
        return m_events;
    }
    std::vector<std::thread::id> threads() {
        std::lock_guard lock(m_mutex);
        return m_threads;
    }

private:
    // Guards both vectors below, which are always written together.
    std::mutex m_mutex;
    std::vector<std::string> m_events;
    std::vector<std::thread::id> m_threads;
};

class AdPluginSimTest : public platformtest::PlatformTest {
protected:
    // The plugin's state is static, so it is cleared before the classes are registered. The manual
    // clock makes time pass only through Advance, which is what allows tests to check exact
    // milliseconds without sleeping. Settings are text, even for numbers.
    AdPluginSimTest() {
        AdPluginSim::Reset();
        AdPluginSim::Register();
        AdPluginSim::Thread().SetManualClock(true);
        AndroidSim::SetSetting("ad.loadDelayMs", "300");
        AndroidSim::SetSetting("ad.showMs", "1000");
    }
    // Clears the static plugin state again so that nothing carries over into the next test.
    ~AdPluginSimTest() override { AdPluginSim::Reset(); }

    // Not part of the constructor, because one case needs a network that was never initialised.
    void Init() { JavaClass(AdPluginSim::kNetworkClass).CallStatic("init", {std::string("app-1")}); }
    // Creates an ad object of the given class with its listener attached, but does not load it.
    JavaObject Ad(const char* cls, const std::shared_ptr<RecordingListener>& l) {
        JavaObject ad(cls, {std::string("pos-1")});
        // The pointer is converted to the JavaProxy base explicitly, since that is the type a
        // JavaValue holds.
        ad.Call("setListener", {std::shared_ptr<engine::JavaProxy>(l)});
        return ad;
    }
    // Moves the manual clock forward. Advance(0) adds no time but lets work that is already due
    // run, which is how tests wait for the effect of a call just made.
    void Advance(int ms) { AdPluginSim::Thread().Advance(Millis(ms)); }
};

TEST_F(AdPluginSimTest, ARewardedVideoLoadsAfterTheDelayAndItsShowEndsWithTheReward) {
    Init();
    auto l = std::make_shared<RecordingListener>(AdPluginSim::kRewardVideoListener);
    JavaObject ad = Ad(AdPluginSim::kRewardVideoClass, l);
    ad.Call("loadAD");
    // Stops 1 ms short of the configured 300, so that the next Advance(1) pins down the exact
    // moment of the answer.
    Advance(299);
    EXPECT_TRUE(l->events().empty());
    Advance(1);
    EXPECT_EQ(l->events(), (std::vector<std::string>{"OnAdLoaded", "OnVideoCached"}));

    ad.Call("showAD");
    Advance(0);
    // The show is on screen from the start and lasts the configured 1000 ms; after that time
    // screenAd must be empty again.
    ASSERT_TRUE(AdPluginSim::screenAd().has_value());
    EXPECT_EQ(AdPluginSim::screenAd()->kind, "RewardVideoAd");
    Advance(1000);
    EXPECT_FALSE(AdPluginSim::screenAd().has_value());
    EXPECT_EQ(l->events(),
              (std::vector<std::string>{"OnAdLoaded", "OnVideoCached", "OnAdShown", "OnAdExposured",
                                        "OnVideoCompleted", "OnAdClosed", "OnRewarded sim-1"}));
    // Every notification has to arrive off the test's thread, including those caused directly by
    // showAD.
    for (std::thread::id t : l->threads())
        EXPECT_NE(t, std::this_thread::get_id());

    // The same video cannot be shown twice.
    ad.Call("showAD");
    Advance(0);
    EXPECT_EQ(l->events().back(), "OnError 5002 no ad loaded");
}

// One wrong sequence of calls on an interstitial: an optional init, an optional load, then an
// optional show. Expected is the last thing the listener must hear.
struct WrongCallCase {
    const char* name;
    bool init;
    const char* load; // nullptr: none
    const char* show;
    std::string expected;
};

TEST_F(AdPluginSimTest, CallsOutOfOrderAnswerWithAnError) {
    const WrongCallCase cases[] = {
        {"load before init", false, "loadAD", nullptr, "OnError 5001 the ad network is not initialised"},
        {"show before load", true, nullptr, "show", "OnError 5002 no ad loaded"},
        {"full-screen show of a pop-up", true, "loadAD", "showFullScreenAD",
         "OnError 5003 the show does not match the load"},
        {"pop-up show of a full-screen ad", true, "loadFullScreenAD", "show",
         "OnError 5003 the show does not match the load"},
    };
    for (const WrongCallCase& c : cases) {
        SCOPED_TRACE(c.name);
        AdPluginSim::Reset();
        // Reset is followed by manual mode again, as in the constructor, so that Advance keeps
        // control of the time.
        AdPluginSim::Thread().SetManualClock(true);
        if (c.init) Init();
        auto l = std::make_shared<RecordingListener>(AdPluginSim::kInterstitialListener);
        JavaObject ad = Ad(AdPluginSim::kInterstitialClass, l);
        if (c.load) ad.Call(c.load);
        // Long enough for a load to finish, so the mismatched shows are refused for their kind and
        // not for a missing ad.
        Advance(300);
        if (c.show) ad.Call(c.show);
        Advance(0);
        ASSERT_FALSE(l->events().empty());
        // Only the last event is compared, because in the mismatch cases the successful load has
        // already left entries before the error.
        EXPECT_EQ(l->events().back(), c.expected);
    }
}

TEST_F(AdPluginSimTest, ANoFillSettingFailsTheLoadWithItsMessage) {
    Init();
    // The key names one kind of ad, so the rewarded video loaded next to it has to succeed under
    // the same settings.
    AndroidSim::SetSetting("ad.fail.inter", "true");
    AndroidSim::SetSetting("ad.failMessage", "nothing today");
    auto inter = std::make_shared<RecordingListener>(AdPluginSim::kInterstitialListener);
    auto video = std::make_shared<RecordingListener>(AdPluginSim::kRewardVideoListener);
    Ad(AdPluginSim::kInterstitialClass, inter).Call("loadAD");
    Ad(AdPluginSim::kRewardVideoClass, video).Call("loadAD");
    Advance(300);
    EXPECT_EQ(inter->events(), (std::vector<std::string>{"OnError 5004 nothing today"}));
    EXPECT_EQ(video->events(), (std::vector<std::string>{"OnAdLoaded", "OnVideoCached"}))
        << "only the interstitial fails";
}

TEST_F(AdPluginSimTest, APlacedBannerIsDrawnAtTheBottomCentreOnceLoaded) {
    auto* cam = engine::GameObject::Create("Camera");
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<engine::Camera>()->backgroundColor = engine::Color{0, 1, 0, 1};
    // With drawing on every frame off, the pictures examined here come from the explicit
    // CaptureFrame calls.
    auto& render = engine::RenderSystem::Install(e, {.drawEveryFrame = false});
    Init();

    auto l = std::make_shared<RecordingListener>(AdPluginSim::kBannerListener);
    JavaObject size(AdPluginSim::kAdSizeClass, {375, 60});
    JavaObject banner(AdPluginSim::kBannerClass, {std::string("banner-pos"), size.Share()});
    banner.Call("setListener", {std::shared_ptr<engine::JavaProxy>(l)});
    // Starts the load, but the clock stands still until Advance(300) below. That leaves room to
    // place the view and check that nothing is drawn yet.
    banner.Call("loadAndShow");
    JavaObject manager =
        JavaObject::From(JavaClass(AdPluginSim::kViewManagerClass).CallStatic("getInstance"));
    // Places the banner's view in the activity; loading and placing are separate calls, and the
    // banner becomes visible only when both are done.
    manager.Call("showAdView",
                 {AndroidSim::CurrentActivity().Share(), banner.CallObject("getAndroidView").Share(), true});
    e.StepFrames(1);
    auto overlays = e.FindObjectsOfType<engine::AdViewOverlay>();
    ASSERT_EQ(overlays.size(), 1u);

    auto frame = render.CaptureFrame();
    const int w = frame->width(), h = frame->height(); // 480 x 270: a dp is 270/375 pixel
    EXPECT_EQ(frame->GetPixel(w / 2, 5), (engine::Color{0, 1, 0, 1})) << "not shown before it has loaded";

    Advance(300);
    EXPECT_EQ(l->events(), (std::vector<std::string>{"OnAdLoaded", "OnAdExposured"}));
    EXPECT_EQ(overlays[0]->visibleBanners(), 1);
    frame = render.CaptureFrame();
    // The cast cuts 43.2 down to 43.
    const int bannerHeight = int(60 * 270 / 375.f); // 43 pixels
    // Tolerates small colour differences, and anything that is not the camera's background counts
    // as banner.
    auto isGreen = [](engine::Color c) { return c.g > 0.9f && c.r < 0.1f; };
    EXPECT_FALSE(isGreen(frame->GetPixel(w / 2, 3)));
    // The banner is 375 * 0.72 = 270 pixels wide, from x = 105 to 375 in a frame of 480. This
    // sample at x = 110 lies just inside the left edge, and (5, 5) below lies outside it.
    EXPECT_FALSE(isGreen(frame->GetPixel(w / 2 - 130, bannerHeight / 2)));
    // Rows count from the bottom, so y = 47 is just above the top edge of the banner.
    EXPECT_TRUE(isGreen(frame->GetPixel(w / 2, bannerHeight + 4))) << "the banner is 60 dp high";
    EXPECT_TRUE(isGreen(frame->GetPixel(5, 5))) << "and 375 dp wide, centred";
    EXPECT_TRUE(isGreen(frame->GetPixel(w / 2, h / 2)));

    // Closing must both tell the listener and take the banner out of the next captured frame.
    banner.Call("close");
    Advance(0);
    EXPECT_EQ(l->events().back(), "OnAdClosed");
    frame = render.CaptureFrame();
    EXPECT_TRUE(isGreen(frame->GetPixel(w / 2, 3)));
}

} // namespace
