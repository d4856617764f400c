/*
 * Defines the Java classes the engine answers for itself, each as a table of lambdas built once
 * per call of Make. The lambdas hold no state: per-object data lives in the fields of the
 * JavaObject, and everything process-wide goes through AndroidSim. Calls may come from any thread,
 * so finish hands over to the main thread where needed, and runOnUiThread passes its work to the
 * interface thread.
 */
#include "engine/platform/BuiltinClasses.h"

#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/platform/AndroidSim.h"
#include "engine/platform/JavaProxy.h"

namespace engine {
namespace {

std::string TextArg(const JavaArgs& args, size_t i) {
    // A missing argument reads as empty text. The label counts from one, so index 0 is reported as
    // "argument 1".
    if (i >= args.size()) return {};
    return JavaValueAs<std::string>(args[i], "argument " + std::to_string(i + 1));
}

JavaValue Obj(const JavaObject& o) {
    // A null object becomes an empty JavaValue, the form in which these methods answer null.
    return o.IsNull() ? JavaValue{} : JavaValue(o.Share());
}

JavaClassDef AppClass() {
    JavaClassDef c;
    c.staticMethods["GetChannel"] = [](const JavaArgs&) -> JavaValue {
        // An absent channel answers null, which callers can tell apart from a channel that is an
        // empty string.
        if (auto channel = AndroidSim::Channel()) return *channel;
        return {};
    };
    c.staticMethods["Share"] = [](const JavaArgs& args) -> JavaValue {
        AndroidSim::RecordShare(TextArg(args, 0));
        return {};
    };
    c.staticMethods["OpenOnPavo"] = [](const JavaArgs& args) -> JavaValue {
        AndroidSim::RecordOpenOnPavo(TextArg(args, 0));
        return {};
    };
    return c;
}

// java.io.File, as far as a path goes.
JavaClassDef FileClass() {
    JavaClassDef c;
    c.constructor = [](const JavaObject& self, const JavaArgs& args) {
        self.SetField("path", TextArg(args, 0));
    };
    auto path = [](const JavaObject& self, const JavaArgs&) { return self.GetField("path"); };
    c.methods["getPath"] = path;
    c.methods["getAbsolutePath"] = [](const JavaObject& self, const JavaArgs&) -> JavaValue {
        std::string p = JavaValueAs<std::string>(self.GetField("path"), "java.io.File");
        // An empty path is returned unchanged instead of being resolved against the working
        // directory.
        return p.empty() ? p : std::filesystem::absolute(p).string();
    };
    c.methods["exists"] = [](const JavaObject& self, const JavaArgs&) -> JavaValue {
        // The error_code overload makes a lookup that fails answer false rather than throw.
        std::error_code ec;
        return std::filesystem::exists(JavaValueAs<std::string>(self.GetField("path"), "java.io.File"), ec);
    };
    return c;
}

JavaClassDef EnvironmentClass() {
    JavaClassDef c;
    c.staticMethods["getExternalStorageDirectory"] = [](const JavaArgs&) -> JavaValue {
        std::filesystem::path root = AndroidSim::ExternalStorageRoot();
        if (root.empty()) return {};
        return Obj(JavaObject("java.io.File", {root.string()}));
    };
    return c;
}

JavaClassDef ActivityClass() {
    JavaClassDef c;
    c.constructor = [](const JavaObject&, const JavaArgs&) {};
    c.staticFields["currentActivity"] = [] { return Obj(AndroidSim::CurrentActivity()); };
    c.methods["finish"] = [](const JavaObject&, const JavaArgs&) -> JavaValue {
        Log::Engine(LogLevel::Info, "android", "activity finish");
        // Quit runs on the main thread: at once when already there, otherwise queued, in which
        // case this call returns before the quit happens.
        if (MainThread::IsMainThread())
            Application::Quit();
        else
            MainThread::Post([] { Application::Quit(); });
        return {};
    };
    c.methods["runOnUiThread"] = [](const JavaObject&, const JavaArgs& args) -> JavaValue {
        // Two nulls are possible: get_if gives a null pointer when the argument holds another
        // type, and the proxy pointer inside may itself be null.
        auto* runnable = args.empty() ? nullptr : std::get_if<std::shared_ptr<JavaProxy>>(&args[0]);
        if (!runnable || !*runnable) {
            Log::Engine(LogLevel::Warning, "android", "runOnUiThread needs a java.lang.Runnable");
            return {};
        }
        // The copied shared pointer keeps the runnable alive until the interface thread gets to
        // it, after this call has returned.
        AndroidSim::RunOnUiThread([r = *runnable] { r->Invoke("run", {}); });
        return {};
    };
    return c;
}

JavaClassDef ToastClass() {
    JavaClassDef c;
    c.constructor = [](const JavaObject&, const JavaArgs&) {};
    c.staticFields["LENGTH_SHORT"] = [] { return JavaValue(0); };
    c.staticFields["LENGTH_LONG"] = [] { return JavaValue(1); };
    // makeText(context, text, duration)
    c.staticMethods["makeText"] = [](const JavaArgs& args) -> JavaValue {
        JavaObject toast(AndroidSim::kToastClass);
        // The text is the second argument, since the first is the context, which is not used.
        // Without a third argument the duration is 0, the short one.
        toast.SetField("text", TextArg(args, 1));
        toast.SetField("duration", args.size() > 2 ? args[2] : JavaValue(0));
        return Obj(toast);
    };
    c.methods["setText"] = [](const JavaObject& self, const JavaArgs& args) -> JavaValue {
        self.SetField("text", TextArg(args, 0));
        return {};
    };
    c.methods["show"] = [](const JavaObject& self, const JavaArgs&) -> JavaValue {
        // Text and duration are read at show time, so an earlier setText counts. Just the value 1,
        // LENGTH_LONG, makes a long toast; any other number gives a short one.
        AndroidSim::ShowToast(JavaValueAs<std::string>(self.GetField("text"), "Toast.text"),
                              JavaValueAs<int>(self.GetField("duration"), "Toast.duration") == 1);
        return {};
    };
    return c;
}

} // namespace

std::map<std::string, JavaClassDef> BuiltinClasses::Make() {
    std::map<std::string, JavaClassDef> m;
    m[kAppClass] = AppClass();
    m["java.io.File"] = FileClass();
    m["android.os.Environment"] = EnvironmentClass();
    m[AndroidSim::kPlayerClass] = ActivityClass();
    m[AndroidSim::kToastClass] = ToastClass();
    return m;
}

} // namespace engine
