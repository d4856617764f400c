/*
 * Drives Tencent's GDT ad plugin through Java objects and answers for EADType::Gad in AdNetworks
 * from Awake to OnDestroy. Start reads the ids and initialises the plugin; after that each load
 * makes a new ad object with its own listener. The plugin calls listeners by method name, and a
 * table leads each name to a C++ method, which in most cases only logs. The loaded flags and the
 * reward callback are static, shared by wrapper and listeners; a serial ties each flag to its
 * newest load, so a late report from a replaced ad cannot set it.
 */
#include "services/GdtSDK.h"

#include <memory>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Reflection.h"
#include "engine/platform/AndroidSim.h"
#include "engine/platform/JavaClass.h"
#include "services/AdNetworks.h"
#include "services/SDKData.h"
#include "services/SDKManager.h"

namespace {

using engine::JavaObject;
using engine::JavaValue;

void Tagged(const std::string& text) {
    engine::Log::Info(GdtSDK::TagForLog, text);
}

// Gives an empty object when the plugin passed no argument, so args[0] is never read from an empty
// list.
JavaObject ArgObject(const std::vector<JavaValue>& args) {
    return args.empty() ? JavaObject() : JavaObject::From(args[0]);
}

/// Listener operations by the name the plugin calls them with.
template <class L> using Dispatch = std::map<std::string, void (*)(L&, const std::vector<JavaValue>&)>;

// Looks the method up in the listener's table and answers an empty value; a name not listed goes
// to the base proxy. The qualified call is needed: a plain listener.Invoke would enter the
// listener's override, which calls Route again, without end.
template <class L>
JavaValue Route(L& listener, const Dispatch<L>& table, const std::string& method,
                const std::vector<JavaValue>& args) {
    if (auto it = table.find(method); it != table.end()) {
        it->second(listener, args);
        return {};
    }
    return listener.engine::JavaProxy::Invoke(method, args);
}

// Makes a table entry in which the name the plugin sends and the C++ method are the same word, so
// renaming a method also changes the call it answers. Any arguments are dropped.
#define SD_NOARG(L, Op)                                                                                      \
    {                                                                                                        \
#Op, [](L & l, const std::vector <JavaValue>&) { l.Op(); }                                           \
    }
// The same for operations that take an error, which is the first argument as an object.
#define SD_ERRARG(L, Op)                                                                                     \
    {                                                                                                        \
#Op, [](L & l, const std::vector <JavaValue>& a) { l.Op(ArgObject(a)); }                             \
    }

} // namespace

// --- the "loaded" flag ---------------------------------------------------------------------

GdtSDK::AdLoadedFlag GdtSDK::isInterAdLoaded;
GdtSDK::AdLoadedFlag GdtSDK::isRewardVideoLoaded;
GdtSDK::RewardVideoCallBack GdtSDK::rewardVideoCallBack;

// Starts a new load: the state holds the serial shifted left by one, with bit 0 as the loaded
// mark. Serial 3 is stored as 6, not loaded. This one store both drops the old mark and makes
// earlier serials stale.
uint64_t GdtSDK::AdLoadedFlag::Begin() {
    uint64_t serial = m_nextSerial.fetch_add(1);
    m_state.store(serial << 1);
    return serial;
}

// Sets the mark only while the state still belongs to this serial. For serial 3, 6 becomes 7 and
// the answer is true; a repeated report finds 7 and is true too; once load 4 has begun the state
// is 8, nothing changes and the answer is false. A failed exchange writes the value it found into
// expected, which the second test reads.
bool GdtSDK::AdLoadedFlag::MarkLoaded(uint64_t serial) {
    uint64_t expected = serial << 1;
    return m_state.compare_exchange_strong(expected, expected | 1) || expected == ((serial << 1) | 1);
}

// Serial 0 is never handed out: a cleared flag belongs to no ad, so nothing marks it again.
void GdtSDK::AdLoadedFlag::Clear() {
    m_state.store(0);
}

// --- rewarded-video listener --------------------------------------------------------------

GdtSDK::RewardVideoListener::RewardVideoListener(uint64_t serial)
    : engine::JavaProxy(kRewardVideoListener)
    , m_serial(serial) {}

