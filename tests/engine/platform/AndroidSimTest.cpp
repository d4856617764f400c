// The built-in stand-ins: the app's class, external storage, the activity and its interface
// thread, and the settings that drive them.
#include <atomic>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/core/MainThread.h"
#include "engine/core/Reflection.h"
#include "engine/platform/AndroidSimulator.h"
#include "engine/platform/Java.h"
#include "tests/engine/platform/PlatformFixture.h"

namespace {

using engine::AndroidSim;
using engine::JavaClass;
using engine::JavaObject;
using engine::JavaValue;

class AndroidSimTest : public platformtest::PlatformTest {
protected:
    // An engine whose resources hold only the given AndroidSim.asset.
    std::unique_ptr<engine::Engine> EngineWithAsset(const std::string& json) {
        std::filesystem::create_directories(resources.path / "Settings");
        resources.Write("Settings/AndroidSim.asset", json);
        // Shares the fixture's data directory but reads its resources from the temporary folder,
        // so the asset written above is the one that is found.
        engine::EngineConfig c = platformtest::AndroidConfig(dir.path);
        c.resourceDir = resources.path;
        auto other = std::make_unique<engine::Engine>(c);
        AndroidSim::Install(*other);
        return other;
    }
    testsupport::TempDataDir resources{"platform-res"};
};

TEST_F(AndroidSimTest, GetChannelAnswersWhatTheSettingsSay) {
    struct Case {
        const char* what;
        const char* asset; // nullptr: no asset loaded
        std::function<void()> overrides;
        // std::monostate stands for a Java null and differs from an empty string: with nothing set
        // the answer is "", while a channel that is not reported gives null.
        JavaValue expected;
    };
    const Case cases[] = {
        {"nothing set", nullptr, [] {}, std::string()},
        {"set at run time", nullptr, [] { AndroidSim::SetChannel("Pavo"); }, std::string("Pavo")},
        {"not reported", nullptr, [] { AndroidSim::SetReportsChannel(false); }, std::monostate{}},
        {"from the asset", R"({"channel": "TapTap"})", [] {}, std::string("TapTap")},
        {"asset says null", R"({"channel": "TapTap", "reportsChannel": false})", [] {}, std::monostate{}},
        {"override wins over the asset", R"({"channel": "TapTap"})",
         [] { AndroidSim::SetChannel("CoolApk"); }, std::string("CoolApk")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Overrides live in static state, so each case has to start by dropping those of the one
        // before.
        AndroidSim::Reset();
        // Applied before the asset is loaded, so the last case also proves that a later load does
        // not overwrite a value set at run time.
        c.overrides();
        // Declared outside the if so that the engine with the asset is still alive when GetChannel
        // is called.
        std::unique_ptr<engine::Engine> other;
        if (c.asset) other = EngineWithAsset(c.asset);
        EXPECT_EQ(JavaClass("com.vomogame.stonedelver.App").CallStatic("GetChannel"), c.expected);
    }
}

// The name must end in ".App" with a package in front. "a.App" is enough, while "App" has no
// package and "com.x.Apps" has a different last part, so both answer null.
TEST_F(AndroidSimTest, AnyClassNamedAfterAPackageWithAppIsTheAppClass) {
    AndroidSim::SetChannel("WDJ");
    for (const char* name : {"com.vomogame.stonedelver.App", "a.App"})
        EXPECT_EQ(JavaClass(name).CallStaticAs<std::string>("GetChannel"), "WDJ") << name;
    EXPECT_TRUE(std::holds_alternative<std::monostate>(JavaClass("App").CallStatic("GetChannel")));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(JavaClass("com.x.Apps").CallStatic("GetChannel")));
}

TEST_F(AndroidSimTest, SettingsReadAsTextNumbersAndSwitches) {
    auto other = EngineWithAsset(R"({"values": {"fcm.verdict": "1002", "ad.delay": "0.5", "ad.fails": "yes",
                                                "bad": "12abc"}})");
    // Replaces the asset's "yes" with "off". The check below passes true as its default, so a
    // false result can come only from the override.
    AndroidSim::SetSetting("ad.fails", "off");
    EXPECT_EQ(AndroidSim::GetSetting("fcm.verdict"), "1002");
    EXPECT_EQ(AndroidSim::GetSettingInt("fcm.verdict", 0), 1002);
    EXPECT_DOUBLE_EQ(AndroidSim::GetSettingNumber("ad.delay", 9), 0.5);
    EXPECT_FALSE(AndroidSim::GetSettingBool("ad.fails", true)); // the override wins
    // The text has to be a number as a whole: "12abc" gives the default -1, not 12.
    EXPECT_EQ(AndroidSim::GetSettingInt("bad", -1), -1);
    EXPECT_EQ(AndroidSim::GetSetting("absent", "dflt"), "dflt");
    EXPECT_TRUE(AndroidSim::GetSettingBool("absent", true));
    // Four keys came from the asset. Overriding ad.fails replaces its entry instead of adding one,
    // and asking for "absent" does not create it.
    EXPECT_EQ(AndroidSim::settings().size(), 4u);
}

