#include "services/PavoFcm.h"

#include <fmt/core.h>

#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Reflection.h"
#include "engine/platform/JavaObject.h"
#include "foundation/UConst.h"
#include "services/PavoContext.h"
#include "services/ToastUtils.h"
#include "services/UnionFcmUser.h"
#include "shell/Localization.h"
#include "ui/MessageBoxUI.h"
#include "ui/UIManager.h"

namespace {

using engine::Log;

struct PlayerText {
    const char* key;     // entry of the language files
    const char* chinese; // the text when no language table is loaded
};

constexpr PlayerText kYouthModeOff{"fcm_youthModeOff", "青少年模式已关闭"};
constexpr PlayerText kYouthModeOn{"fcm_youthModeOn", "青少年模式已开启"};
constexpr PlayerText kNoRecoveryContact{"fcm_noRecoveryContact", "游戏未设置找回密码联系方式"};
constexpr PlayerText kCheckFailed{"fcm_checkFailed", "\n\n防沉迷认证失败\n无法进入游戏\n\n"};
constexpr PlayerText kOk{"ok", "确定"};

/// Main thread: the text in the language in force. Looks only for a live table (asking the
/// singleton would make an empty one in a scene without it).
std::string Resolve(const PlayerText& t) {
    for (Localization* loc : engine::Engine::Current().FindObjectsOfType<Localization>(false)) {
        std::string text = loc->GetString(t.key);
        if (!text.empty()) return text;
    }
    return t.chinese;
}

/// From the SDK's thread: the language table belongs to the main thread, so the text is
/// chosen there and the toast goes on to the interface thread from there.
void PostToast(const PlayerText& t) {
    engine::MainThread::Post([t] { ToastUtils::showToast(Resolve(t)); });
}

void ExitGame() {
    PavoContext::GetInstance().GetActivity().Call("finish");
    engine::JavaClass(PavoFcm::kLaunchActivityClass).CallStatic("exit");
    engine::Application::Quit();
}

UIManager* LiveUIManager() {
    auto found = engine::Engine::Current().FindObjectsOfType<UIManager>(false);
    return found.empty() ? nullptr : found.front();
}

} // namespace

PavoFcm::UnionFcmListenerProxy::UnionFcmListenerProxy()
    : engine::JavaProxy(kListenerInterface) {}

engine::JavaValue PavoFcm::UnionFcmListenerProxy::Invoke(const std::string& method,
                                                         const std::vector<engine::JavaValue>& args) {
    if (method == "onFcm" && args.size() == 2) {
        onFcm(engine::JavaValueAs<int>(args[0], "UnionFcmListener.onFcm"),
              engine::JavaValueAs<std::string>(args[1], "UnionFcmListener.onFcm"));
        return {};
    }
    return engine::JavaProxy::Invoke(method, args);
}

void PavoFcm::UnionFcmListenerProxy::onFcm(int code, const std::string& msg) {
    Log::Info("防沉迷回调-------");
    Log::Info(fmt::format("code = {},msg = {}", code, msg));
    switch (code) {
    case 100: {
        UnionFcmUser user(engine::JavaObject::From(engine::JavaClass(kSdkClass).CallStatic("getUser")));
        (void)user;
        break;
    }
    case 1001:
        PostToast(kYouthModeOff);
        break;
    case 1002:
        PostToast(kYouthModeOn);
        break;
    case 1003:
        PostToast(kNoRecoveryContact);
        break;
    case 2005: {
        // The box belongs to the main thread; the proxy has no state, so any instance will do
        // when this one is not shared.
        std::shared_ptr<UnionFcmListenerProxy> self = weak_from_this().lock();
        if (!self) self = std::make_shared<UnionFcmListenerProxy>();
        engine::MainThread::Post([self] { self->DoExitGame(); });
        break;
    }
    default:
        Log::Info(fmt::format("防沉迷回调 code {} 未处理，继续游戏", code));
        break;
    }
}

void PavoFcm::UnionFcmListenerProxy::DoExitGame() {
    UIManager* ui = LiveUIManager();
    MessageBoxUI* box = ui ? ui->GetPanel<MessageBoxUI>(UConst::MessageBoxUI_PrefabName) : nullptr;
    if (!box) {
        // The check failed: without an interface to ask the player, leave at once.
        Log::Error("防沉迷认证失败: no message box to show, quitting");
        ExitGame();
        return;
    }
    box->ShowMessageOneBtn(
        Resolve(kCheckFailed), [] { ExitGame(); }, Resolve(kOk));
}

void PavoFcm::InitSDK(const std::string& gameId, const std::string& defaultPw, const std::string& mail,
                      int orientation) {
    Log::Info("初始化 青鸾游盒防沉迷 : " + gameId);
    engine::JavaObject builder(kParamBuilderClass);
    engine::JavaObject param = builder.CallObject("setGameId", {gameId})
                                   .CallObject("setDefaultPassword", {defaultPw})
                                   .CallObject("setContact", {mail})
                                   .CallObject("setOrientation", {orientation})
                                   .CallObject("build");
    fcmSDKClass.emplace(kSdkClass);
    engine::JavaObject activity = PavoContext::GetInstance().GetActivity();
    std::shared_ptr<engine::JavaProxy> listener = std::make_shared<UnionFcmListenerProxy>();
    fcmSDKClass->CallStatic("initSDK", {activity.Share(), param.Share(), std::move(listener)});
    fcmSDKClass->CallStatic("setDebug", {false});
}

void PavoFcm::OnDestroy() {
    if (fcmSDKClass) fcmSDKClass->CallStatic("releaseSDK");
    Log::Info("destroy : 游戏对象被销毁了");
}

void PavoFcm::Reflect(engine::TypeBuilder<PavoFcm>& t) {
    Singleton<PavoFcm>::Reflect(t);
    t.Getter("isSdkInit", &PavoFcm::isSdkInit);
    t.Op("InitSDK", &PavoFcm::InitSDK);
}
