#pragma once
// Stand-in for the Tencent ad network's client plugin and its Android side. Classes by Java
// name (constants below):
//
//   GDTAdNetwork            static init(appId)
//   RewardVideoAd(posId)    setListener(l), setVideoMuted(bool), loadAD(), showAD()
//   UnifiedInterstitialAd(posId)
//                           setListener, setVideoMuted, loadAD / loadFullScreenAD,
//                           show / showFullScreenAD
//   ADSize(width, height)
//   UnifiedBannerAd(posId, size)
//                           setListener, loadAndShow(), close(), getAndroidView()
//   UnionAdViewManager      static getInstance(); showAdView(activity, view, wrapContent)
//   AdError                 getErrorCode(), getErrorMsg()   (handed to OnError)
//   RewardData              getTransId()                    (handed to OnRewarded)
//
// Every listener callback (methods named as the listener operations: "OnAdLoaded",
// "OnError", ...) runs on the plugin's own thread. A load answers after "ad.loadDelayMs"
// (default 800) with OnAdLoaded, or with OnError when "ad.fail" is on (per kind:
// "ad.fail.rewardVideo", "ad.fail.inter", "ad.fail.banner"; code "ad.failCode", message
// "ad.failMessage"). A shown full-screen ad stays "ad.showMs" (default 3000) on screen, then
// closes; "ad.click" makes the player click it, "ad.skip" makes them close a rewarded video
// early (no OnVideoCompleted, no OnRewarded). Loads before init fail with code 5001.
//
// A banner becomes visible once it has loaded and its view has been placed through
// UnionAdViewManager; AdViewOverlay draws visible banners and the full-screen ad on screen.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/JavaRegistry.h"
#include "engine/platform/SimServiceThread.h"

namespace engine {

class AdPluginSim {
public:
    static constexpr const char* kNetworkClass = "com.qq.e.union.plugin.GDTAdNetwork";
    static constexpr const char* kRewardVideoClass = "com.qq.e.union.plugin.RewardVideoAd";
    static constexpr const char* kInterstitialClass = "com.qq.e.union.plugin.UnifiedInterstitialAd";
    static constexpr const char* kAdSizeClass = "com.qq.e.union.plugin.ADSize";
    static constexpr const char* kBannerClass = "com.qq.e.union.plugin.UnifiedBannerAd";
    static constexpr const char* kBannerViewClass = "com.qq.e.union.plugin.BannerView";
    static constexpr const char* kErrorClass = "com.qq.e.union.plugin.AdError";
    static constexpr const char* kRewardDataClass = "com.qq.e.union.plugin.RewardData";
    static constexpr const char* kViewManagerClass = "com.qq.e.union.demo.UnionAdViewManager";
    static constexpr const char* kRewardVideoListener = "com.qq.e.union.plugin.RewardVideoAdListener";
    static constexpr const char* kInterstitialListener =
        "com.qq.e.union.plugin.UnifiedInterstitialADListener";
    static constexpr const char* kBannerListener = "com.qq.e.union.plugin.UnifiedBannerADListener";

    static constexpr int kErrorNotInitialised = 5001;
    static constexpr int kErrorNotLoaded = 5002;
    static constexpr int kErrorWrongShow = 5003;
    static constexpr int kErrorNoFill = 5004;

    static std::map<std::string, JavaClassDef> Classes();
    /// Registers Classes() with the JavaRegistry (again after a JavaRegistry::Reset).
    static void Register();

    /// A banner view placed by the ad-view manager.
    struct PlacedView {
        int bannerId = 0;
        std::string posId;
        int width = 0, height = 0; // the banner's size in the plugin's units (dp)
        bool wrapContent = false;
        bool visible = false; // loaded, placed and not closed
    };
    /// The full-screen ad on screen.
    struct ScreenAd {
        int adId = 0;
        std::string kind; // "RewardVideoAd", "UnifiedInterstitialAd"
        std::string posId;
        bool fullScreenVideo = false;
    };

    /// The app id of the last init; empty before.
    static std::string appId();
    static int initCount();
    /// "<Class>#<id> <method>[ <arg>]" for each call the game made on an ad object, in order
    /// (e.g. "UnifiedInterstitialAd#2 setVideoMuted true").
    static std::vector<std::string> calls();
    /// "<Class>#<id> <listener operation>" for each callback delivered, in order.
    static std::vector<std::string> events();
    static std::vector<PlacedView> placedViews();
    static std::optional<ScreenAd> screenAd();

    /// The plugin's thread (tests: manual clock, Flush, RunAll).
    static SimServiceThread& Thread();
    /// Back to a fresh plugin: waiting callbacks dropped, records and views forgotten.
    static void Reset();
};

} // namespace engine
