#pragma once
// The running program as the game sees it: platform, device language, reachability,
// data directory, quitting, opening addresses, the screen.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/ReflectionFwd.h"

namespace engine {

enum class RuntimePlatform { LinuxPlayer, Android, IPhonePlayer, WindowsPlayer, OSXPlayer };
enum class SystemLanguage {
    Unknown,
    Chinese,
    ChineseSimplified,
    ChineseTraditional,
    English,
    Japanese,
    Korean,
    French,
    German,
    Spanish,
    Russian
};
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

/// Device language from a locale or name ("zh_CN.UTF-8", "English", "ChineseSimplified").
SystemLanguage LanguageFromName(const std::string& name);
const char* LanguageName(SystemLanguage l);
const char* PlatformName(RuntimePlatform p);

struct ApplicationState {
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    SystemLanguage systemLanguage = SystemLanguage::English;
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    std::filesystem::path dataPath;     // settings store, external storage, screenshots
    std::filesystem::path resourcePath; // resources/
    bool quitRequested = false;
    /// The build's channel name on platforms other than Android (`--channel`); empty: the
    /// build's settings decide.
    std::string buildChannel;
    bool runInBackground = true;
    /// Opens an address; the window backend installs the platform's URL opener. Headless
    /// runs only record and log the addresses. Never given an empty address.
    std::function<void(const std::string&)> urlOpener;
    std::vector<std::string> openedUrls;
};

struct ScreenState {
    int width = 1334;
    int height = 750;
    float dpi = 160;
    int sleepTimeout = -2; // SleepTimeout::SystemSetting
    bool fullScreen = false;
};

class Application {
public:
    static RuntimePlatform platform();
    static bool isMobilePlatform();
    static SystemLanguage systemLanguage();
    static NetworkReachability internetReachability();
    static const std::filesystem::path& persistentDataPath();
    static const std::filesystem::path& resourcePath();
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    /// Stops the run at the end of the current frame.
    static void Quit();
    static bool isQuitting();
    /// Opens an address through the platform's opener (never a shell).
    static void OpenURL(const std::string& url);
    static const std::vector<std::string>& openedUrls();
    static ApplicationState& state();
};

struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    static int sleepTimeout();
    static void SetSleepTimeout(int t);
    static bool fullScreen();
    static ScreenState& state();
};

} // namespace engine

// Device languages are stored and read by enumerator name ("systemLanguage", curLanguage).
SD_REFLECT_ENUM(engine::SystemLanguage, Unknown, Chinese, ChineseSimplified, ChineseTraditional, English,
                Japanese, Korean, French, German, Spanish, Russian)
