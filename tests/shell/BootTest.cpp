// The boot scene's parts: the build settings (file, environment, overrides, a missing or
// refused file), the logo that loads the next scene after its time, the intro movie (over
// white, filling the screen, skipped by a touch or a key) that loads the game scene after
// it, the choice of one of them, and the boot scene file itself.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/ProgramTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/video/MoviePlayer.h"
#include "engine/video/VideoClip.h"
#include "gameplay/GameplayTypes.h"
#include "services/SDKManager.h"
#include "shell/BootLoader.h"
#include "shell/BuildSettings.h"
#include "shell/LogoPanel.h"
#include "shell/Main.h"
#include "shell/SplashVideo.h"
#include "tests/support/GameSetUp.h"
#include "tests/support/TempDataDir.h"

namespace {

// The frame count matters: the play-through test expects exactly this many frames to be presented.
const std::string kTinyMovie = std::string(STONEDELVER_TEST_DATA_DIR) + "/video/Video/tiny.webm"; // 10 frames

/// An engine over a resources folder of the test's own: a small "Next" scene and whatever
/// settings file a test writes.
class BootTest : public ::testing::Test {
protected:
    BootTest()
        : engine(engine::EngineConfig{.resourceDir = res.path, .dataDir = data.path, .seed = 2}) {
        // Messages are checked through the capture below, so the console is kept quiet while a
        // test runs.
        engine::Log::SetConsole(false);
        RegisterGameTypes();
        // Overrides are static and outlive a fixture. They are cleared here and again in the
        // destructor, so no test inherits another's settings.
        BuildSettings::ClearOverrides();
        std::filesystem::create_directories(res.path / "Scenes");
        std::filesystem::create_directories(res.path / "Settings");
        // The single object "Arrived" lets a test tell that the scene's contents were loaded, not
        // just that its name became active.
        res.Write("Scenes/Next.scene", R"({"objects": [{"name": "Arrived"}]})");
        engine.scenes().CreateScene("Boot");
    }
    // The presenter set by the movie tests holds a pointer to the fixture, so it has to be removed
    // before the fixture is gone.
    ~BootTest() override {
        BuildSettings::ClearOverrides();
        engine::MoviePlayer::SetPresenter({});
        engine::Log::SetConsole(true);
    }

    std::string ActiveScene() { return engine.scenes().GetActiveScene()->name(); }
    double Now() { return engine.time().time; }
    // Steps whole frames until the clock reaches t, so it can overshoot by part of a frame. Tests
    // that check a moment leave a margin on both sides of it.
    void RunUntil(double t) {
        while (Now() < t)
            engine.StepFrames(1);
    }
    // Call this before BuildSettings::Get(), which is what reads the file.
    void WriteBuildSettings(const std::string& json) { res.Write("Settings/BuildSettings.asset", json); }