// The answer of MarkLoaded is not used: a report from a replaced ad is still logged but leaves the
// flag alone.
void GdtSDK::RewardVideoListener::OnAdLoaded() {
    isRewardVideoLoaded.MarkLoaded(m_serial);
    Tagged("RewardVideo OnAdLoaded");
}
void GdtSDK::RewardVideoListener::OnVideoCached() {
    Tagged("RewardVideo OnVideoCached");
}
void GdtSDK::RewardVideoListener::OnAdShown() {
    Tagged("RewardVideo OnAdShown");
}
void GdtSDK::RewardVideoListener::OnAdExposured() {
    Tagged("RewardVideo OnAdExposured");
}

// The reward's data is not passed on; the callback learns only that a reward came.
void GdtSDK::RewardVideoListener::OnRewarded(const std::map<std::string, std::string>&) {
    // The callback is game code: it runs on the main thread, with the callback stored there
    // when the task runs (a later show may have cleared it).
    engine::MainThread::Post([] {
        // A copy is called, so the callback may itself start another show, which clears the stored
        // one, while it is still running.
        RewardVideoCallBack callback = rewardVideoCallBack;
        if (callback) callback();
    });
    Tagged("RewardVideo OnRewarded");
}

void GdtSDK::RewardVideoListener::OnAdClicked() {
    Tagged("RewardVideo OnAdClicked");
}
void GdtSDK::RewardVideoListener::OnVideoCompleted() {
    Tagged("RewardVideo OnVideoCompleted");
}
void GdtSDK::RewardVideoListener::OnAdClosed() {
    Tagged("RewardVideo OnAdClosed");
}
// The flag needs no change when a load fails: Begin left it clear, so the video simply stays not
// ready.
void GdtSDK::RewardVideoListener::OnError(const JavaObject&) {
    Tagged("RewardVideo OnError");
}

JavaValue GdtSDK::RewardVideoListener::Invoke(const std::string& method, const std::vector<JavaValue>& args) {
    using L = RewardVideoListener;
    // Built once, on the first call, and shared by all listeners of this type: the entries capture
    // nothing and get the listener as an argument.
    static const Dispatch<L> table = {
        SD_NOARG(L, OnAdLoaded),
        SD_NOARG(L, OnVideoCached),
        SD_NOARG(L, OnAdShown),
        SD_NOARG(L, OnAdExposured),
        {"OnRewarded",
         [](L& l, const std::vector<JavaValue>& a) {
             // The id is read only when a reward object came; without one OnRewarded gets an empty
             // map and still posts the callback.
             std::map<std::string, std::string> data;
             if (JavaObject reward = ArgObject(a); !reward.IsNull())
                 data["transId"] = reward.CallAs<std::string>("getTransId");
             l.OnRewarded(data);
         }},
        SD_NOARG(L, OnAdClicked),
        SD_NOARG(L, OnVideoCompleted),
        SD_NOARG(L, OnAdClosed),
        SD_ERRARG(L, OnError),
    };
    return Route(*this, table, method, args);
}

// --- interstitial listener ----------------------------------------------------------------

GdtSDK::InterstitialListener::InterstitialListener(uint64_t serial)
    : engine::JavaProxy(kInterstitialListener)
    , m_serial(serial) {}

