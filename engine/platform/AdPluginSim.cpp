/*
 * Plays the Java side of an ad plugin inside the process, so that loads, shows and listener
 * callbacks happen without a real ad network. An ad's Java object carries an int id, and the
 * matching AdRec in the one shared Sim holds its state, which runs from Idle through Loading and
 * Loaded to Shown. Loads, shows and closes are logged on the caller's thread and then posted to
 * the service thread, which finds the ad again by id and reports through its listener. Sim's mutex
 * guards the shared state and is released before a listener runs. The network's init must have run
 * by the time a load answers, or that load ends in OnError.
 */
#include "engine/platform/AdPluginSim.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/AdViewOverlay.h"
#include "engine/platform/AndroidSim.h"
#include "engine/platform/JavaObject.h"
#include "engine/platform/JavaProxy.h"

namespace engine {
namespace {

using Millis = SimServiceThread::Millis;

// A full-screen or rewarded ad stays Shown after it closes, so showing it again needs a new load
// first.
enum class AdState { Idle, Loading, Loaded, Shown };

struct AdRec {
    std::string kind; // class name without the package
    std::string posId;
    std::shared_ptr<JavaProxy> listener;
    AdState state = AdState::Idle;
    // Compared at show time: an ad loaded one way cannot be shown the other way.
    bool fullScreen = false; // loaded with loadFullScreenAD
    // Banners
    int width = 0, height = 0;
    // Used by banners only. Once closed is set it stays set, so a later loadAndShow still reports
    // OnAdLoaded but the banner is no longer exposed.
    bool placed = false, wrapContent = false, closed = false;
};

struct Sim {
    std::mutex mutex;
    std::string appId;
    int initCount = 0;
    int nextId = 1;
    // Records stay here until Reset, even for closed ads, so a task that runs late still finds its
    // ad.
    std::map<int, AdRec> ads;
    std::vector<std::string> calls, events;
    // A single slot for what covers the screen; empty when no such ad is showing.
    std::optional<AdPluginSim::ScreenAd> screenAd;
    JavaObject viewManager;
    // Last member: the thread ends before the state it uses goes.
    SimServiceThread thread{"gdt-plugin"};
};

// Built on first use and never replaced, so references to it and to its thread stay valid until
// the program exits.
Sim& TheSim() {
    static Sim sim;
    return sim;
}

// A null reference becomes an empty JavaValue, because there is nothing to share.
JavaValue Obj(const JavaObject& o) {
    return o.IsNull() ? JavaValue{} : JavaValue(o.Share());
}

// Cuts at the last dot: "a.b.Banner" gives "Banner", and a name without a dot is returned whole.
std::string ShortName(const std::string& className) {
    size_t dot = className.rfind('.');
    return dot == std::string::npos ? className : className.substr(dot + 1);
}

// Works only on objects whose constructor went through NewAd, which sets the "id" field.
int IdOf(const JavaObject& self) {
    return JavaValueAs<int>(self.GetField("id"), "ad.id");
}

// Tests the exact stored type without converting. Anything but a bool, int or string is shown by
// its type name only.
std::string ArgText(const JavaValue& v) {
    if (auto* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
    if (auto* i = std::get_if<int>(&v)) return std::to_string(*i);
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    return JavaTypeName(v);
}

// Writes one line per call, such as "RewardVideoAd#2 setVideoMuted true" for the ad with id 2. The
// line is built before the mutex is taken, since only the push touches shared state.
void RecordCall(const JavaObject& self, const std::string& method, const JavaArgs& args = {}) {
    std::string line = ShortName(self.className()) + "#" + std::to_string(IdOf(self)) + " " + method;
    for (const JavaValue& a : args)
        line += " " + ArgText(a);
    Sim& sim = TheSim();
    std::lock_guard lock(sim.mutex);
    sim.calls.push_back(std::move(line));
}

/// Plugin thread: calls `method` of the ad's listener (nothing when it has none).
void Deliver(int id, const std::string& method, JavaArgs args = {}) {
    Sim& sim = TheSim();
    std::shared_ptr<JavaProxy> listener;
    {
        std::lock_guard lock(sim.mutex);
        auto it = sim.ads.find(id);
        // An id that is no longer known, for example after Reset, drops the event without logging
        // it.
        if (it == sim.ads.end()) return;
        // Logged before the listener is looked at, so the event shows up in events() even for an
        // ad without one.
        sim.events.push_back(it->second.kind + "#" + std::to_string(id) + " " + method);
        listener = it->second.listener;
    }
    // Invoked with the mutex released, because a listener may well call loadAD or showAD in reply,
    // and those lock it again. The local shared_ptr keeps the listener alive even if setListener
    // replaces it meanwhile.
    if (listener) listener->Invoke(method, args);
}

JavaValue Error(int code, const std::string& msg) {
    return Obj(JavaObject(AdPluginSim::kErrorClass, {code, msg}));
}

bool Setting(const std::string& key, bool fallback) {
    return AndroidSim::GetSettingBool(key, fallback);
}
// A negative setting counts as zero, so a task is never posted with a negative delay.
Millis SettingMs(const std::string& key, long long fallback) {
    return Millis(std::max(0LL, AndroidSim::GetSettingInt(key, fallback)));
}

/// Plugin thread: why a load of this kind fails now, or 0 when it succeeds.
int LoadFailure(const char* kindKey) {
    {
        Sim& sim = TheSim();
        std::lock_guard lock(sim.mutex);
        // Checked when the load answers, not when it is requested, so an init made during the
        // delay still counts.
        if (sim.initCount == 0) return AdPluginSim::kErrorNotInitialised;
    }
    // The setting for one kind wins over the general one. With "ad.fail" true and "ad.fail.banner"
    // false, banners load while the other kinds fail.
    return Setting(std::string("ad.fail.") + kindKey, Setting("ad.fail", false)) ? AdPluginSim::kErrorNoFill
                                                                                 : 0;
}

std::string FailureMessage(int code) {
    switch (code) {
    case AdPluginSim::kErrorNotInitialised:
        return "the ad network is not initialised";
    case AdPluginSim::kErrorNotLoaded:
        return "no ad loaded";
    case AdPluginSim::kErrorWrongShow:
        return "the show does not match the load";
    default:
        // Only this text can be configured; it covers kErrorNoFill, the one remaining code passed
        // in.
        return AndroidSim::GetSetting("ad.failMessage", "no ad to show");
    }
}

int NewAd(const JavaObject& self, std::string posId) {
    Sim& sim = TheSim();
    std::lock_guard lock(sim.mutex);
    // Ids start at 1 and are not reused until Reset, so 0 never belongs to an ad.
    int id = sim.nextId++;
    AdRec rec;
    rec.kind = ShortName(self.className());
    rec.posId = std::move(posId);
    sim.ads[id] = std::move(rec);
    self.SetField("id", id);
    return id;
}

// Runs f with the mutex held, and does nothing for an unknown id. The mutex is not recursive, so f
// must not call Deliver, RecordCall or anything else that locks it.
template <class F> void WithAd(int id, F&& f) {
    Sim& sim = TheSim();
    std::lock_guard lock(sim.mutex);
    if (auto it = sim.ads.find(id); it != sim.ads.end()) f(it->second);
}

void SetScreenAd(std::optional<AdPluginSim::ScreenAd> ad) {
    Sim& sim = TheSim();
    std::lock_guard lock(sim.mutex);
    sim.screenAd = std::move(ad);
}

// --- calls shared by the rewarded video and the interstitial ---------------------------

JavaValue SetListener(const JavaObject& self, const JavaArgs& args) {
    RecordCall(self, "setListener");
    // With no argument, or one that is not a proxy, the listener is cleared. Deliver reads it at
    // the moment of each event, so a change also affects loads and shows already under way.
    auto* proxy = args.empty() ? nullptr : std::get_if<std::shared_ptr<JavaProxy>>(&args[0]);
    std::shared_ptr<JavaProxy> listener = proxy ? *proxy : nullptr;
    WithAd(IdOf(self), [&](AdRec& r) { r.listener = listener; });
    return {};
}

// Muting is only logged; it changes nothing in the events that follow.
JavaValue SetVideoMuted(const JavaObject& self, const JavaArgs& args) {
    RecordCall(self, "setVideoMuted", args);
    return {};
}

/// Starts a load that answers after the configured delay; a video ad also reports its video
/// cached.
void Load(const JavaObject& self, const char* kindKey, bool fullScreen, bool video) {
    // The state changes on the caller's thread, before the task is posted, so a show requested
    // during the delay finds Loading and fails with kErrorNotLoaded. An ad that was already loaded
    // is given up in the same way.
    const int id = IdOf(self);
    WithAd(id, [&](AdRec& r) {
        r.state = AdState::Loading;
        r.fullScreen = fullScreen;
    });
    TheSim().thread.Post(
        [id, kindKey, video] {
            if (int code = LoadFailure(kindKey)) {
                // Back to Idle before OnError, so a listener that retries at once sets Loading
                // without having it overwritten here.
                WithAd(id, [](AdRec& r) { r.state = AdState::Idle; });
                Deliver(id, "OnError", {Error(code, FailureMessage(code))});
                return;
            }
            WithAd(id, [](AdRec& r) { r.state = AdState::Loaded; });
            Deliver(id, "OnAdLoaded");
            if (video) Deliver(id, "OnVideoCached");
        },
        SettingMs("ad.loadDelayMs", 800));
}

/// Plugin thread: takes the loaded ad for a show; 0, or the error code when it cannot be shown.
int TakeForShow(int id, bool fullScreen, AdPluginSim::ScreenAd& out) {
    int code = 0;
    WithAd(id, [&](AdRec& r) {
        // Test and change happen under one lock, so of two shows for one load the second gets
        // kErrorNotLoaded. A mismatched show leaves the ad Loaded: after loadFullScreenAD, show
        // fails with kErrorWrongShow, yet showFullScreenAD still works.
        if (r.state != AdState::Loaded)
            code = AdPluginSim::kErrorNotLoaded;
        else if (r.fullScreen != fullScreen)
            code = AdPluginSim::kErrorWrongShow;
        else {
            r.state = AdState::Shown;
            out = {id, r.kind, r.posId, fullScreen};
        }
    });
    return code;
}

// --- rewarded video ---------------------------------------------------------------------

JavaClassDef RewardVideoClass() {
    JavaClassDef c;
    c.constructor = [](const JavaObject& self, const JavaArgs& args) {
        NewAd(self, args.empty() ? std::string() : JavaValueAs<std::string>(args[0], "RewardVideoAd.posId"));
    };
    c.methods["setListener"] = SetListener;
    c.methods["setVideoMuted"] = SetVideoMuted;
    c.methods["loadAD"] = [](const JavaObject& self, const JavaArgs&) -> JavaValue {
        RecordCall(self, "loadAD");
        Load(self, "rewardVideo", false, true);
        return {};
    };
    c.methods["showAD"] = [](const JavaObject& self, const JavaArgs&) -> JavaValue {
        RecordCall(self, "showAD");
        const int id = IdOf(self);
        // Settings are read when showAD is called and travel with the task, so changing them later
        // does not alter a show already requested.
        const bool click = Setting("ad.click", false), skip = Setting("ad.skip", false);
        const Millis showFor = SettingMs("ad.showMs", 3000);
        TheSim().thread.Post([id, click, skip, showFor] {
            AdPluginSim::ScreenAd screen;
            if (int code = TakeForShow(id, false, screen)) {
                Deliver(id, "OnError", {Error(code, FailureMessage(code))});
                return;
            }
            // Set before OnAdShown and cleared before OnAdClosed, so a listener that asks
            // screenAd() gets an answer that fits the event.
            SetScreenAd(screen);
            Deliver(id, "OnAdShown");
            Deliver(id, "OnAdExposured");
            if (click) Deliver(id, "OnAdClicked");
            // The closing half is a second task, so the thread can serve other ads in the
            // meantime. By default it runs 3000 ms after the show and sends OnVideoCompleted,
            // OnAdClosed and OnRewarded; a skipped video sends OnAdClosed alone.
            TheSim().thread.Post(
                [id, skip] {
                    if (!skip) Deliver(id, "OnVideoCompleted");
                    SetScreenAd(std::nullopt);
                    Deliver(id, "OnAdClosed");
                    // The reward is granted once a watched video has been closed.
                    if (!skip)
                        Deliver(
                            id, "OnRewarded",
                            {Obj(JavaObject(AdPluginSim::kRewardDataClass, {"sim-" + std::to_string(id)}))});
                },
                showFor);
        });
        return {};
    };
    return c;
}

// --- unified interstitial ---------------------------------------------------------------

JavaValue ShowInterstitial(const JavaObject& self, bool fullScreen) {
    RecordCall(self, fullScreen ? "showFullScreenAD" : "show");
    const int id = IdOf(self);
    const bool click = Setting("ad.click", false);
    const Millis showFor = SettingMs("ad.showMs", 3000);
    TheSim().thread.Post([id, fullScreen, click, showFor] {
        AdPluginSim::ScreenAd screen;
        if (int code = TakeForShow(id, fullScreen, screen)) {
            Deliver(id, "OnError", {Error(code, FailureMessage(code))});
            return;
        }
        SetScreenAd(screen);
        if (!fullScreen) Deliver(id, "OnAdRenderSuccess");
        Deliver(id, "OnAdShown");
        Deliver(id, "OnAdExposured");
        if (fullScreen) {
            Deliver(id, "OnVideoInit");
            Deliver(id, "OnVideoLoading");
            Deliver(id, "OnVideoStarted");
        }
        if (click) {
            Deliver(id, "OnAdClicked");
            Deliver(id, "OnAdLeaveApp");
        }
        TheSim().thread.Post(
            [id, fullScreen] {
                if (fullScreen) Deliver(id, "OnVideoCompleted");
                SetScreenAd(std::nullopt);
                Deliver(id, "OnAdClosed");
            },
            showFor);
    });
    return {};
}

JavaClassDef InterstitialClass() {
    JavaClassDef c;
    c.constructor = [](const JavaObject& self, const JavaArgs& args) {
        NewAd(self, args.empty() ? std::string()
                                 : JavaValueAs<std::string>(args[0], "UnifiedInterstitialAd.posId"));
    };
    c.methods["setListener"] = SetListener;
    c.methods["setVideoMuted"] = SetVideoMuted;
    c.methods["loadAD"] = [](const JavaObject& self, const JavaArgs&) -> JavaValue {
        RecordCall(self, "loadAD");
        Load(self, "inter", false, false);
        return {};
    };
    c.methods["loadFullScreenAD"] = [](const JavaObject& self, const JavaArgs&) -> JavaValue {
        RecordCall(self, "loadFullScreenAD");
        // Shares the "inter" failure key with loadAD, so one setting fails both. Being a video, it
        // also reports OnVideoCached.
        Load(self, "inter", true, true);
        return {};
    };
    c.methods["show"] = [](const JavaObject& self, const JavaArgs&) { return ShowInterstitial(self, false); };
    c.methods["showFullScreenAD"] = [](const JavaObject& self, const JavaArgs&) {
        return ShowInterstitial(self, true);
    };
    return c;
}

// --- unified banner ---------------------------------------------------------------------

/// Plugin thread: a loaded, placed banner that is not closed becomes visible (and is seen).
void ExposeBannerIfPlaced(int id, bool click) {
    bool exposed = false;
    WithAd(id, [&](AdRec& r) {
        // Loading and placing can finish in either order and both paths call this, so whichever
        // comes last exposes the banner. Moving to Shown keeps a second showAdView from exposing
        // it again.
        exposed = r.state == AdState::Loaded && r.placed && !r.closed;
        if (exposed) r.state = AdState::Shown;
    });
    if (!exposed) return;
    Deliver(id, "OnAdExposured");
    if (click) {
        Deliver(id, "OnAdClicked");
        Deliver(id, "OnAdLeaveApp");
    }
}

JavaClassDef BannerClass() {
    JavaClassDef c;
    c.constructor = [](const JavaObject& self, const JavaArgs& args) {
        int id = NewAd(self, args.empty() ? std::string()
                                          : JavaValueAs<std::string>(args[0], "UnifiedBannerAd.posId"));
        // The size is copied into the record here, so changing the size object later has no effect
        // on the banner.
        JavaObject size = args.size() > 1 ? JavaObject::From(args[1]) : JavaObject();
        WithAd(id, [&](AdRec& r) {
            r.width = JavaValueAs<int>(size.GetField("width"), "ADSize.width");
            r.height = JavaValueAs<int>(size.GetField("height"), "ADSize.height");
        });
    };
    c.methods["setListener"] = SetListener;
    c.methods["loadAndShow"] = [](const JavaObject& self, const JavaArgs&) -> JavaValue {
        RecordCall(self, "loadAndShow");
        const int id = IdOf(self);
        const bool click = Setting("ad.click", false);
        WithAd(id, [](AdRec& r) { r.state = AdState::Loading; });
        TheSim().thread.Post(
            [id, click] {
                if (int code = LoadFailure("banner")) {
                    WithAd(id, [](AdRec& r) { r.state = AdState::Idle; });
                    Deliver(id, "OnError", {Error(code, FailureMessage(code))});
                    return;
                }
                WithAd(id, [](AdRec& r) { r.state = AdState::Loaded; });
                Deliver(id, "OnAdLoaded");
                // Does nothing if showAdView has not placed the banner yet; the task posted there
                // then exposes it.
                ExposeBannerIfPlaced(id, click);
            },
            SettingMs("ad.loadDelayMs", 800));
        return {};
    };
    c.methods["close"] = [](const JavaObject& self, const JavaArgs&) -> JavaValue {
        RecordCall(self, "close");
        const int id = IdOf(self);
        // Posted rather than done at once, so OnAdClosed arrives on the plugin thread like the
        // other events.
        TheSim().thread.Post([id] {
            bool wasOpen = false;
            WithAd(id, [&](AdRec& r) {
                // Only the first close reports OnAdClosed; repeated calls are logged and otherwise
                // ignored.
                wasOpen = !r.closed;
                r.closed = true;
            });
            if (wasOpen) Deliver(id, "OnAdClosed");
        });
        return {};
    };
    c.methods["getAndroidView"] = [](const JavaObject& self, const JavaArgs&) -> JavaValue {
        JavaObject view = JavaObject::From(self.GetField("view"));
        // Created on the first request and kept in the "view" field, so later calls return the
        // same view. The view holds the banner's id, not the banner itself.
        if (view.IsNull()) {
            view = JavaObject(AdPluginSim::kBannerViewClass, {IdOf(self)});
            self.SetField("view", Obj(view));
        }
        return Obj(view);
    };
    return c;
}

JavaClassDef BannerViewClass() {
    JavaClassDef c;
    c.constructor = [](const JavaObject& self, const JavaArgs& args) {
        // Without an argument the id is 0, which matches no ad, so showAdView places nothing for
        // such a view.
        self.SetField("bannerId", args.empty() ? JavaValue(0) : args[0]);
    };
    return c;
}

JavaClassDef ViewManagerClass() {
    JavaClassDef c;
    c.constructor = [](const JavaObject&, const JavaArgs&) {};
    c.staticMethods["getInstance"] = [](const JavaArgs&) -> JavaValue {
        Sim& sim = TheSim();
        std::lock_guard lock(sim.mutex);
        // The manager is constructed with the mutex held, which works because its constructor is
        // empty. Taking the lock in that constructor would deadlock.
        if (sim.viewManager.IsNull()) sim.viewManager = JavaObject(AdPluginSim::kViewManagerClass);
        return Obj(sim.viewManager);
    };
    // showAdView(activity, view, wrapContent)
    c.methods["showAdView"] = [](const JavaObject&, const JavaArgs& args) -> JavaValue {
        JavaObject view = args.size() > 1 ? JavaObject::From(args[1]) : JavaObject();
        const bool wrap = args.size() > 2 && JavaValueAs<bool>(args[2], "showAdView.wrapContent");
        if (view.IsNull()) {
            Log::Engine(LogLevel::Warning, "ads", "showAdView without a view; nothing placed");
            return {};
        }
        const int id = JavaValueAs<int>(view.GetField("bannerId"), "BannerView.bannerId");
        {
            Sim& sim = TheSim();
            std::lock_guard lock(sim.mutex);
            // Written by hand because RecordCall reads an "id" field, which the manager does not
            // have. The call is logged even when the banner turns out to be unknown.
            sim.calls.push_back("UnionAdViewManager showAdView " + std::to_string(id) +
                                (wrap ? " true" : " false"));
            auto it = sim.ads.find(id);
            if (it == sim.ads.end()) return {};
            it->second.placed = true;
            it->second.wrapContent = wrap;
        }
        AdViewOverlay::EnsureExists();
        const bool click = Setting("ad.click", false);
        // Covers a banner that was loaded before it was placed. The exposure is posted so that its
        // events come from the plugin thread.
        TheSim().thread.Post([id, click] { ExposeBannerIfPlaced(id, click); });
        return {};
    };
    return c;
}

// --- small records ------------------------------------------------------------------------

JavaClassDef NetworkClass() {
    JavaClassDef c;
    c.staticMethods["init"] = [](const JavaArgs& args) -> JavaValue {
        std::string id =
            args.empty() ? std::string() : JavaValueAs<std::string>(args[0], "GDTAdNetwork.init");
        Sim& sim = TheSim();
        std::lock_guard lock(sim.mutex);
        sim.appId = std::move(id);
        // Any init counts, even one with an empty id. Repeated calls raise the count, and the last
        // id wins.
        ++sim.initCount;
        return {};
    };
    return c;
}

JavaClassDef AdSizeClass() {
    JavaClassDef c;
    c.constructor = [](const JavaObject& self, const JavaArgs& args) {
        // Absent arguments become 0, so the banner constructor, which reads these fields as ints,
        // finds a value of the right type.
        self.SetField("width", args.size() > 0 ? args[0] : JavaValue(0));
        self.SetField("height", args.size() > 1 ? args[1] : JavaValue(0));
    };
    c.methods["getWidth"] = [](const JavaObject& self, const JavaArgs&) { return self.GetField("width"); };
    c.methods["getHeight"] = [](const JavaObject& self, const JavaArgs&) { return self.GetField("height"); };
    return c;
}

JavaClassDef ErrorClass() {
    JavaClassDef c;
    c.constructor = [](const JavaObject& self, const JavaArgs& args) {
        // Filled by Error() with the code and its text. Absent arguments give 0 and an empty
        // string.
        self.SetField("code", args.size() > 0 ? args[0] : JavaValue(0));
        self.SetField("msg", args.size() > 1 ? args[1] : JavaValue(std::string()));
    };
    c.methods["getErrorCode"] = [](const JavaObject& self, const JavaArgs&) { return self.GetField("code"); };
    c.methods["getErrorMsg"] = [](const JavaObject& self, const JavaArgs&) { return self.GetField("msg"); };
    return c;
}

JavaClassDef RewardDataClass() {
    JavaClassDef c;
    c.constructor = [](const JavaObject& self, const JavaArgs& args) {
        // For a rewarded video this is "sim-" and the ad's id, for example "sim-3", so repeated
        // rewards from one ad object carry the same text.
        self.SetField("transId", args.empty() ? JavaValue(std::string()) : args[0]);
    };
    c.methods["getTransId"] = [](const JavaObject& self, const JavaArgs&) {
        return self.GetField("transId");
    };
    return c;
}

} // namespace

std::map<std::string, JavaClassDef> AdPluginSim::Classes() {
    std::map<std::string, JavaClassDef> m;
    m[kNetworkClass] = NetworkClass();
    m[kRewardVideoClass] = RewardVideoClass();
    m[kInterstitialClass] = InterstitialClass();
    m[kAdSizeClass] = AdSizeClass();
    m[kBannerClass] = BannerClass();
    m[kBannerViewClass] = BannerViewClass();
    m[kErrorClass] = ErrorClass();
    m[kRewardDataClass] = RewardDataClass();
    m[kViewManagerClass] = ViewManagerClass();
    return m;
}

void AdPluginSim::Register() {
    // The map is a temporary that lives as long as the loop, so each definition can be moved out
    // of it.
    for (auto& [name, def] : Classes())
        JavaRegistry::RegisterClass(name, std::move(def));
}

std::string AdPluginSim::appId() {
    Sim& sim = TheSim();
    std::lock_guard lock(sim.mutex);
    return sim.appId;
}

int AdPluginSim::initCount() {
    Sim& sim = TheSim();
    std::lock_guard lock(sim.mutex);
    return sim.initCount;
}

// Returns a copy taken under the lock, because the plugin thread or a caller may add lines while
// the result is being read. The list grows until Reset.
std::vector<std::string> AdPluginSim::calls() {
    Sim& sim = TheSim();
    std::lock_guard lock(sim.mutex);
    return sim.calls;
}

std::vector<std::string> AdPluginSim::events() {
    Sim& sim = TheSim();
    std::lock_guard lock(sim.mutex);
    return sim.events;
}

std::vector<AdPluginSim::PlacedView> AdPluginSim::placedViews() {
    Sim& sim = TheSim();
    std::lock_guard lock(sim.mutex);
    std::vector<PlacedView> out;
    // Goes in ascending id order. A closed banner stays in the list, but its last flag turns
    // false, as it does for one that is placed but still loading.
    for (const auto& [id, r] : sim.ads)
        if (r.placed)
            out.push_back(
                {id, r.posId, r.width, r.height, r.wrapContent, r.state == AdState::Shown && !r.closed});
    return out;
}

std::optional<AdPluginSim::ScreenAd> AdPluginSim::screenAd() {
    Sim& sim = TheSim();
    std::lock_guard lock(sim.mutex);
    return sim.screenAd;
}

// Takes no lock, since the thread member itself is never replaced, only stopped and started.
SimServiceThread& AdPluginSim::Thread() {
    return TheSim().thread;
}

void AdPluginSim::Reset() {
    Sim& sim = TheSim();
    // Stopped before the mutex is taken, because a task still running may need that mutex to
    // finish. It also keeps old tasks from changing the state cleared below.
    sim.thread.Stop();
    sim.thread.SetManualClock(false);
    std::lock_guard lock(sim.mutex);
    sim.appId.clear();
    sim.initCount = 0;
    // Ids start over at 1, so Java objects made before the reset must not be used again: their ids
    // could match new ads.
    sim.nextId = 1;
    sim.ads.clear();
    sim.calls.clear();
    sim.events.clear();
    sim.screenAd.reset();
    sim.viewManager = JavaObject();
}

} // namespace engine
