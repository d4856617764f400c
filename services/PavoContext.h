#pragma once
// The game-box plugin's context: the current Android activity and the hop to Android's
// interface thread. One shared instance, not attached to any scene object. Safe from any
// thread (the anti-addiction SDK's verdicts reach it from the SDK's own thread).
#include <memory>
#include <mutex>

#include "engine/platform/JavaObject.h"

namespace engine {
class JavaProxy;
}

class PavoContext {
public:
    /// The shared instance, made on first use.
    static PavoContext& GetInstance();

    /// The activity: on first use read from the static field "currentActivity" of the
    /// engine's Android player class, then kept. Null off Android.
    engine::JavaObject GetActivity();
    /// Hands `runnable` (a java.lang.Runnable) to "runOnUiThread" of the activity.
    void RunOnUIThread(std::shared_ptr<engine::JavaProxy> runnable);

private:
    PavoContext() = default;

    std::mutex m_mutex; // the first GetActivity may come from any thread
    engine::JavaObject currentActivity;
    bool m_activityRead = false;
};