// From here IsInterAdReady can answer true, unless a newer load has begun.
void GdtSDK::InterstitialListener::OnAdLoaded() {
    isInterAdLoaded.MarkLoaded(m_serial);
    Tagged("Inter OnAdLoaded");
}
void GdtSDK::InterstitialListener::OnError(const JavaObject& error) {
    // Of the three error handlers only this one reads the message from the error object.
    Tagged("Inter OnError:" + error.CallAs<std::string>("getErrorMsg"));
}
void GdtSDK::InterstitialListener::OnAdShown() {
    Tagged("Inter OnAdShown");
}
void GdtSDK::InterstitialListener::OnAdExposured() {
    Tagged("Inter OnAdExposured");
}
void GdtSDK::InterstitialListener::OnAdClicked() {
    Tagged("Inter OnAdClicked");
}
void GdtSDK::InterstitialListener::OnAdLeaveApp() {
    Tagged("Inter OnAdLeaveApp");
}
// Closing loads nothing new; the next ad has to be asked for through LoadInterAd or ShowInterAd.
void GdtSDK::InterstitialListener::OnAdClosed() {
    Tagged("Inter OnAdClosed");
}
void GdtSDK::InterstitialListener::OnAdRenderSuccess() {
    Tagged("Inter OnAdRenderSuccess");
}
void GdtSDK::InterstitialListener::OnAdRenderFail() {
    Tagged("Inter OnAdRenderFail");
}
void GdtSDK::InterstitialListener::OnVideoCached() {
    Tagged("OnVideoCached");
}
void GdtSDK::InterstitialListener::OnVideoInit() {
    Tagged("Inter OnVideoInit");
}
void GdtSDK::InterstitialListener::OnVideoLoading() {
    Tagged("Inter OnVideoLoading");
}
void GdtSDK::InterstitialListener::OnVideoStarted() {
    Tagged("Inter OnVideoStarted");
}
void GdtSDK::InterstitialListener::OnVideoPaused() {
    Tagged("Inter OnVideoPaused");
}
void GdtSDK::InterstitialListener::OnVideoCompleted() {
    Tagged("Inter OnVideoCompleted");
}
void GdtSDK::InterstitialListener::OnVideoError() {
    Tagged("Inter OnVideoError");
}
void GdtSDK::InterstitialListener::OnVideoDetailPageShown() {
    Tagged("Inter OnVideoDetailPageShown");
}
void GdtSDK::InterstitialListener::OnVideoDetailPageClosed() {
    Tagged("Inter OnVideoDetailPageClosed");
}

JavaValue GdtSDK::InterstitialListener::Invoke(const std::string& method,
                                               const std::vector<JavaValue>& args) {
    using L = InterstitialListener;
    // An operation left out of this table would go to the base proxy and never reach its method
    // above.
    static const Dispatch<L> table = {
        SD_NOARG(L, OnAdLoaded),
        SD_ERRARG(L, OnError),
        SD_NOARG(L, OnAdShown),
        SD_NOARG(L, OnAdExposured),
        SD_NOARG(L, OnAdClicked),
        SD_NOARG(L, OnAdLeaveApp),
        SD_NOARG(L, OnAdClosed),
        SD_NOARG(L, OnAdRenderSuccess),
        SD_NOARG(L, OnAdRenderFail),
        SD_NOARG(L, OnVideoCached),
        SD_NOARG(L, OnVideoInit),
        SD_NOARG(L, OnVideoLoading),
        SD_NOARG(L, OnVideoStarted),
        SD_NOARG(L, OnVideoPaused),
        SD_NOARG(L, OnVideoCompleted),
        SD_NOARG(L, OnVideoError),
        SD_NOARG(L, OnVideoDetailPageShown),
        SD_NOARG(L, OnVideoDetailPageClosed),
    };
    return Route(*this, table, method, args);
}

// --- banner listener ----------------------------------------------------------------------

GdtSDK::BannerListener::BannerListener()
    : engine::JavaProxy(kBannerListener) {}

// A banner is loaded and shown in one step, so there is no flag to set and its listener carries no
// serial.
void GdtSDK::BannerListener::OnAdLoaded() {
    Tagged("Banner OnAdLoaded");
}
void GdtSDK::BannerListener::OnError(const JavaObject&) {
    Tagged("Banner OnError");
}
void GdtSDK::BannerListener::OnAdExposured() {
    Tagged("Banner OnAdExposured");
}
void GdtSDK::BannerListener::OnAdClicked() {
    Tagged("Banner OnAdClicked");
}
void GdtSDK::BannerListener::OnAdLeaveApp() {
    Tagged("Banner OnAdLeaveApp");
}
void GdtSDK::BannerListener::OnAdClosed() {
    Tagged("Banner OnAdClosed");
}
void GdtSDK::BannerListener::OnDetailPageShown() {
    Tagged("Banner OnDetailPageShown");
}
void GdtSDK::BannerListener::OnDetailPageClosed() {
    Tagged("Banner OnDetailPageClosed");
}

