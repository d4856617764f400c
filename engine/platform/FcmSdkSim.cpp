/*
 * Imitates an SDK that reports verdicts to a listener some time after it is initialised. The
 * program builds a parameter object through the builder and passes it to initSDK, which stores the
 * listener and queues the configured verdicts on a service thread; Deliver then calls onFcm there.
 * One process-wide Sim holds the state behind a mutex. Each initSDK, releaseSDK and Reset moves
 * the session number on, so verdicts queued earlier are dropped when they come due.
 */
#include "engine/platform/FcmSdkSim.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <mutex>
#include <random>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/AndroidSim.h"
#include "engine/platform/JavaObject.h"
#include "engine/platform/JavaProxy.h"

namespace engine {
namespace {

// The mutex guards state, listener and session. It is not recursive, so code here lets go of it
// before calling the listener.
struct Sim {
    std::mutex mutex;
    FcmSdkSim::State state;
    std::shared_ptr<JavaProxy> listener;
    uint64_t session = 0; // a verdict of an earlier initSDK is not delivered
    // Last member: the thread ends before the state it uses goes.
    SimServiceThread thread{"fcm-sdk"};
};

Sim& TheSim() {
    static Sim sim;
    return sim;
}

JavaValue Obj(const JavaObject& o) {
    return o.IsNull() ? JavaValue{} : JavaValue(o.Share());
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

struct Verdict {
    int code;
    std::string msg;
};

/// "100, 1002:youth mode" -> verdicts; a malformed entry is reported and skipped.
std::vector<Verdict> ParseVerdicts(const std::string& setting) {
    // For "100, 1002:youth mode" the result is code 100 with its default message "verified", then
    // code 1002 with "youth mode". Commas split entries first, so a message cannot contain one.
    std::vector<Verdict> out;
    std::string_view rest = setting;
    while (!rest.empty()) {
        size_t comma = rest.find(',');
        std::string_view item = Trim(rest.substr(0, comma));
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        // Blank entries, such as the one between two commas, are skipped without a warning.
        if (item.empty()) continue;
        size_t colon = item.find(':');
        std::string_view number = Trim(item.substr(0, colon));
        int code = 0;
        auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), code);
        // The whole text must be consumed: "100x" parses as 100 but stops early, so it is
        // rejected, as is a number too large for int.
        if (ec != std::errc() || end != number.data() + number.size()) {
            Log::EngineF(LogLevel::Warning, "fcm", "setting fcm.verdict: \"{}\" is not a code, skipped",
                         item);
            continue;
        }
        std::string msg =
            colon == std::string_view::npos ? std::string() : std::string(Trim(item.substr(colon + 1)));
        // An entry with nothing after its colon, such as "1002:", gets the default message too.
        out.push_back({code, msg.empty() ? FcmSdkSim::DefaultMessage(code) : std::move(msg)});
    }
    return out;
}

void Deliver(uint64_t session, int code, const std::string& msg) {
    Sim& sim = TheSim();
    std::shared_ptr<JavaProxy> listener;
    {
        std::lock_guard lock(sim.mutex);
        // The check happens at delivery time, because the SDK may have been released or
        // initialised again while the verdict was waiting.
        if (session != sim.session || !sim.listener) return;
        // The copy keeps the listener alive through the call below, which runs without the lock. A
        // listener that calls releaseSDK or initSDK from onFcm would otherwise block on the mutex
        // its own thread holds.
        listener = sim.listener;
        ++sim.state.verdictsSent;
    }
    Log::EngineF(LogLevel::Info, "fcm", "verdict {}", code);
    listener->Invoke("onFcm", {code, msg});
}

std::string NewToken() {
    std::random_device rd;
    static constexpr char kHex[] = "0123456789abcdef";
    // Each of the 32 places is then overwritten with a random hex digit, so two calls give
    // different tokens in practice.
    std::string token(32, '0');
    for (char& c : token)
        c = kHex[rd() % 16];
    return token;
}

JavaClassDef BuilderClass() {
    JavaClassDef c;
    c.constructor = [](const JavaObject&, const JavaArgs&) {};
    auto setter = [](const char* field) {
        return [field](const JavaObject& self, const JavaArgs& args) -> JavaValue {
            self.SetField(field, args.empty() ? JavaValue{} : args[0]);
            // Returning the same object lets the setters be chained as on a Java builder.
            return Obj(self);
        };
    };
    c.methods["setGameId"] = setter("gameId");
    c.methods["setDefaultPassword"] = setter("defaultPassword");
    c.methods["setContact"] = setter("contact");
    c.methods["setOrientation"] = setter("orientation");
    c.methods["build"] = [](const JavaObject& self, const JavaArgs&) -> JavaValue {
        return Obj(
            JavaObject(FcmSdkSim::kParamClass, {self.GetField("gameId"), self.GetField("defaultPassword"),
                                                self.GetField("contact"), self.GetField("orientation")}));
    };
    return c;
}

JavaClassDef ParamClass() {
    JavaClassDef c;
    c.constructor = [](const JavaObject& self, const JavaArgs& args) {
        const char* names[] = {"gameId", "defaultPassword", "contact", "orientation"};
        // With fewer arguments the remaining fields are left unset; extra ones are ignored.
        for (size_t i = 0; i < 4 && i < args.size(); ++i)
            self.SetField(names[i], args[i]);
    };
    return c;
}

JavaClassDef UserClass() {
    JavaClassDef c;
    c.constructor = [](const JavaObject& self, const JavaArgs& args) {
        // getUser passes its values by position in this same order, so the two must change
        // together.
        const char* names[] = {"userId", "nick", "type", "accessToken"};
        for (size_t i = 0; i < 4 && i < args.size(); ++i)
            self.SetField(names[i], args[i]);
    };
    auto getter = [](const char* field) {
        return [field](const JavaObject& self, const JavaArgs&) { return self.GetField(field); };
    };
    c.methods["getUserId"] = getter("userId");
    c.methods["getNick"] = getter("nick");
    c.methods["getType"] = getter("type");
    c.methods["getAccessToken"] = getter("accessToken");
    return c;
}

JavaValue InitSdk(const JavaArgs& args) {
    JavaObject activity = args.size() > 0 ? JavaObject::From(args[0]) : JavaObject();
    JavaObject param = args.size() > 1 ? JavaObject::From(args[1]) : JavaObject();
    auto* listener = args.size() > 2 ? std::get_if<std::shared_ptr<JavaProxy>>(&args[2]) : nullptr;
    // A rejected call changes nothing: the earlier listener and session stay in force. A null
    // activity is accepted and merely noted in hadActivity.
    if (!listener || !*listener || param.IsNull()) {
        Log::Engine(LogLevel::Warning, "fcm",
                    "initSDK needs (activity, UnionFcmParam, UnionFcmListener); ignored");
        return {};
    }
    // The settings are read once here, so changing them later does not affect verdicts already
    // queued.
    const std::vector<Verdict> verdicts = ParseVerdicts(AndroidSim::GetSetting("fcm.verdict", "100"));
    const long long delayMs = AndroidSim::GetSettingInt("fcm.delayMs", 500);
    const long long intervalMs = AndroidSim::GetSettingInt("fcm.intervalMs", 300);

    Sim& sim = TheSim();
    uint64_t session;
    std::string gameId;
    {
        std::lock_guard lock(sim.mutex);
        FcmSdkSim::State& s = sim.state;
        s.initialized = true;
        s.hadActivity = !activity.IsNull();
        s.gameId = JavaValueAs<std::string>(param.GetField("gameId"), "UnionFcmParam.gameId");
        s.defaultPassword =
            JavaValueAs<std::string>(param.GetField("defaultPassword"), "UnionFcmParam.defaultPassword");
        s.contact = JavaValueAs<std::string>(param.GetField("contact"), "UnionFcmParam.contact");
        s.orientation = JavaValueAs<int>(param.GetField("orientation"), "UnionFcmParam.orientation");
        ++s.initCount;
        sim.listener = *listener;
        // From here on, verdicts queued by an earlier initSDK no longer match and are dropped by
        // Deliver.
        session = ++sim.session;
        gameId = s.gameId;
    }
    Log::EngineF(LogLevel::Info, "fcm", "initSDK game {}: {} verdict(s) to send", gameId, verdicts.size());
    // Delays add up from the first: with the default 500 and 300, two verdicts are posted with 500
    // and 800 ms. Negative settings count as zero, so a later entry never gets a smaller delay
    // than the one before it.
    long long at = std::max(0LL, delayMs);
    for (const Verdict& v : verdicts) {
        sim.thread.Post([session, v] { Deliver(session, v.code, v.msg); }, SimServiceThread::Millis(at));
        at += std::max(0LL, intervalMs);
    }
    return {};
}

JavaClassDef SdkClass() {
    JavaClassDef c;
    c.staticMethods["initSDK"] = InitSdk;
    c.staticMethods["setDebug"] = [](const JavaArgs& args) -> JavaValue {
        Sim& sim = TheSim();
        std::lock_guard lock(sim.mutex);
        // Calling it without an argument turns debug off.
        sim.state.debug = !args.empty() && JavaValueAs<bool>(args[0], "UnionFcmSDK.setDebug");
        return {};
    };
    c.staticMethods["getUser"] = [](const JavaArgs&) -> JavaValue {
        {
            Sim& sim = TheSim();
            std::lock_guard lock(sim.mutex);
            // There is no user before initSDK or after releaseSDK, so the answer is null. The
            // inner block ends the lock before the settings are read and the object is built.
            if (!sim.state.initialized) return {};
        }
        return Obj(
            JavaObject(FcmSdkSim::kUserClass, {AndroidSim::GetSetting("fcm.userId", "sim-user-1"),
                                               AndroidSim::GetSetting("fcm.nick", "玩家"),
                                               AndroidSim::GetSetting("fcm.userType", "adult"), NewToken()}));
    };
    c.staticMethods["releaseSDK"] = [](const JavaArgs&) -> JavaValue {
        Sim& sim = TheSim();
        {
            std::lock_guard lock(sim.mutex);
            sim.state.initialized = false;
            ++sim.state.releaseCount;
            sim.listener.reset();
            // Together with the listener reset this silences verdicts still queued, even if
            // initSDK is called again before they come due.
            ++sim.session;
        }
        Log::Engine(LogLevel::Info, "fcm", "releaseSDK");
        return {};
    };
    return c;
}

JavaClassDef LaunchActivityClass() {
    JavaClassDef c;
    c.staticMethods["exit"] = [](const JavaArgs&) -> JavaValue {
        Sim& sim = TheSim();
        {
            std::lock_guard lock(sim.mutex);
            // The exit is counted and logged, and the application keeps running.
            ++sim.state.exitCount;
        }
        Log::Engine(LogLevel::Info, "fcm", "LaunchActivity exit");
        return {};
    };
    return c;
}

} // namespace

