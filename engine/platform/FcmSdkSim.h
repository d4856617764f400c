#pragma once
// Stand-in for the game-box's anti-addiction SDK (Android classes under "com.pavo"):
//
//   com.pavo.union.fcm.UnionFcmParam$Builder  setGameId / setDefaultPassword / setContact
//                                             (text), setOrientation (int), build
//   com.pavo.union.fcm.UnionFcmSDK            static initSDK(activity, param, listener),
//                                             setDebug(bool), getUser(), releaseSDK()
//   com.pavo.union.fcm.UnionFcmUser           getUserId / getNick / getType / getAccessToken
//   com.pavo.fcm.sdk.LaunchActivity           static exit()
//
// After initSDK the SDK "checks" the player and calls the listener's onFcm(int, String) on
// its own thread with each verdict of the setting "fcm.verdict": codes separated by commas,
// each optionally "code:message" (default "100", a verified player). The first verdict comes
// "fcm.delayMs" after initSDK (default 500), the next ones "fcm.intervalMs" apart (default
// 300). The user's id, nick and type come from "fcm.userId", "fcm.nick", "fcm.userType".
// Tests and tools can also send a verdict at any time with SendVerdict.
#include <map>
#include <string>

#include "engine/platform/JavaRegistry.h"
#include "engine/platform/SimServiceThread.h"

namespace engine {

class FcmSdkSim {
public:
    static constexpr const char* kBuilderClass = "com.pavo.union.fcm.UnionFcmParam$Builder";
    static constexpr const char* kParamClass = "com.pavo.union.fcm.UnionFcmParam";
    static constexpr const char* kSdkClass = "com.pavo.union.fcm.UnionFcmSDK";
    static constexpr const char* kUserClass = "com.pavo.union.fcm.UnionFcmUser";
    static constexpr const char* kLaunchActivityClass = "com.pavo.fcm.sdk.LaunchActivity";
    static constexpr const char* kListenerInterface = "com.pavo.union.fcm.UnionFcmListener";

    /// The stand-in's classes by Java name.
    static std::map<std::string, JavaClassDef> Classes();
    /// Registers Classes() with the JavaRegistry (again after a JavaRegistry::Reset).
    static void Register();

    /// What the game handed to the SDK, for tests and the log.
    struct State {
        bool initialized = false; // initSDK ran and releaseSDK did not since
        bool debug = true;        // the SDK's own default until setDebug
        bool hadActivity = false; // initSDK got a non-null activity
        std::string gameId, defaultPassword, contact;
        int orientation = 0;
        int initCount = 0, releaseCount = 0, exitCount = 0, verdictsSent = 0;
    };
    static State state();

    /// Any thread: delivers onFcm(code, msg) to the listener on the SDK's thread after
    /// `delay`; false (nothing sent) when the SDK is not initialised. An empty `msg` takes the
    /// SDK's message for the code.
    static bool SendVerdict(int code, std::string msg = {}, SimServiceThread::Millis delay = {});
    /// The SDK's own message for a code ("unknown code" for codes it does not have).
    static std::string DefaultMessage(int code);
    /// The SDK's thread (tests: manual clock, Flush).
    static SimServiceThread& Thread();
    /// Back to a fresh SDK: waiting verdicts dropped, listener and state forgotten.
    static void Reset();
};

} // namespace engine
