/*
 * Caches the Android activity behind a mutex and forwards runnables to its interface thread.
 */
#include "services/PavoContext.h"

#include "engine/platform/AndroidSim.h"
#include "engine/platform/JavaClass.h"
#include "engine/platform/JavaProxy.h"

PavoContext& PavoContext::GetInstance() {
    static PavoContext instance;
    return instance;
}

engine::JavaObject PavoContext::GetActivity() {
    std::lock_guard lock(m_mutex);
    if (!m_activityRead) {
        currentActivity = engine::JavaObject::From(
            engine::JavaClass(engine::AndroidSim::kPlayerClass).GetStatic("currentActivity"));
        // Off Android the field reads as null; asking again later may find the activity.
        m_activityRead = !currentActivity.IsNull();
    }
    return currentActivity;
}

void PavoContext::RunOnUIThread(std::shared_ptr<engine::JavaProxy> runnable) {
    // GetActivity has released the mutex before this call starts, so a runnable executed
    // immediately can ask for the activity without deadlocking.
    GetActivity().Call("runOnUiThread", {std::move(runnable)});
}
