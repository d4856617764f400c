/*
 * Builds the toast through the Java bridge inside a runnable handed to the interface thread, so
 * the calling thread makes none of the Toast calls itself.
 */
#include "services/ToastUtils.h"

#include "engine/platform/AndroidSim.h"
#include "engine/platform/JavaClass.h"
#include "engine/platform/JavaObject.h"
#include "engine/platform/JavaRunnable.h"
#include "services/PavoContext.h"

void ToastUtils::showToast(const std::string& text) {
    PavoContext& context = PavoContext::GetInstance();
    engine::JavaObject activity = context.GetActivity();
    // Activity and text are captured by value because the runnable may run after this function has
    // returned.
    context.RunOnUIThread(engine::JavaRunnable::Make([activity, text] {
        engine::JavaClass toastClass(engine::AndroidSim::kToastClass);
        engine::JavaValue shortLength = toastClass.GetStatic("LENGTH_SHORT");
        engine::JavaObject toast = engine::JavaObject::From(
            toastClass.CallStatic("makeText", {activity.Share(), text, shortLength}));
        toast.Call("show");
    }));
}