std::map<std::string, JavaClassDef> FcmSdkSim::Classes() {
    std::map<std::string, JavaClassDef> m;
    m[kBuilderClass] = BuilderClass();
    m[kParamClass] = ParamClass();
    m[kSdkClass] = SdkClass();
    m[kUserClass] = UserClass();
    m[kLaunchActivityClass] = LaunchActivityClass();
    return m;
}

void FcmSdkSim::Register() {
    // The loop owns the temporary map, so each definition can be moved out of it.
    for (auto& [name, def] : Classes())
        JavaRegistry::RegisterClass(name, std::move(def));
}

FcmSdkSim::State FcmSdkSim::state() {
    Sim& sim = TheSim();
    std::lock_guard lock(sim.mutex);
    // Returns a copy taken under the lock, which later calls do not alter.
    return sim.state;
}

bool FcmSdkSim::SendVerdict(int code, std::string msg, SimServiceThread::Millis delay) {
    Sim& sim = TheSim();
    uint64_t session;
    {
        std::lock_guard lock(sim.mutex);
        if (!sim.state.initialized) return false;
        // The verdict is tied to the session current now. True means it was queued; a releaseSDK
        // or initSDK during the delay still drops it.
        session = sim.session;
    }
    if (msg.empty()) msg = DefaultMessage(code);
    sim.thread.Post([session, code, msg] { Deliver(session, code, msg); }, delay);
    return true;
}

std::string FcmSdkSim::DefaultMessage(int code) {
    switch (code) {
    case 100:
        return "verified";
    case 1001:
        return "youth mode off";
    case 1002:
        return "youth mode on";
    case 1003:
        return "no password recovery contact";
    case 2005:
        return "verification failed";
    default:
        return "unknown code";
    }
}

SimServiceThread& FcmSdkSim::Thread() {
    return TheSim().thread;
}

void FcmSdkSim::Reset() {
    Sim& sim = TheSim();
    // The thread is stopped before the mutex is taken, since a Deliver in progress needs that
    // mutex to finish.
    sim.thread.Stop();
    sim.thread.SetManualClock(false);
    std::lock_guard lock(sim.mutex);
    sim.state = State{};
    sim.listener.reset();
    // The number moves on instead of returning to zero, so that a new session cannot reuse an old
    // one's number.
    ++sim.session;
}

} // namespace engine