    // The two folders are declared before the engine because its configuration takes their paths.
    // Destruction runs in reverse, so the engine is gone before its folders are.
    testsupport::TempDataDir res{"boot-res"};
    testsupport::TempDataDir data{"boot-data"};
    engine::Engine engine;
    engine::LogCapture log;
};

// --- build settings --------------------------------------------------------------------

TEST_F(BootTest, TheSettingsFileGivesTheBuildsValues) {
    // The file may open with a line comment, which strict JSON does not allow, and enum values are
    // written by name, such as "CoolApk".
    WriteBuildSettings(R"(// a comment
        {"isDebug": true, "showVersion": "2.0.1", "identifier": "com.example.x", "curVersion": 1,
         "gameType": "Stonedelver", "channelType": "CoolApk", "boot": "movie", "ageTipUrl": "https://e.test/a"})");
    const BuildSettings s = BuildSettings::Get();
    EXPECT_TRUE(s.isDebug);
    EXPECT_EQ(s.showVersion, "2.0.1");
    EXPECT_EQ(s.identifier, "com.example.x");
    EXPECT_EQ(s.curVersion, 1);
    EXPECT_EQ(s.gameType, EGameType::Stonedelver);
    EXPECT_EQ(s.channelType, EChannelType::CoolApk);
    EXPECT_EQ(s.boot, "movie");
    EXPECT_EQ(s.ageTipUrl, "https://e.test/a");
}

TEST_F(BootTest, TheEnvironmentAndThenOverridesReplaceFileValues) {
    // There are three layers. showVersion goes from 2.0.1 in the file to 2.0.2 in the environment,
    // and boot goes from "logo" to "movie" to the override "pavo". isDebug is not in the file at
    // all, so an environment value does not need one to replace.
    WriteBuildSettings(R"({"showVersion": "2.0.1", "curVersion": 1, "boot": "logo"})");
    ::setenv("STONEDELVER_SHOW_VERSION", "2.0.2", 1);
    ::setenv("STONEDELVER_CUR_VERSION", "2", 1);
    ::setenv("STONEDELVER_IS_DEBUG", "true", 1);
    ::setenv("STONEDELVER_BOOT", "movie", 1);
    ASSERT_TRUE(BuildSettings::SetOverride("boot", "pavo"));
    // The settings are read while the variables are set and kept as a copy. The variables are then
    // removed before any check, because the environment belongs to the whole process and would
    // reach later tests.
    const BuildSettings s = BuildSettings::Get();
    ::unsetenv("STONEDELVER_SHOW_VERSION");
    ::unsetenv("STONEDELVER_CUR_VERSION");
    ::unsetenv("STONEDELVER_IS_DEBUG");
    ::unsetenv("STONEDELVER_BOOT");
    EXPECT_EQ(s.showVersion, "2.0.2");
    EXPECT_EQ(s.curVersion, 2);
    EXPECT_TRUE(s.isDebug);
    EXPECT_EQ(s.boot, "pavo");
}

TEST_F(BootTest, AValueAFieldCannotTakeIsRefusedAndTheRestStays) {
    WriteBuildSettings(R"({"curVersion": 4, "channelType": "TapTap"})");
    // An override is checked when it is set: an unknown enum name, a text that is no number and an
    // unknown field each return false and leave nothing behind.
    EXPECT_FALSE(BuildSettings::SetOverride("channelType", "Steam"));
    EXPECT_FALSE(BuildSettings::SetOverride("curVersion", "four"));
    EXPECT_FALSE(BuildSettings::SetOverride("noSuchField", "1"));
    ::setenv("STONEDELVER_CUR_VERSION", "four", 1);
    // A bad environment value is first noticed here. It is logged and skipped, so curVersion keeps
    // the file's 4.
    const BuildSettings s = BuildSettings::Get();
    ::unsetenv("STONEDELVER_CUR_VERSION");
    EXPECT_EQ(s.curVersion, 4);
    EXPECT_EQ(s.channelType, EChannelType::TapTap);
    EXPECT_TRUE(log.Contains("STONEDELVER_CUR_VERSION=\"four\""));
}

TEST_F(BootTest, WithoutTheSettingsFileMainRunsAsNoTitleOnChannelNone) {
    Main* m = engine::GameObject::Create("Main")->AddComponent<Main>();
    EXPECT_EQ(m->gameType, EGameType::None);
    EXPECT_EQ(m->channelType, EChannelType::None);
    // The default version is an empty text, so the ending "_N" is all that is left of it.
    EXPECT_EQ(m->showVersion, "_N");
    EXPECT_FALSE(m->isDebug);
    EXPECT_TRUE(log.Contains("Settings/BuildSettings"));
}

TEST_F(BootTest, ARefusedSettingsFileIsReportedAndTheDefaultsHold) {
    WriteBuildSettings(R"({"showVersion": "2.0.1", "channelType": "Steam"})");
    const BuildSettings s = BuildSettings::Get();
    // One value that cannot be read refuses the whole file: the valid "2.0.1" is dropped too and
    // the default empty text stays. A bad environment value, by contrast, loses only itself.
    EXPECT_EQ(s.showVersion, "");
    EXPECT_EQ(s.channelType, EChannelType::None);
    EXPECT_TRUE(log.Contains("BuildSettings"));
}

// --- logo ------------------------------------------------------------------------------

LogoPanel* MakeLogo(float seconds, const std::string& next) {
    engine::GameObject* go = engine::GameObject::Create("Logo");
    // The object stays inactive until its fields are set, so the component does not start with
    // default values. Activating it afterwards is what sets the logo going.
    go->SetActive(false);
    auto* logo = go->AddComponent<LogoPanel>();
    logo->logoDurTime = seconds;
    logo->NextScene = next;
    go->SetActive(true);
    return logo;
}

TEST_F(BootTest, TheLogoLoadsTheNextSceneAfterItsTime) {
    MakeLogo(1.5f, "Next");
    const double start = Now();
    // The logo lasts 1.5 seconds, so it is checked at 1.4 and at 1.6. The margin of 0.1 absorbs
    // the frame in which the time runs out.
    RunUntil(start + 1.4);
    EXPECT_EQ(ActiveScene(), "Boot");
    RunUntil(start + 1.6);
    EXPECT_EQ(ActiveScene(), "Next");
    EXPECT_NE(engine.scenes().GetActiveScene()->FindByPath("/Arrived"), nullptr);
}

TEST_F(BootTest, ALogoWhoseNextSceneDoesNotExistStaysAndSaysSo) {
    MakeLogo(0.2f, "Nowhere");
    // Half a second is well past the logo's 0.2, so the failed load has happened by the time the
    // scene is checked.
    RunUntil(Now() + 0.5);
    EXPECT_EQ(ActiveScene(), "Boot");
    EXPECT_TRUE(log.Contains("Nowhere"));
}

// --- intro movie -----------------------------------------------------------------------

struct Presented {
    // Counts the presented frames, while the two fields below hold just the latest frame's values.
    int frames = 0;
    engine::Color background;
    engine::MovieScalingMode scaling = engine::MovieScalingMode::None;
};

class SplashVideoTest : public BootTest {
protected:
    SplashVideoTest() {
        // The presenter takes the place of a window: it receives each decoded frame, ignores the
        // pixels and size, and records how the frame was to be drawn.
        engine::MoviePlayer::SetPresenter(
            [this](const uint8_t*, int, int, engine::Color bg, engine::MovieScalingMode mode) {
                ++shown.frames;
                shown.background = bg;
                shown.scaling = mode;
            });
    }
    void MakeSplash(const std::string& url) {
        engine::GameObject* go = engine::GameObject::Create("Movie");
        // As with the logo, the url and the scene are set while the object is inactive, so the
        // movie does not start without them.
        go->SetActive(false);
        auto* splash = go->AddComponent<SplashVideo>();
        splash->videoUrl = url;
        splash->mainScene = "Next";
        go->SetActive(true);
    }
    Presented shown;
};

TEST_F(SplashVideoTest, TheMoviePlaysOverWhiteFillingTheScreenThenTheGameSceneLoads) {
    MakeSplash(kTinyMovie);
    engine.StepFrames(1);
    // All ten frames arrive within a single engine step: the movie plays to its end before that
    // step returns, and the next scene is active right after it.
    EXPECT_EQ(shown.frames, 10);
    EXPECT_EQ(shown.background, engine::Color::White());
    EXPECT_EQ(shown.scaling, engine::MovieScalingMode::AspectFill);
    EXPECT_EQ(ActiveScene(), "Next");
}

TEST_F(SplashVideoTest, AKeyOrATouchSkipsTheMovie) {
    MakeSplash(kTinyMovie);
    // The key is already down when the movie begins, so playing stops after the first frame: 1 is
    // presented instead of 10.
    engine.input().SetKey(engine::KeyCode::Space, true);
    engine.StepFrames(1);
    EXPECT_EQ(shown.frames, 1);
    EXPECT_EQ(ActiveScene(), "Next");
}

TEST_F(SplashVideoTest, AMovieThatCannotBePlayedIsReportedAndTheGameSceneStillLoads) {
    MakeSplash("Video/NoSuchIntro");
    engine.StepFrames(1);
    EXPECT_EQ(shown.frames, 0);
    EXPECT_TRUE(log.Contains("Video/NoSuchIntro"));
    // A broken movie must not leave the player stuck in the boot scene, so the game scene loads
    // although no frame was shown.
    EXPECT_EQ(ActiveScene(), "Next");
}

// --- the choice ------------------------------------------------------------------------

class BootLoaderTest : public BootTest {
protected:
    /// Three inactive ways into the game (the game-box one only when `withPavo`) and the
    /// loader, made like the boot scene's.
    BootLoader* MakeLoader(bool withPavo) {
        // The order of the names fixes the indexes used below and in Active(): 0 is the logo, 1
        // the movie and 2 the game-box object.
        for (const char* name : {"Logo", "Movie", "Pavo"}) {
            engine::GameObject* go = engine::GameObject::Create(name);
            go->SetActive(false);
            objects.push_back(go);
        }
        engine::GameObject* go = engine::GameObject::Create("Boot");
        go->SetActive(false);
        auto* loader = go->AddComponent<BootLoader>();
        loader->logo = objects[0];
        loader->movie = objects[1];
        // The third object is made in either case, and without withPavo the loader simply has no
        // reference to it. The test can then still check that it stays inactive.
        if (withPavo) loader->pavo = objects[2];
        go->SetActive(true);
        return loader;
    }
    std::vector<bool> Active() const {
        return {objects[0]->activeSelf(), objects[1]->activeSelf(), objects[2]->activeSelf()};
    }
    std::vector<engine::GameObject*> objects;
};

TEST_F(BootLoaderTest, TheSettingChoosesExactlyOneWayIn) {
    // A setting that cannot be followed falls back to the logo with a message. That covers a known
    // choice without its object, an unknown word and an empty text.
    const struct {
        const char* boot;
        bool withPavo;
        std::vector<bool> active;
        const char* logged; // nullptr: nothing to say
    } cases[] = {
        {"logo", true, {true, false, false}, nullptr},
        {"movie", true, {false, true, false}, nullptr},
        {"pavo", true, {false, false, true}, nullptr},
        {"pavo", false, {true, false, false}, "boot \"pavo\" has no object"},
        {"intro", true, {true, false, false}, "unknown boot \"intro\""},
        {"", true, {true, false, false}, "unknown boot \"\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.boot) + (c.withPavo ? "" : " (no game-box object)"));
        ASSERT_TRUE(BuildSettings::SetOverride("boot", c.boot));
        log.Clear();
        // MakeLoader appends to this list, so without clearing it the indexes would still point at
        // the first case's objects.
        objects.clear();
        MakeLoader(c.withPavo);
        EXPECT_EQ(Active(), c.active);
        // When the choice could be followed, the log must not hold the words "showing the logo",
        // which would mean that the fallback was taken.
        if (c.logged)
            EXPECT_TRUE(log.Contains(c.logged));
        else
            EXPECT_EQ(log.Count("showing the logo"), 0u);
    }
}

// --- the boot scene file ---------------------------------------------------------------

class BootSceneTest : public ::testing::Test {
protected:
    // No resource folder is given here, unlike in BootTest, so the scene comes from the program's
    // own resources.
    BootSceneTest()
        : engine(engine::EngineConfig{.dataDir = data.path, .seed = 2}) {
        engine::Log::SetConsole(false);
        // Types, services and the video loader are set up before any test loads the scene, because
        // the scene file's components depend on them.
        RegisterProgramTypes();
        testsupport::InstallGameServices(engine);
        engine::VideoClip::RegisterLoader(engine.resources());
        BuildSettings::ClearOverrides();
    }
    ~BootSceneTest() override {
        BuildSettings::ClearOverrides();
        // Loading the scene starts the real Main, so logging is switched back on here whatever
        // state the program left it in.
        engine::Log::SetEnabled(true);
        engine::Log::SetConsole(true);
    }
    // Joins the captured log into one text, so a failed scene load shows its reasons in the test
    // output.
    static std::string Lines(const engine::LogCapture& log) {
        std::string out;
        for (const engine::LogLine& l : log.Lines())
            out += l.tag + ": " + l.text + "\n";
        return out;
    }
    testsupport::TempDataDir data{"boot-scene"};
    engine::Engine engine;
    engine::LogCapture log;
};

TEST_F(BootSceneTest, ItHoldsTheManagersAndShowsTheLogoByDefault) {
    ASSERT_TRUE(BuildSettings::SetOverride("boot", "logo"));
    ASSERT_TRUE(engine.scenes().LoadSceneNow("Boot")) << Lines(log);
    engine::Scene* boot = engine.scenes().GetActiveScene();
    // Objects that outlive a scene change live in this separate scene. The managers are looked up
    // here, not in the boot scene they were loaded from.
    engine::Scene* kept = engine.scenes().dontDestroyScene();
    ASSERT_NE(Main::Instance(), nullptr);
    EXPECT_EQ(Main::Instance()->gameObject()->scene(), kept);
    ASSERT_NE(kept->FindByPath("/SDKManager"), nullptr);
    EXPECT_NE(kept->FindByPath("/SDKManager")->GetComponent<SDKManager>(), nullptr);
    ASSERT_NE(kept->FindByPath("/ScreenShot"), nullptr);
    EXPECT_TRUE(boot->FindByPath("/BootCanvas/Logo")->activeSelf());
    EXPECT_FALSE(boot->FindByPath("/Movie")->activeSelf());
    ASSERT_NE(boot->FindByPath("/BootCanvas/Logo")->GetComponent<LogoPanel>(), nullptr);
    EXPECT_EQ(boot->FindByPath("/BootCanvas/Logo")->GetComponent<LogoPanel>()->NextScene, "Game");
    EXPECT_EQ(boot->FindByPath("/Movie")->GetComponent<SplashVideo>()->mainScene, "Game");
    // The movie is not played in this test, so its address is resolved separately. This shows that
    // the scene file names a movie that can be found.
    EXPECT_TRUE(
        engine::VideoClip::ResolvePath(boot->FindByPath("/Movie")->GetComponent<SplashVideo>()->videoUrl));
}

TEST_F(BootSceneTest, TheMovieSettingShowsTheMovieInstead) {
    ASSERT_TRUE(BuildSettings::SetOverride("boot", "movie"));
    ASSERT_TRUE(engine.scenes().LoadSceneNow("Boot"));
    engine::Scene* boot = engine.scenes().GetActiveScene();
    // Both objects exist under either setting and lookup by path finds inactive ones too, so the
    // choice shows in activeSelf and not in a null result.
    EXPECT_FALSE(boot->FindByPath("/BootCanvas/Logo")->activeSelf());
    EXPECT_TRUE(boot->FindByPath("/Movie")->activeSelf());
}

} // namespace
