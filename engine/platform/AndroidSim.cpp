/*
 * Holds the state of the simulated Android device: layered settings, records of toasts, shares and
 * opened games, and the current activity. It all sits in one State behind one mutex, and getters
 * hand out copies, so calls may come from the game's thread or the interface thread. Install loads
 * the settings asset and sets up the simulator object, Reset returns everything to defaults, and
 * Shutdown stops the interface thread.
 */
#include "engine/platform/AndroidSim.h"

#include <cstdlib>
#include <mutex>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/ResourceCache.h"
#include "engine/core/Scene.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/AndroidSimSettings.h"
#include "engine/platform/AndroidSimulator.h"
#include "engine/platform/AndroidUiThread.h"
#include "engine/platform/JavaRegistry.h"
#include "engine/platform/ToastBoard.h"

namespace engine {
namespace {

// The settings in layers: the asset's, then overrides (command line, tests, the driver).
struct Settings {
    AndroidSimSettings file;
    // Unset means the asset's value applies, which keeps an override of false or an empty name
    // distinct from no override.
    std::optional<std::string> channel;
    std::optional<bool> reportsChannel;
    std::map<std::string, std::string> values;
};

struct State {
    // Guards all the fields below. It is not recursive, so code holding it must not call a
    // function here that locks it again, such as channel() or GetSetting().
    std::mutex mutex;
    Settings settings;
    std::vector<std::string> toasts, shared, openedOnPavo;
    JavaObject activity;
};

State& S() {
    static State s;
    return s;
}

// Closes the interface thread when the engine ends, after every component has gone.
class AndroidSimSystem : public EngineSystem {
public:
    ~AndroidSimSystem() override { AndroidSim::Shutdown(); }
};

// Accepts a whole decimal number only: "42" gives 42, while "42ms" and empty text give nothing.
// Values out of range are clamped by strtoll to the nearest limit.
std::optional<long long> ParseInt(const std::string& s) {
    if (s.empty()) return std::nullopt;
    char* end = nullptr;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (*end != '\0') return std::nullopt;
    return v;
}

} // namespace

bool AndroidSim::IsActive() {
    return Engine::HasCurrent() && Engine::Current().application().platform == RuntimePlatform::Android;
}

void AndroidSim::Install(Engine& engine) {
    // Loaded before the platform check, so the asset's settings can be read on other platforms
    // too. The block ends the lock before channel() takes it again for the log line below.
    if (auto file = engine.resources().Load<AndroidSimSettings>(kSettingsPath)) {
        std::lock_guard lock(S().mutex);
        S().settings.file = *file;
    }
    // Added on every platform, so the interface thread is stopped at engine end even when not
    // running as Android.
    engine.AddSystem(std::make_unique<AndroidSimSystem>());
    if (engine.application().platform != RuntimePlatform::Android) return;
    GameObject* go =
        engine.CreateObject(AndroidSimulator::kObjectName, engine.scenes().dontDestroyScene(), false);
    go->AddComponent<AndroidSimulator>();
    Log::EngineF(LogLevel::Info, "android", "running as Android, channel \"{}\"{}", channel(),
                 reportsChannel() ? "" : " (not reported)");
}

void AndroidSim::Shutdown() {
    AndroidUiThread::Instance().Stop();
}

void AndroidSim::Reset() {
    // Must run before the lock is taken: waiting tasks may call back into this class and would
    // block on the mutex while this thread waits for them.
    AndroidUiThread::Instance().Flush();
    {
        std::lock_guard lock(S().mutex);
        S().settings = {};
        S().toasts.clear();
        S().shared.clear();
        S().openedOnPavo.clear();
        // Dropped along with the registry's reset below, so the next CurrentActivity makes a new
        // object instead of handing out the old one.
        S().activity = {};
    }
    ToastBoard::Instance().Clear();
    JavaRegistry::Reset();
}

// -- Settings ---------------------------------------------------------------------------

std::optional<std::string> AndroidSim::Channel() {
    // What the game is told, which is nothing when reporting is off; channel() gives the
    // configured name regardless.
    if (!reportsChannel()) return std::nullopt;
    return channel();
}

std::string AndroidSim::channel() {
    std::lock_guard lock(S().mutex);
    const Settings& s = S().settings;
    return s.channel.value_or(s.file.channel);
}

void AndroidSim::SetChannel(std::string name) {
    std::lock_guard lock(S().mutex);
    S().settings.channel = std::move(name);
}

bool AndroidSim::reportsChannel() {
    std::lock_guard lock(S().mutex);
    const Settings& s = S().settings;
    return s.reportsChannel.value_or(s.file.reportsChannel);
}

void AndroidSim::SetReportsChannel(bool reports) {
    std::lock_guard lock(S().mutex);
    S().settings.reportsChannel = reports;
}

std::string AndroidSim::GetSetting(const std::string& key, const std::string& fallback) {
    std::lock_guard lock(S().mutex);
    const Settings& s = S().settings;
    // Overrides win over the asset's values, and the fallback applies only when neither layer has
    // the key. A key set to empty text counts as present.
    if (auto it = s.values.find(key); it != s.values.end()) return it->second;
    if (auto it = s.file.values.find(key); it != s.file.values.end()) return it->second;
    return fallback;
}

long long AndroidSim::GetSettingInt(const std::string& key, long long fallback) {
    // A value that is present but not a whole number also yields the fallback.
    return ParseInt(GetSetting(key)).value_or(fallback);
}

double AndroidSim::GetSettingNumber(const std::string& key, double fallback) {
    std::string text = GetSetting(key);
    if (text.empty()) return fallback;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    // Trailing characters reject the whole value, so "1.5" is read as 1.5 but "1.5s" gives the
    // fallback.
    return *end == '\0' ? v : fallback;
}

bool AndroidSim::GetSettingBool(const std::string& key, bool fallback) {
    std::string v = GetSetting(key);
    // The match is exact and case-sensitive: "True" is neither list's word and gives the fallback.
    if (v == "1" || v == "true" || v == "yes" || v == "on") return true;
    if (v == "0" || v == "false" || v == "no" || v == "off") return false;
    return fallback;
}

void AndroidSim::SetSetting(const std::string& key, std::string value) {
    std::lock_guard lock(S().mutex);
    S().settings.values[key] = std::move(value);
}

std::map<std::string, std::string> AndroidSim::settings() {
    std::lock_guard lock(S().mutex);
    const Settings& s = S().settings;
    // Starts from the asset's values and lets overrides replace them, the same precedence as
    // GetSetting.
    std::map<std::string, std::string> all = s.file.values;
    for (auto& [k, v] : s.values)
        all[k] = v;
    return all;
}

void AndroidSim::SetSettings(std::map<std::string, std::string> values) {
    std::lock_guard lock(S().mutex);
    // Clears the asset's values as well, so exactly the given map remains; otherwise keys missing
    // from it would still show through. The channel settings are untouched.
    S().settings.file.values.clear();
    S().settings.values = std::move(values);
}

// -- Records ----------------------------------------------------------------------------

void AndroidSim::ShowToast(const std::string& text, bool longDuration) {
    Log::EngineF(LogLevel::Info, "android", "toast {}", text);
    {
        std::lock_guard lock(S().mutex);
        S().toasts.push_back(text);
    }
    // The record above is made at once on the calling thread, while the display waits for the main
    // thread. A toast can therefore be in toasts() before it is on screen.
    MainThread::Post([text, longDuration] { ToastBoard::Instance().Push(text, longDuration); });
}

std::vector<std::string> AndroidSim::toasts() {
    std::lock_guard lock(S().mutex);
    return S().toasts;
}

std::vector<std::string> AndroidSim::sharedTexts() {
    std::lock_guard lock(S().mutex);
    return S().shared;
}

std::vector<std::string> AndroidSim::openedOnPavo() {
    std::lock_guard lock(S().mutex);
    return S().openedOnPavo;
}

void AndroidSim::ClearRecords() {
    std::lock_guard lock(S().mutex);
    S().toasts.clear();
    S().shared.clear();
    S().openedOnPavo.clear();
}

void AndroidSim::RecordShare(const std::string& text) {
    Log::EngineF(LogLevel::Info, "android", "share {}", text);
    std::lock_guard lock(S().mutex);
    S().shared.push_back(text);
}

void AndroidSim::RecordOpenOnPavo(const std::string& gameId) {
    Log::EngineF(LogLevel::Info, "android", "open on Pavo {}", gameId);
    std::lock_guard lock(S().mutex);
    S().openedOnPavo.push_back(gameId);
}

// -- Device -----------------------------------------------------------------------------

JavaObject AndroidSim::CurrentActivity() {
    if (!AndroidBridge::Available()) return {};
    std::lock_guard lock(S().mutex);
    // Made on first request and then kept, so callers share the same activity until Reset.
    if (S().activity.IsNull()) S().activity = JavaObject(kPlayerClass);
    return S().activity;
}

std::filesystem::path AndroidSim::ExternalStorageRoot() {
    if (!Engine::HasCurrent() || Engine::Current().application().dataPath.empty()) {
        AndroidBridge::LogOnce("no data directory, so no external storage");
        return {};
    }
    std::filesystem::path root = Engine::Current().application().dataPath / "external-storage";
    // The error-code overloads report failure without throwing. A directory that can't be created
    // is logged, and the path is still worked out and returned.
    std::error_code ec;
    std::filesystem::create_directories(root, ec);
    if (ec) Log::EngineF(LogLevel::Error, "android", "cannot create {}: {}", root.string(), ec.message());
    return std::filesystem::absolute(root, ec);
}

void AndroidSim::RunOnUiThread(std::function<void()> task) {
    AndroidUiThread::Instance().Post(std::move(task));
}

bool AndroidSim::IsUiThread() {
    return AndroidUiThread::Instance().IsCurrent();
}

void AndroidSim::FlushUiThread() {
    AndroidUiThread::Instance().Flush();
}

} // namespace engine