TEST_F(AndroidSimTest, ShareAndOpenOnPavoAreRecordedAndLogged) {
    JavaClass app("com.vomogame.stonedelver.App");
    app.CallStatic("Share", {std::string("来挖矿吧")});
    app.CallStatic("OpenOnPavo", {std::string("10234")});
    EXPECT_EQ(AndroidSim::sharedTexts(), std::vector<std::string>{"来挖矿吧"});
    EXPECT_EQ(AndroidSim::openedOnPavo(), std::vector<std::string>{"10234"});
    EXPECT_TRUE(log.Contains("android: share 来挖矿吧"));
    EXPECT_TRUE(log.Contains("android: open on Pavo 10234"));
}

TEST_F(AndroidSimTest, ExternalStorageIsAFolderInTheDataDirectory) {
    JavaObject root =
        JavaObject::From(JavaClass("android.os.Environment").CallStatic("getExternalStorageDirectory"));
    ASSERT_FALSE(root.IsNull());
    const std::string path = root.CallAs<std::string>("getAbsolutePath");
    // The expected path is made absolute as well, because getAbsolutePath must answer that form
    // even if the data directory were given as a relative one.
    EXPECT_EQ(path, std::filesystem::absolute(dir.path / "external-storage").string());
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_TRUE(root.CallAs<bool>("exists"));
}

// Uses a plain TEST because the fixture's engine has a data directory. AndroidSim is static, so it
// is reset by hand at both ends.
TEST(AndroidSimNoDataTest, WithoutADataDirectoryThereIsNoExternalStorage) {
    AndroidSim::Reset();
    engine::EngineConfig c;
    c.platform = engine::RuntimePlatform::Android;
    engine::Engine e(c);
    engine::LogCapture log;
    EXPECT_TRUE(std::holds_alternative<std::monostate>(
        JavaClass("android.os.Environment").CallStatic("getExternalStorageDirectory")));
    EXPECT_TRUE(log.Contains("no external storage"));
    AndroidSim::Reset();
}

// Reaches the activity the way Java code does, through the static field of the player class, to be
// compared with the simulator's own accessor.
JavaObject CurrentActivityByField() {
    return JavaObject::From(JavaClass(AndroidSim::kPlayerClass).GetStatic("currentActivity"));
}

TEST_F(AndroidSimTest, TheCurrentActivityIsOneObjectAndFinishQuits) {
    JavaObject activity = CurrentActivityByField();
    ASSERT_FALSE(activity.IsNull());
    // Checks identity and not equal content: both routes must lead to the same object.
    EXPECT_TRUE(activity.SameAs(AndroidSim::CurrentActivity()));
    EXPECT_FALSE(engine::Application::isQuitting());
    activity.Call("finish");
    EXPECT_TRUE(engine::Application::isQuitting());
    EXPECT_TRUE(log.Contains("android: activity finish"));
}

