#pragma once
// The wrapper of Tencent's ad network (GDT) on Android: rewarded video, unified interstitial
// (pop-up or full-screen video) and unified banner, through the network's client plugin.
// It takes its ids from SDKData when started and logs every plugin event under the tag
// "GDT_Engine". While it exists it answers the mediation manager's rotation for EADType::Gad.
//
// Threads: the game calls it on the main thread; the plugin calls the listeners on a thread
// of its own. The two "loaded" flags are atomic and belong to one ad object each (a late
// answer of a dropped ad cannot make the wrapper ready), and the reward callback is handed to
// the main thread before it runs.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/platform/JavaObject.h"
#include "engine/platform/JavaProxy.h"
#include "foundation/Singleton.h"
#include "services/IAdNetwork.h"

class GdtSDK : public engine::Singleton<GdtSDK>, public IAdNetwork {
public:
    // The plugin's classes and listener interfaces.
    static constexpr const char* kNetworkClass = "com.qq.e.union.plugin.GDTAdNetwork";
    static constexpr const char* kRewardVideoClass = "com.qq.e.union.plugin.RewardVideoAd";
    static constexpr const char* kInterstitialClass = "com.qq.e.union.plugin.UnifiedInterstitialAd";
    static constexpr const char* kAdSizeClass = "com.qq.e.union.plugin.ADSize";
    static constexpr const char* kBannerClass = "com.qq.e.union.plugin.UnifiedBannerAd";
    static constexpr const char* kViewManagerClass = "com.qq.e.union.demo.UnionAdViewManager";
    static constexpr const char* kRewardVideoListener = "com.qq.e.union.plugin.RewardVideoAdListener";
    static constexpr const char* kInterstitialListener =
        "com.qq.e.union.plugin.UnifiedInterstitialADListener";
    static constexpr const char* kBannerListener = "com.qq.e.union.plugin.UnifiedBannerADListener";
    static constexpr int kBannerWidth = 375, kBannerHeight = 60;

    /// Running it grants the reward.
    using RewardVideoCallBack = std::function<void()>;

    /// "Loaded and not shown" for the current ad object of one kind. Each ad object gets a
    /// serial; only its own listener can mark it loaded. Any thread.
    class AdLoadedFlag {
    public:
        /// A new ad object: not loaded; returns its serial.
        uint64_t Begin();
        /// The ad with this serial has loaded; false (nothing changes) when it is no longer
        /// the current one.
        bool MarkLoaded(uint64_t serial);
        /// Not loaded, and no earlier ad can mark it loaded again (a shown ad stays shown).
        void Clear();
        bool Get() const { return m_state.load() & 1; }
        operator bool() const { return Get(); }

    private:
        std::atomic<uint64_t> m_state{0}; // serial << 1 | loaded
        std::atomic<uint64_t> m_nextSerial{1};
    };

    class RewardVideoListener : public engine::JavaProxy {
    public:
        explicit RewardVideoListener(uint64_t serial);
        void OnAdLoaded();
        void OnVideoCached();
        void OnAdShown();
        void OnAdExposured();
        /// Hands the reward callback to the main thread (it runs there when set), then logs.
        void OnRewarded(const std::map<std::string, std::string>& rewardData);
        void OnAdClicked();
        void OnVideoCompleted();
        void OnAdClosed();
        void OnError(const engine::JavaObject& error);
        engine::JavaValue Invoke(const std::string& method,
                                 const std::vector<engine::JavaValue>& args) override;

    private:
        uint64_t m_serial;
    };

    class InterstitialListener : public engine::JavaProxy {
    public:
        explicit InterstitialListener(uint64_t serial);
        void OnAdLoaded();
        /// Logs "Inter OnError:" and the error's message.
        void OnError(const engine::JavaObject& error);
        void OnAdShown();
        void OnAdExposured();
        void OnAdClicked();
        void OnAdLeaveApp();
        void OnAdClosed();
        void OnAdRenderSuccess();
        void OnAdRenderFail();
        void OnVideoCached();
        void OnVideoInit();
        void OnVideoLoading();
        void OnVideoStarted();
        void OnVideoPaused();
        void OnVideoCompleted();
        void OnVideoError();
        void OnVideoDetailPageShown();
        void OnVideoDetailPageClosed();
        engine::JavaValue Invoke(const std::string& method,
                                 const std::vector<engine::JavaValue>& args) override;

    private:
        uint64_t m_serial;
    };

    class BannerListener : public engine::JavaProxy {
    public:
        BannerListener();
        void OnAdLoaded();
        void OnError(const engine::JavaObject& error);
        void OnAdExposured();
        void OnAdClicked();
        void OnAdLeaveApp();
        void OnAdClosed();
        void OnDetailPageShown();
        void OnDetailPageClosed();
        engine::JavaValue Invoke(const std::string& method,
                                 const std::vector<engine::JavaValue>& args) override;
    };

    std::string appid;
    std::string bannerPosId;
    std::string intersititialPosId;
    std::string rewardVideoPosId;
    std::string nativeExpressPosId; // read at start, not used
    bool videoInter = false;        // the interstitial is the full-screen video kind

    static constexpr const char* TagForLog = "GDT_Engine";

private:
    engine::JavaObject interAd;
    engine::JavaObject rewardVideoAd;
    engine::JavaObject banner;

public:
    static AdLoadedFlag isInterAdLoaded;
    static AdLoadedFlag isRewardVideoLoaded;
    /// Main thread only.
    static RewardVideoCallBack rewardVideoCallBack;

    /// Answers the rotation for EADType::Gad while it exists.
    void Awake() override;
    void OnDestroy() override;
    /// InitID(), then InitSDK().
    void Start() override;

    /// The ids from SDKManager's SDKData (kept as they are when the asset is missing).
    void InitID();
    /// Initialises the network with `appid`.
    void InitSDK();
    /// An interstitial has loaded and has not been shown; logs its answer.
    bool IsInterAdReady() const;
    /// Loads a new interstitial unless one is ready.
    void LoadInterAd(bool videoMuted);
    /// Shows the ready interstitial, or starts loading one (shown by a later call).
    void ShowInterAd() override;
    bool IsRewardVideoReady() const;
    /// Loads a new rewarded video; a loaded one that was waiting is dropped.
    void LoadReardVideoAd(bool videoMuted);
    /// Shows the ready rewarded video; `callback` runs on the main thread when the plugin
    /// grants the reward. Not ready: nothing happens and `callback` is dropped.
    void ShowRewardVideoAd(RewardVideoCallBack callback);
    /// A new 375 x 60 banner, placed on screen by the plugin's ad-view manager.
    void LoadAndShowBanner();
    /// Asks the plugin to close the current banner (the reference stays).
    void CloseBannerAdView();

    // IAdNetwork
    bool IsRewardVideoLoaded() const override { return IsRewardVideoReady(); }
    void ShowRewardVideo(RewardCallback onReward) override { ShowRewardVideoAd(std::move(onReward)); }
    bool IsInterAdLoaded() const override { return IsInterAdReady(); }

    /// The flags and the callback back to their state at the start of a run (tests).
    static void ResetSharedState();

    const engine::JavaObject& currentInterAd() const { return interAd; }
    const engine::JavaObject& currentRewardVideoAd() const { return rewardVideoAd; }
    const engine::JavaObject& currentBanner() const { return banner; }

    static void Reflect(engine::TypeBuilder<GdtSDK>& t);

private:
    bool interLoadedFlag() const { return isInterAdLoaded; }
    bool rewardLoadedFlag() const { return isRewardVideoLoaded; }
};
