#pragma once
// The simulated Android side: its settings (what the stand-ins answer), what it was asked to
// do (toasts, shares, game-box pages), the current activity, external storage and the
// interface thread. One state for the whole process.
//
// Settings come from resources/Settings/AndroidSim.asset, then from overrides set by the
// program (its command line) or at run time (tests, the driver through AndroidSimulator).
// Every operation here is safe from any thread.
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/JavaObject.h"

namespace engine {

class Engine;

class AndroidSim {
public:
    static constexpr const char* kSettingsPath = "Settings/AndroidSim";
    /// The player class whose static field "currentActivity" is the activity.
    static constexpr const char* kPlayerClass = "com.stonedelver.GameActivity";
    static constexpr const char* kToastClass = "android.widget.Toast";
    static constexpr float kShortToastSeconds = 2.0f;
    static constexpr float kLongToastSeconds = 3.5f;

    /// The program runs as Android (`--platform android`).
    static bool IsActive();

    /// Registers the built-in stand-ins, loads the settings asset when the engine has one
    /// and, when running as Android, creates the AndroidSimulator object (kept across scene
    /// loads) that draws the toasts. Main thread, after the render system is installed.
    static void Install(Engine& engine);
    /// Stops the interface thread (waiting for what it runs). Called when the engine ends.
    static void Shutdown();
    /// Back to a fresh state: settings, overrides, records, once-only log lines.
    static void Reset();

    // -- Settings -----------------------------------------------------------------------
    /// What "GetChannel" of the app's class reports; nullopt: it reports null.
    static std::optional<std::string> Channel();
    /// Empty by default.
    static std::string channel();
    static void SetChannel(std::string name);
    /// False: "GetChannel" answers null instead of the channel.
    static bool reportsChannel();
    static void SetReportsChannel(bool reports);
    /// A knob of a stand-in by key, e.g. "fcm.verdict"; `fallback` when not set.
    static std::string GetSetting(const std::string& key, const std::string& fallback = "");
    /// The setting as a whole number; `fallback` when absent or not a number.
    static long long GetSettingInt(const std::string& key, long long fallback);
    static double GetSettingNumber(const std::string& key, double fallback);
    /// "1", "true", "yes", "on" are true; "0", "false", "no", "off" false; else `fallback`.
    static bool GetSettingBool(const std::string& key, bool fallback);
    static void SetSetting(const std::string& key, std::string value);
    static std::map<std::string, std::string> settings();
    static void SetSettings(std::map<std::string, std::string> values);

    // -- Records --------------------------------------------------------------------------
    /// Shows a toast on screen (2 s, or 3.5 s when long) from any thread; it is recorded and
    /// drawn from the next frame on the main thread. Logged "android: toast <text>".
    static void ShowToast(const std::string& text, bool longDuration = false);
    /// Every toast asked for, oldest first.
    static std::vector<std::string> toasts();
    /// Texts handed to "Share" of the app's class.
    static std::vector<std::string> sharedTexts();
    /// Game ids handed to "OpenOnPavo" of the app's class.
    static std::vector<std::string> openedOnPavo();
    static void ClearRecords();
    /// Logged and recorded by the app's class: "Share" and "OpenOnPavo".
    static void RecordShare(const std::string& text);
    static void RecordOpenOnPavo(const std::string& gameId);

    // -- Device -----------------------------------------------------------------------
    /// The one activity (class kPlayerClass): "finish" quits the application,
    /// "runOnUiThread"(Runnable) runs it on the interface thread. Null when not on Android.
    static JavaObject CurrentActivity();
    /// <data dir>/external-storage, created when first asked for.
    static std::filesystem::path ExternalStorageRoot();
    /// Runs `task` on the simulated interface thread (never the main thread), in order.
    static void RunOnUiThread(std::function<void()> task);
    /// The caller is the simulated interface thread.
    static bool IsUiThread();
    /// Main thread: waits until everything handed to the interface thread so far has run
    /// (tests, and the engine's end).
    static void FlushUiThread();
};

} // namespace engine