JavaValue GdtSDK::BannerListener::Invoke(const std::string& method, const std::vector<JavaValue>& args) {
    using L = BannerListener;
    static const Dispatch<L> table = {
        SD_NOARG(L, OnAdLoaded),        SD_ERRARG(L, OnError),           SD_NOARG(L, OnAdExposured),
        SD_NOARG(L, OnAdClicked),       SD_NOARG(L, OnAdLeaveApp),       SD_NOARG(L, OnAdClosed),
        SD_NOARG(L, OnDetailPageShown), SD_NOARG(L, OnDetailPageClosed),
    };
    return Route(*this, table, method, args);
}

#undef SD_NOARG
#undef SD_ERRARG

// --- the wrapper --------------------------------------------------------------------------

void GdtSDK::Awake() {
    // Callers can find the wrapper from here on, even before Start has read the ids.
    AdNetworks::Set(EADType::Gad, this);
}

void GdtSDK::OnDestroy() {
    // The registry holds a bare pointer, which would dangle if the wrapper went without this.
    AdNetworks::Remove(EADType::Gad, this);
}

// The order matters: InitSDK passes on the appid that InitID has just read.
void GdtSDK::Start() {
    InitID();
    InitSDK();
}

void GdtSDK::InitID() {
    const SDKData* data = SDKManager::Instance()->SdkData();
    if (!data) return; // reported by SdkData; the ids stay as they are
    appid = data->gadAPPID;
    intersititialPosId = data->gadInterteristalPosIDV2;
    rewardVideoPosId = data->gadRewardVideoPosID;
    bannerPosId = data->gadBannerPosIDV2;
    nativeExpressPosId = data->gadNativeExpressPosId;
    // Picks the plugin calls for both loading and showing, so it must not change between the two:
    // an ad loaded with loadFullScreenAD is shown with showFullScreenAD.
    videoInter = data->videoGadInterAds;
}

// Uses appid as it stands: without SDKData the plugin gets the value the field already had.
void GdtSDK::InitSDK() {
    engine::JavaClass(kNetworkClass).CallStatic("init", {appid});
}

// Both conditions are needed: the flag is static and can outlive a wrapper, so a new one may find
// it set while holding no ad. Each call also writes a log line.
bool GdtSDK::IsInterAdReady() const {
    const bool ready = !interAd.IsNull() && isInterAdLoaded;
    Tagged(ready ? "InterAd Is Ready" : "InterAd Is Not Ready");
    return ready;
}

// Keeps an ad that is loaded and waiting. A load still under way does not count as ready, so a
// second call replaces it, and the first ad's report is then ignored by its serial.
void GdtSDK::LoadInterAd(bool videoMuted) {
    if (IsInterAdReady()) return;
    Tagged("Call LoadInterAd");
    // Must come before the load starts: begun later, it would wipe out a report that had already
    // arrived.
    const uint64_t serial = isInterAdLoaded.Begin(); // clears the flag
    interAd = JavaObject(kInterstitialClass, {intersititialPosId});
    // Set before the load call, so that an early report has a listener to reach.
    interAd.Call("setListener", {std::make_shared<InterstitialListener>(serial)});
    interAd.Call("setVideoMuted", {videoMuted});
    interAd.Call(videoInter ? "loadFullScreenAD" : "loadAD");
}

// Shows a ready ad once: clearing the flag makes the next call load a new one. When none is ready
// it only starts an unmuted load; that ad is not shown on arrival, so the caller has to ask again.
void GdtSDK::ShowInterAd() {
    if (IsInterAdReady()) {
        interAd.Call(videoInter ? "showFullScreenAD" : "show");
        isInterAdLoaded.Clear();
        Tagged("Call ShowInterAd");
        return;
    }
    LoadInterAd(false);
    engine::Log::Info("广告没有准备好，重新加载呢----------");
}

bool GdtSDK::IsRewardVideoReady() const {
    return !rewardVideoAd.IsNull() && isRewardVideoLoaded;
}

