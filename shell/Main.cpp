// Main: start-up, channel and version, the entry counter and the document links. The
// cross-promotion list and store links are in MainVomoGame.cpp.
#include "shell/Main.h"

#include <fmt/core.h>

#include <array>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Reflection.h"
#include "engine/platform/Java.h"
#include "foundation/UConst.h"
#include "services/SDKManager.h"
#include "shell/BuildSettings.h"
#include "shell/PrivacyLinks.h"

namespace {

// The names the app's Android side reports, exactly as it spells them. AppleStore is not
// among them: an Android build reporting it runs as None.
constexpr std::array<std::pair<const char*, EChannelType>, 9> kAndroidChannels{{
    {"GooglePlay", EChannelType::GooglePlay},
    {"Pavo", EChannelType::Pavo},
    {"CoolApk", EChannelType::CoolApk},
    {"GameQuill", EChannelType::GameQuill},
    {"WDJ", EChannelType::WDJ},
    {"TapTap", EChannelType::TapTap},
    {"Game7723", EChannelType::Game7723},
    {"CCZS", EChannelType::CCZS},
    {"TapIO", EChannelType::TapIO},
}};

EChannelType AndroidChannel(const std::string& reported) {
    for (const auto& [name, channel] : kAndroidChannels)
        if (reported == name) return channel;
    return EChannelType::None;
}

// The build's channel outside Android: --channel when given, else the settings' value. A
// name that is no channel is a build mistake: it runs as None, and says so.
EChannelType BuildChannel(const BuildSettings& settings) {
    const std::string& given = engine::Application::state().buildChannel;
    if (given.empty()) return settings.channelType;
    if (auto channel = engine::EnumFromName<EChannelType>(given)) return *channel;
    engine::Log::EngineF(engine::LogLevel::Warning, "build", "unknown channel \"{}\"; the build runs as None",
                         given);
    return EChannelType::None;
}

std::string AppClassName(const std::string& identifier) {
    return fmt::format("{0}.App", identifier);
}

} // namespace

void Main::Awake() {
    const BuildSettings settings = BuildSettings::Get();
    isDebug = settings.isDebug;
    showVersion = settings.showVersion;
    identifier = settings.identifier;
    curVersion = settings.curVersion;
    gameType = settings.gameType;
    channelType = BuildChannel(settings);

    engine::Application::SetTargetFrameRate(m_targetFrameRate);
    startShowVersion = showVersion;
    GetChannel();
    engine::DontDestroyOnLoad(gameObject());
}

void Main::Start() {
    engine::Screen::SetSleepTimeout(engine::SleepTimeout::NeverSleep);
    // The consent dialog (InitSDKManager) puts this title's name from the list into its text.
    InitVomoGameData();
    engine::Log::Info(
        fmt::format("当前游戏：{} 当前渠道：{}", engine::EnumName(gameType), engine::EnumName(channelType)));
    engine::Log::SetEnabled(isDebug);
    SDKManager::Instance()->InitSDKManager();
}

void Main::OnApplicationQuit() {
    engine::Screen::SetSleepTimeout(engine::SleepTimeout::SystemSetting);
}

std::string Main::GetChannel() {
    if (engine::Application::platform() == engine::RuntimePlatform::Android) {
        // An Android side without the class or the method answers null: reported as "".
        const std::string reported =
            engine::JavaClass(AppClassName(identifier)).CallStaticAs<std::string>("GetChannel");
        channelType = AndroidChannel(reported);
        engine::Log::Info("cur channel " + reported);
        showVersion += fmt::format("_{0}", static_cast<int>(channelType));
        return reported;
    }
    const std::string_view name = engine::EnumName(channelType);
    showVersion += fmt::format("_{0}", name.empty() ? '?' : name.front());
    return "";
}

void Main::SetCurGameType(EGameType _gameType) {
    gameType = _gameType;
}

void Main::SetEnterGameNumber() {
    enterGameNumber = engine::Prefs::GetInt(UConst::EnterGameNumber, 0) + 1;
    engine::Prefs::SetInt(UConst::EnterGameNumber, enterGameNumber);
}

void Main::AndroidNativeShare(const std::string& shareText) {
    engine::JavaClass(AppClassName(identifier)).CallStatic("Share", {shareText});
}

void Main::CallPavoFcm() {}

int Main::GetPavoOri() const {
    return static_cast<int>(gameType) == 20 ? 1 : 0;
}

std::string Main::GetPavoGameId() const {
    return "";
}

void Main::OpenPrivacy() {
    PrivacyLinks::OpenPrivacy(channelType);
}

void Main::OpenUserAgreement() {
    PrivacyLinks::OpenUserAgreement();
}

void Main::OpenAgeTip() {
    if (static_cast<int>(gameType) == 21) {
        engine::Application::OpenURL(BuildSettings::Get().ageTipUrl);
        return;
    }
    engine::Log::Error("暂未设置适龄提示URL，，请设置");
    engine::Application::OpenURL("");
}

void Main::Reflect(engine::TypeBuilder<Main>& t) {
    Singleton<Main>::Reflect(t);
    // The per-build values come from the BuildSettings asset when Main is created, so they
    // are working fields: a scene cannot set them.
    t.State("isDebug", &Main::isDebug);
    t.State("showVersion", &Main::showVersion);
    t.State("startShowVersion", &Main::startShowVersion);
    t.State("identifier", &Main::identifier);
    t.State("curVersion", &Main::curVersion);
    t.State("gameType", &Main::gameType);
    t.State("channelType", &Main::channelType);
    t.State("vomoGameDataList", &Main::vomoGameDataList);
    t.State("curGameData", &Main::curGameData);
    t.State("enterGameNumber", &Main::enterGameNumber);
    t.Getter("EnterGameNumber", &Main::EnterGameNumber);

    t.Op("GetChannel", &Main::GetChannel);
    t.Op("SetCurGameType", &Main::SetCurGameType);
    t.Op("SetEnterGameNumber", &Main::SetEnterGameNumber);
    t.Op("AndroidNativeShare", &Main::AndroidNativeShare);
    t.Op("CallPavoFcm", &Main::CallPavoFcm);
    t.Op("GetPavoOri", &Main::GetPavoOri);
    t.Op("GetPavoGameId", &Main::GetPavoGameId);
    t.Op("OpenPrivacy", &Main::OpenPrivacy);
    t.Op("OpenUserAgreement", &Main::OpenUserAgreement);
    t.Op("OpenAgeTip", &Main::OpenAgeTip);
    t.Op("InitVomoGameData", &Main::InitVomoGameData);
    t.Op("OpenCurGameOnMarket", &Main::OpenCurGameOnMarket);
}
