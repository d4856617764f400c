#pragma once
// The bridge to the game-box's anti-addiction SDK (Android classes under "com.pavo"). The
// ad-mediation manager adds it as the child "PavoFcm"; nothing calls InitSDK by itself (the
// automation driver can: `call PavoFcm InitSDK "gameId" "pw" "mail" 1`).
//
// Threads: InitSDK and the release run on the main thread. The SDK calls the listener's
// onFcm on a thread of its own: logging and toasts are safe there, the failed-check exit
// (2005) is handed to the main thread before it touches the interface.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/platform/JavaClass.h"
#include "engine/platform/JavaProxy.h"
#include "foundation/Singleton.h"

class PavoFcm : public engine::Singleton<PavoFcm> {
public:
    static constexpr const char* kSdkClass = "com.pavo.union.fcm.UnionFcmSDK";
    static constexpr const char* kListenerInterface = "com.pavo.union.fcm.UnionFcmListener";
    static constexpr const char* kParamBuilderClass = "com.pavo.union.fcm.UnionFcmParam$Builder";
    static constexpr const char* kLaunchActivityClass = "com.pavo.fcm.sdk.LaunchActivity";

    /// What the SDK's listener interface calls; the Android side sees an implementation of
    /// "com.pavo.union.fcm.UnionFcmListener".
    class UnionFcmListenerProxy : public engine::JavaProxy,
                                  public std::enable_shared_from_this<UnionFcmListenerProxy> {
    public:
        UnionFcmListenerProxy();

        /// One verdict of the SDK (any thread): 100 reads the user, 1001/1002/1003 toast,
        /// 2005 exits through a message box on the main thread; other codes are logged only.
        void onFcm(int code, const std::string& msg);
        /// Main thread: the one-button message box; its button finishes the activity, ends
        /// the SDK's screens and quits.
        void DoExitGame();

        /// "onFcm"(int, String) from the Android side.
        engine::JavaValue Invoke(const std::string& method,
                                 const std::vector<engine::JavaValue>& args) override;
    };

    /// Sets the SDK up with the game's parameters and a new listener (main thread).
    void InitSDK(const std::string& gameId, const std::string& defaultPw, const std::string& mail,
                 int orientation);
    /// Releases the SDK when InitSDK ran.
    void OnDestroy() override;

    /// InitSDK has run (fcmSDKClass is set).
    bool isSdkInit() const { return fcmSDKClass.has_value(); }

    static void Reflect(engine::TypeBuilder<PavoFcm>& t);

private:
    std::optional<engine::JavaClass> fcmSDKClass;
};
