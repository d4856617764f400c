// Classes and methods by name, unknown names, builder chains, proxies called back from the
// Android side's own threads, typed results.
#include <functional>
#include <thread>

#include "engine/core/MainThread.h"
#include "engine/platform/Java.h"
#include "tests/engine/platform/PlatformFixture.h"

namespace {

using engine::JavaArgs;
using engine::JavaClass;
using engine::JavaClassDef;
using engine::JavaObject;
using engine::JavaValue;

class JavaBridgeTest : public platformtest::PlatformTest {};

// Every call is made twice and its message must appear exactly once, so a game that calls a
// missing method on each frame does not flood the log.
TEST_F(JavaBridgeTest, UnknownNamesAnswerNullAndAreLoggedOnce) {
    struct Case {
        const char* what;
        // Returns the bridge's answer, except for the constructor case, which yields no JavaValue
        // of its own and returns IsNull() as a bool instead.
        std::function<JavaValue()> call;
        const char* logged;
    };
    const Case cases[] = {
        {"static of unknown class", [] { return JavaClass("com.nobody.Sdk").CallStatic("init"); },
         "android: no class com.nobody.Sdk"},
        {"unknown static method", [] { return JavaClass("android.os.Environment").CallStatic("getRoot"); },
         "android: no method android.os.Environment.getRoot"},
        {"unknown static field", [] { return JavaClass("android.widget.Toast").GetStatic("LENGTH_HUGE"); },
         "android: no field android.widget.Toast.LENGTH_HUGE"},
        {"instance of unknown class", [] { return JavaValue(JavaObject("com.nobody.Builder").IsNull()); },
         "android: no class com.nobody.Builder"},
        {"unknown instance method",
         [] { return JavaObject("java.io.File", {std::string("/x")}).Call("delete"); },
         "android: no method java.io.File.delete"},
        {"call on a null object", [] { return JavaObject().Call("show"); },
         "android: call of show on a null object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JavaValue first = c.call();
        JavaValue second = c.call();
        // A bool marks the constructor case, where true means that a null object came back. The
        // others must answer null both times.
        if (std::holds_alternative<bool>(first)) {
            EXPECT_TRUE(std::get<bool>(first)) << "the object should be null";
        } else {
            EXPECT_TRUE(std::holds_alternative<std::monostate>(first));
            EXPECT_TRUE(std::holds_alternative<std::monostate>(second));
        }
        EXPECT_EQ(log.Count(c.logged), 1u);
    }
}

// Off Android the bridge stops before any lookup: the various calls share a single "not on
// Android" line, and no missing class is reported.
TEST(JavaBridgeDesktopTest, CallsOnTheDesktopAnswerNullAndSaySoOnce) {
    engine::AndroidSim::Reset();
    engine::Engine desktop;
    engine::LogCapture log;
    EXPECT_TRUE(std::holds_alternative<std::monostate>(JavaClass("com.x.App").CallStatic("GetChannel")));
    EXPECT_TRUE(JavaObject("java.io.File", {std::string("/")}).IsNull());
    EXPECT_TRUE(engine::AndroidSim::CurrentActivity().IsNull());
    EXPECT_FALSE(JavaClass("android.os.Environment").Exists());
    EXPECT_EQ(log.Count("android: not on Android"), 1u);
    EXPECT_EQ(log.Count("no class"), 0u);
    engine::AndroidSim::Reset();
}

// Models a Java builder with two registered classes. Each setter returns the object it was called
// on, and build creates a separate object from the collected fields.
TEST_F(JavaBridgeTest, BuilderChainWorksOnOneInstance) {
    JavaClassDef builder;
    builder.constructor = [](const JavaObject&, const JavaArgs&) {};
    for (const char* setter : {"setGameId", "setContact"})
        builder.methods[setter] = [name = std::string(setter)](const JavaObject& self,
                                                               const JavaArgs& a) -> JavaValue {
            // Stored under the setter's own name, so "g7" sits in the field "setGameId" until
            // build copies it to "gameId" of the new object.
            self.SetField(name, a.at(0));
            // Returning the same instance is what lets the calls be chained; a copy would fail the
            // SameAs check below.
            return self.Share();
        };
    builder.methods["build"] = [](const JavaObject& self, const JavaArgs&) -> JavaValue {
        JavaObject param("test.Param");
        param.SetField("gameId", self.GetField("setGameId"));
        param.SetField("contact", self.GetField("setContact"));
        return param.Share();
    };
    // The builder may be registered before test.Param, because build looks that class up only when
    // it is called.
    engine::JavaRegistry::RegisterClass("test.Param$Builder", builder);
    engine::JavaRegistry::RegisterClass("test.Param",
                                        {.constructor = [](const JavaObject&, const JavaArgs&) {}});

    JavaObject b("test.Param$Builder");
    JavaObject afterFirst = b.CallObject("setGameId", {std::string("g7")});
    EXPECT_TRUE(afterFirst.SameAs(b));
    JavaObject param = afterFirst.CallObject("setContact", {std::string("a@b.c")}).CallObject("build");
    ASSERT_FALSE(param.IsNull());
    EXPECT_EQ(param.className(), "test.Param");
    EXPECT_EQ(std::get<std::string>(param.GetField("gameId")), "g7");
    EXPECT_EQ(std::get<std::string>(param.GetField("contact")), "a@b.c");
}

// Both names fit the rule for app classes, so the different answers show that an exact entry is
// looked up first. Removing it makes the name fall back to the app class instead of becoming
// unknown.
TEST_F(JavaBridgeTest, AnExactRegistrationWinsOverTheAppClass) {
    engine::JavaRegistry::RegisterClass(
        "com.other.App",
        {.staticMethods = {{"GetChannel", [](const JavaArgs&) { return JavaValue(std::string("X")); }}}});
    engine::AndroidSim::SetChannel("Pavo");
    EXPECT_EQ(JavaClass("com.other.App").CallStaticAs<std::string>("GetChannel"), "X");
    EXPECT_EQ(JavaClass("com.vomogame.stonedelver.App").CallStaticAs<std::string>("GetChannel"), "Pavo");
    engine::JavaRegistry::UnregisterClass("com.other.App");
    EXPECT_EQ(JavaClass("com.other.App").CallStaticAs<std::string>("GetChannel"), "Pavo");
}

// A listener implemented in C++ that notes what the Android side told it and on which thread.
class Listener : public engine::JavaProxy {
public:
    Listener()
        : JavaProxy("test.Sdk$Listener") {}
    JavaValue Invoke(const std::string& method, const std::vector<JavaValue>& args) override {
        // Anything but onFcm goes to the base class, which logs the unknown method under this
        // proxy's interface name.
        if (method != "onFcm") return JavaProxy::Invoke(method, args);
        code = engine::JavaValueAs<int>(args.at(0), "code");
        msg = engine::JavaValueAs<std::string>(args.at(1), "msg");
        onMainThread = engine::MainThread::IsMainThread();
        return {};
    }
    int code = 0;
    std::string msg;
    // Starts as true so that a callback that never came, or came on the main thread, fails the
    // test.
    bool onMainThread = true;
};

TEST_F(JavaBridgeTest, TheAndroidSideCallsAProxyFromItsOwnThread) {
    // Declared outside the lambda, which fills it by reference, so that the test can join the
    // thread later.
    std::thread sdkThread;
    engine::JavaRegistry::RegisterClass(
        "test.Sdk", {.staticMethods = {{"init", [&sdkThread](const JavaArgs& a) -> JavaValue {
                                            auto listener =
                                                std::get<std::shared_ptr<engine::JavaProxy>>(a.at(0));
                                            // The thread holds its own shared_ptr, so the listener
                                            // stays alive for as long as the thread uses it.
                                            sdkThread = std::thread([listener] {
                                                listener->Invoke("onFcm", {1002, std::string("youth mode")});
                                                listener->Invoke("onUnknown", {});
                                            });
                                            return {};
                                        }}}});
    auto listener = std::make_shared<Listener>();
    JavaClass("test.Sdk").CallStatic("init", {std::shared_ptr<engine::JavaProxy>(listener)});
    // Must come before the checks: the listener's fields have no lock, and the join guarantees
    // that its writes are finished and visible. A std::thread destroyed while still joinable would
    // also end the process.
    sdkThread.join();
    EXPECT_EQ(listener->code, 1002);
    EXPECT_EQ(listener->msg, "youth mode");
    EXPECT_FALSE(listener->onMainThread);
    EXPECT_TRUE(log.Contains("android: no method test.Sdk$Listener.onUnknown"));
}

// Numbers convert between the numeric types, so the int 1 reads as 1.0 or 1LL. A string asked for
// as a number, or the reverse, gives the type's default value and a log line naming both types.
TEST_F(JavaBridgeTest, TypedResultsConvertNumbersAndDefaultOnMismatch) {
    JavaClass toast("android.widget.Toast");
    EXPECT_EQ(toast.GetStaticAs<int>("LENGTH_LONG"), 1);
    EXPECT_EQ(toast.GetStaticAs<double>("LENGTH_LONG"), 1.0);
    EXPECT_EQ(toast.GetStaticAs<long long>("LENGTH_LONG"), 1LL);
    engine::AndroidSim::SetChannel("Pavo");
    // The answer "Pavo" is a string, so the int result is 0, and the message names the class and
    // method that were called.
    EXPECT_EQ(JavaClass("a.App").CallStaticAs<int>("GetChannel"), 0);
    EXPECT_TRUE(log.Contains("a.App.GetChannel answered string where int was expected"));
    EXPECT_EQ(toast.GetStaticAs<std::string>("LENGTH_LONG"), "");
    EXPECT_TRUE(log.Contains("answered int where string was expected"));
}

} // namespace
