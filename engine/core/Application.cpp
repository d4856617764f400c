/*
 * Answers the game's questions about platform, device language, paths, quitting and the screen,
 * and turns language and platform values into text and back from locale names. The static calls
 * hold no data of their own: each one looks up the current engine and reads or writes the state
 * kept there, so an engine must be current before they are used. Setters only store a value for
 * other code to act on; opening an address is the one call that reaches out, through a callback
 * held in that state.
 */
#include "engine/core/Application.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

// The tests run from specific to general, and the first match wins. "zh_TW.UTF-8" becomes
// "zh_tw.utf-8" and stops at Traditional; "zh_CN.UTF-8" passes that test and is caught by the
// plain "zh" prefix as Simplified. Moving the "zh" test up would swallow the Traditional locales.
SystemLanguage LanguageFromName(const std::string& name) {
    std::string n;
    for (char c : name)
        n += char(std::tolower(static_cast<unsigned char>(c)));
    // The cast matters because tolower is undefined for negative values other than EOF, which a
    // signed char gives for non-ASCII bytes.
    if (n.starts_with("zh_tw") || n.starts_with("zh-tw") || n.starts_with("zh_hk") ||
        n == "chinesetraditional")
        return SystemLanguage::ChineseTraditional;
    if (n.starts_with("zh") || n == "chinesesimplified") return SystemLanguage::ChineseSimplified;
    if (n == "chinese") return SystemLanguage::Chinese;
    // "c" and "posix" are compared whole, since they name the default locale; a "c" prefix would
    // claim unrelated names.
    if (n.starts_with("en") || n == "c" || n == "posix") return SystemLanguage::English;
    if (n.starts_with("ja") || n == "japanese") return SystemLanguage::Japanese;
    if (n.starts_with("ko") || n == "korean") return SystemLanguage::Korean;
    if (n.starts_with("fr") || n == "french") return SystemLanguage::French;
    if (n.starts_with("de") || n == "german") return SystemLanguage::German;
    if (n.starts_with("es") || n == "spanish") return SystemLanguage::Spanish;
    if (n.starts_with("ru") || n == "russian") return SystemLanguage::Russian;
    return SystemLanguage::Unknown;
}

// Each text is the enumerator's own spelling, and LanguageFromName maps every one of them back to
// the same value.
const char* LanguageName(SystemLanguage l) {
    switch (l) {
    case SystemLanguage::Chinese:
        return "Chinese";
    case SystemLanguage::ChineseSimplified:
        return "ChineseSimplified";
    case SystemLanguage::ChineseTraditional:
        return "ChineseTraditional";
    case SystemLanguage::English:
        return "English";
    case SystemLanguage::Japanese:
        return "Japanese";
    case SystemLanguage::Korean:
        return "Korean";
    case SystemLanguage::French:
        return "French";
    case SystemLanguage::German:
        return "German";
    case SystemLanguage::Spanish:
        return "Spanish";
    case SystemLanguage::Russian:
        return "Russian";
    case SystemLanguage::Unknown:
        break;
    }
    return "Unknown";
}

const char* PlatformName(RuntimePlatform p) {
    switch (p) {
    case RuntimePlatform::Android:
        return "Android";
    case RuntimePlatform::IPhonePlayer:
        return "IPhonePlayer";
    case RuntimePlatform::WindowsPlayer:
        return "WindowsPlayer";
    case RuntimePlatform::OSXPlayer:
        return "OSXPlayer";
    case RuntimePlatform::LinuxPlayer:
        break;
    }
    // Also reached by a value outside the enumeration, so the result is never null.
    return "LinuxPlayer";
}

ApplicationState& Application::state() {
    return Engine::Current().application();
}
RuntimePlatform Application::platform() {
    return state().platform;
}
bool Application::isMobilePlatform() {
    return state().platform == RuntimePlatform::Android || state().platform == RuntimePlatform::IPhonePlayer;
}
SystemLanguage Application::systemLanguage() {
    return state().systemLanguage;
}
NetworkReachability Application::internetReachability() {
    return state().reachability;
}
const std::filesystem::path& Application::persistentDataPath() {
    return state().dataPath;
}
const std::filesystem::path& Application::resourcePath() {
    return state().resourcePath;
}
// The frame rate lives in the engine's time object, not in ApplicationState.
int Application::targetFrameRate() {
    return Engine::Current().time().targetFrameRate;
}
void Application::SetTargetFrameRate(int fps) {
    Engine::Current().time().targetFrameRate = fps;
}
// Only raises the flag and returns, so the caller's remaining code still runs; isQuitting answers
// true from here on.
void Application::Quit() {
    state().quitRequested = true;
}
bool Application::isQuitting() {
    return state().quitRequested;
}

void Application::OpenURL(const std::string& url) {
    auto& s = state();
    // Recorded before the empty check, so an empty address also appears in openedUrls.
    s.openedUrls.push_back(url);
    Log::EngineF(LogLevel::Info, "application", "open url: {}", url);
    if (url.empty()) {
        Log::Engine(LogLevel::Warning, "application", "an empty address is not opened");
        return;
    }
    // Without an installed opener, the address is just recorded and logged.
    if (s.urlOpener) s.urlOpener(url);
}

const std::vector<std::string>& Application::openedUrls() {
    return state().openedUrls;
}

ScreenState& Screen::state() {
    return Engine::Current().screen();
}
int Screen::width() {
    return state().width;
}
int Screen::height() {
    return state().height;
}
float Screen::dpi() {
    return state().dpi;
}
int Screen::sleepTimeout() {
    return state().sleepTimeout;
}
void Screen::SetSleepTimeout(int t) {
    state().sleepTimeout = t;
}
bool Screen::fullScreen() {
    return state().fullScreen;
}

} // namespace engine