// Unlike LoadInterAd, this does not look for a ready ad first; a caller who wants to keep one
// should test IsRewardVideoReady before calling.
void GdtSDK::LoadReardVideoAd(bool videoMuted) {
    const uint64_t serial = isRewardVideoLoaded.Begin(); // clears the flag, dropping a waiting video
    rewardVideoAd = JavaObject(kRewardVideoClass, {rewardVideoPosId});
    rewardVideoAd.Call("setListener", {std::make_shared<RewardVideoListener>(serial)});
    rewardVideoAd.Call("setVideoMuted", {videoMuted});
    rewardVideoAd.Call("loadAD");
}

// The previous callback is dropped first, whatever follows. When no video is ready the new one is
// not stored or called, and no load is started.
void GdtSDK::ShowRewardVideoAd(RewardVideoCallBack callback) {
    rewardVideoCallBack = nullptr;
    if (!IsRewardVideoReady()) return;
    // Stored before showAD, so that a reward reported soon after finds it.
    rewardVideoCallBack = std::move(callback);
    rewardVideoAd.Call("showAD");
    isRewardVideoLoaded.Clear();
}

// Makes a banner of the fixed size, starts its load, then hands its Android view and the current
// activity to the view manager, which puts it on screen.
void GdtSDK::LoadAndShowBanner() {
    JavaObject size(kAdSizeClass, {kBannerWidth, kBannerHeight});
    banner = JavaObject(kBannerClass, {bannerPosId, size.Share()});
    banner.Call("setListener", {std::make_shared<BannerListener>()});
    banner.Call("loadAndShow");
    JavaObject view = banner.CallObject("getAndroidView");
    JavaObject activity =
        JavaObject::From(engine::JavaClass(engine::AndroidSim::kPlayerClass).GetStatic("currentActivity"));
    JavaObject manager = JavaObject::From(engine::JavaClass(kViewManagerClass).CallStatic("getInstance"));
    manager.Call("showAdView", {activity.Share(), view.Share(), true});
}

void GdtSDK::CloseBannerAdView() {
    // Before the first LoadAndShowBanner there is no object to close.
    if (!banner.IsNull()) banner.Call("close");
}

// Clears the statics, which would otherwise carry a ready flag or a callback over to the next
// wrapper. Serials are not restarted, so a report from an ad begun earlier still matches nothing.
void GdtSDK::ResetSharedState() {
    isInterAdLoaded.Clear();
    isRewardVideoLoaded.Clear();
    rewardVideoCallBack = nullptr;
}

void GdtSDK::Reflect(engine::TypeBuilder<GdtSDK>& t) {
    Singleton<GdtSDK>::Reflect(t);
    t.Field("appid", &GdtSDK::appid);
    t.Field("bannerPosId", &GdtSDK::bannerPosId);
    t.Field("intersititialPosId", &GdtSDK::intersititialPosId);
    t.Field("rewardVideoPosId", &GdtSDK::rewardVideoPosId);
    t.Field("nativeExpressPosId", &GdtSDK::nativeExpressPosId);
    t.Field("videoInter", &GdtSDK::videoInter);
    // The flags are static objects holding a serial as well as the mark, so they are exposed
    // through getters and not as fields.
    t.Getter("isInterAdLoaded", &GdtSDK::interLoadedFlag);
    t.Getter("isRewardVideoLoaded", &GdtSDK::rewardLoadedFlag);
    t.Op("InitID", &GdtSDK::InitID);
    t.Op("InitSDK", &GdtSDK::InitSDK);
    t.Op("IsInterAdReady", &GdtSDK::IsInterAdReady);
    t.Op("LoadInterAd", &GdtSDK::LoadInterAd);
    t.Op("ShowInterAd", &GdtSDK::ShowInterAd);
    t.Op("IsRewardVideoReady", &GdtSDK::IsRewardVideoReady);
    // ShowRewardVideoAd, which takes a callback, is not registered among these operations.
    t.Op("LoadReardVideoAd", &GdtSDK::LoadReardVideoAd);
    t.Op("LoadAndShowBanner", &GdtSDK::LoadAndShowBanner);
    t.Op("CloseBannerAdView", &GdtSDK::CloseBannerAdView);
}