TEST_F(AndroidSimTest, FinishOnTheInterfaceThreadQuitsOnTheMainThread) {
    JavaObject activity = AndroidSim::CurrentActivity();
    // The lambda holds its own copy of the handle, so it does not depend on the local variable
    // while it runs on the other thread.
    activity.Call("runOnUiThread", {std::shared_ptr<engine::JavaProxy>(
                                       engine::JavaRunnable::Make([activity] { activity.Call("finish"); }))});
    // Waits until the interface thread has run what was posted, so finish has certainly been
    // called before the next check.
    AndroidSim::FlushUiThread();
    EXPECT_FALSE(engine::Application::isQuitting()); // handed over, not yet taken
    // The quit request is taken up by the engine's step on the main thread, which is why
    // isQuitting changes only here.
    e.Step(1.f / 30);
    EXPECT_TRUE(engine::Application::isQuitting());
}

TEST_F(AndroidSimTest, RunOnUiThreadRunsInOrderOffTheMainThread) {
    // A plain vector is enough: only the interface thread writes to it, and the test reads it
    // after FlushUiThread.
    std::vector<int> order;
    std::atomic<int> onMain{0}, onUi{0};
    JavaObject activity = AndroidSim::CurrentActivity();
    // The runnables capture i by copy, since the loop has moved on by the time they run; the
    // counters and order are captured by reference and outlive the flush.
    for (int i = 0; i < 3; ++i)
        activity.Call("runOnUiThread", {std::shared_ptr<engine::JavaProxy>(engine::JavaRunnable::Make([&, i] {
                          order.push_back(i);
                          // The bool adds 0 or 1, so the totals tell how many of the three runs
                          // were on each thread.
                          onMain += engine::MainThread::IsMainThread();
                          onUi += AndroidSim::IsUiThread();
                      }))});
    AndroidSim::FlushUiThread();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(onMain, 0);
    EXPECT_EQ(onUi, 3);
    EXPECT_FALSE(AndroidSim::IsUiThread());
}

TEST_F(AndroidSimTest, RunOnUiThreadWithoutARunnableIsRefused) {
    // A string is passed where a proxy is expected; the call must log the reason and carry on.
    AndroidSim::CurrentActivity().Call("runOnUiThread", {std::string("not a runnable")});
    EXPECT_TRUE(log.Contains("runOnUiThread needs a java.lang.Runnable"));
}

TEST_F(AndroidSimTest, InstallMakesTheSimulatorObjectOnlyOnAndroid) {
    AndroidSim::Install(e);
    auto sims = e.FindObjectsOfType<engine::AndroidSimulator>();
    ASSERT_EQ(sims.size(), 1u);
    // Living in the scene that is not destroyed keeps the simulator object across scene changes.
    EXPECT_EQ(sims[0]->gameObject()->scene(), e.scenes().dontDestroyScene());
    EXPECT_EQ(sims[0]->name(), "AndroidSimulator");

    // An engine with the default configuration is not an Android one, so the same Install call
    // must leave it without a simulator.
    engine::Engine desktop;
    AndroidSim::Install(desktop);
    EXPECT_TRUE(desktop.FindObjectsOfType<engine::AndroidSimulator>().empty());
}

// The component is a window onto the static AndroidSim state: writing a field by reflection or
// calling SetValues must change what Java calls and GetSetting answer.
TEST_F(AndroidSimTest, TheSimulatorsFieldsAreTheSimulatedSide) {
    AndroidSim::Install(e);
    auto* sim = e.FindObjectsOfType<engine::AndroidSimulator>().at(0);
    const engine::TypeInfo& t = engine::TypeOf<engine::AndroidSimulator>();
    engine::ReadContext rc;
    ASSERT_NE(t.FindField("channel"), nullptr);
    t.FindField("channel")->Set(sim, engine::Value(std::string("GameQuill")), rc);
    EXPECT_EQ(JavaClass("x.App").CallStaticAs<std::string>("GetChannel"), "GameQuill");
    sim->SetValues({{"fcm.verdict", "2005"}});
    EXPECT_EQ(AndroidSim::GetSettingInt("fcm.verdict", 0), 2005);
    // These fields are looked up by their text names, so renaming one in the reflection breaks
    // this list.
    for (const char* field :
         {"reportsChannel", "toasts", "sharedTexts", "openedOnPavo", "values", "currentToast"})
        EXPECT_NE(t.FindField(field), nullptr) << field;
}

} // namespace
