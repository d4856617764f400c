// Main: the per-build values from the build settings, the channel the Android side reports
// (the whole table, names outside it, no answer) and the suffix outside Android, the version
// label, the entry counter in the real settings store, the game-box orientation, the creation
// and start steps in their order with the logger switch, and the screen's sleep setting given
// back at quit.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/platform/AndroidSim.h"
#include "engine/ui/Text.h"
#include "foundation/LinkSettings.h"
#include "gameplay/GameplayTypes.h"
#include "services/SDKManager.h"
#include "shell/BuildSettings.h"
#include "shell/Main.h"
#include "shell/PrivacyUI.h"
#include "tests/support/TempDataDir.h"

namespace {

using engine::RuntimePlatform;

class MainTestBase : public ::testing::Test {
protected:
    // The platform is fixed when the engine is built, so it comes in as a parameter and each
    // derived fixture stands for one platform.
    explicit MainTestBase(RuntimePlatform platform)
        : engine(engine::EngineConfig{.dataDir = dir.path,
                                      .seed = 5,
                                      .platform = platform,
                                      .language = engine::SystemLanguage::Chinese}) {
        engine::Log::SetConsole(false);
        // Main switches the process-wide logger off when it starts without debug, so an earlier
        // test may have left it off.
        engine::Log::SetEnabled(true);
        RegisterGameTypes();
        // The simulated Android side and the build overrides are static, so they are cleared both
        // here and in the destructor.
        engine::AndroidSim::Reset();
        BuildSettings::ClearOverrides();
        // The baseline for the tests below. A test that needs other values has to override them
        // before MakeMain(), because Main takes them over when it is created.
        Override("isDebug", "false");
        Override("showVersion", "1.0.3");
        Override("identifier", "com.example.stonedelver");
        Override("curVersion", "3");
        Override("gameType", "Stonedelver");
        Override("channelType", "TapTap");
        engine.scenes().CreateScene("boot");
    }
    ~MainTestBase() override {
        BuildSettings::ClearOverrides();
        engine::AndroidSim::Reset();
        engine::Log::SetEnabled(true);
        engine::Log::SetConsole(true);
    }

    static void Override(const char* field, const char* value) {
        // An ASSERT macro needs a function that returns void and cannot stand in a constructor, so
        // the fixture sets its overrides through this helper. A failure leaves only the helper,
        // not its caller.
        ASSERT_TRUE(BuildSettings::SetOverride(field, value)) << field << " = " << value;
    }

    /// A Main made the way a scene makes it (no values of its own), recorded as the instance.
    Main* MakeMain() {
        // Main's creation step runs inside AddComponent, so its values, channel and version label
        // are ready when this returns. Its start step waits for the first StepFrames().
        Main* m = engine::GameObject::Create("Main")->AddComponent<Main>();
        Main::SetInstance(m);
        return m;
    }

    // Comes before the engine, which is initialised with its path and is destroyed before it.
    testsupport::TempDataDir dir{"main"};
    engine::Engine engine;
    // Begins to capture before the fixture's constructor body runs, so it also holds what Main
    // writes when it is created.
    engine::LogCapture log;
};

class MainAndroidTest : public MainTestBase {
protected:
    MainAndroidTest()
        : MainTestBase(RuntimePlatform::Android) {}
};

class MainDesktopTest : public MainTestBase {
protected:
    MainDesktopTest()
        : MainTestBase(RuntimePlatform::LinuxPlayer) {}
};

TEST_F(MainAndroidTest, TheReportedNameDecidesTheChannelAndItsNumberGoesOnTheVersion) {
    // Each known name gets its own number on the label. A name outside the table, an empty one and
    // no answer at all share channel None and the number 10.
    const struct {
        std::optional<std::string> reported; // nullopt: the Android side answers null
        EChannelType channel;
        const char* version;
    } cases[] = {
        {"GooglePlay", EChannelType::GooglePlay, "1.0.3_0"},
        {"Pavo", EChannelType::Pavo, "1.0.3_2"},
        {"CoolApk", EChannelType::CoolApk, "1.0.3_3"},
        {"GameQuill", EChannelType::GameQuill, "1.0.3_4"},
        {"WDJ", EChannelType::WDJ, "1.0.3_5"},
        {"TapTap", EChannelType::TapTap, "1.0.3_6"},
        {"Game7723", EChannelType::Game7723, "1.0.3_7"},
        {"CCZS", EChannelType::CCZS, "1.0.3_8"},
        {"TapIO", EChannelType::TapIO, "1.0.3_9"},
        // Not in the table: AppleStore is no Android channel, names are case-sensitive.
        {"AppleStore", EChannelType::None, "1.0.3_10"},
        {"pavo", EChannelType::None, "1.0.3_10"},
        {"None", EChannelType::None, "1.0.3_10"},
        {"", EChannelType::None, "1.0.3_10"},
        {std::nullopt, EChannelType::None, "1.0.3_10"},
    };
    for (const auto& c : cases) {
        const std::string name = c.reported.value_or("");
        SCOPED_TRACE(c.reported ? "\"" + name + "\"" : "null");
        // An empty optional makes the simulated side answer null. The name is then the empty
        // string, which is also what GetChannel() is expected to return.
        engine::AndroidSim::SetReportsChannel(c.reported.has_value());
        engine::AndroidSim::SetChannel(name);
        // One capture serves all rows, so earlier "cur channel" lines have to go before this row's
        // line is looked for.
        log.Clear();
        Main* m = MakeMain();
        EXPECT_EQ(m->channelType, c.channel);
        EXPECT_EQ(m->showVersion, c.version);
        EXPECT_EQ(m->startShowVersion, "1.0.3");
        EXPECT_TRUE(log.Contains("cur channel " + name));
        // Asked again, the same answer; the label gets a second suffix.
        EXPECT_EQ(m->GetChannel(), name);
        // GetChannel() changes the label each time it is called. The plain version "1.0.3" has 5
        // characters, so substr(5) is the suffix: "1.0.3_10" becomes "1.0.3_10_10".
        // startShowVersion keeps the plain text.
        EXPECT_EQ(m->showVersion, std::string(c.version) + (std::string(c.version).substr(5)));
        EXPECT_EQ(m->startShowVersion, "1.0.3");
        // Main survives scene changes, so each row removes its own object at once instead of
        // leaving several alive.
        engine.DestroyImmediate(m->gameObject());
    }
}

TEST_F(MainAndroidTest, TheBuildsOwnChannelSettingDoesNotCountOnAndroid) {
    Override("channelType", "GooglePlay");
    // The build setting and the command line both name another channel, so the result can only
    // come from the Android side.
    engine.application().buildChannel = "GooglePlay";
    engine::AndroidSim::SetChannel("Pavo");
    Main* m = MakeMain();
    EXPECT_EQ(m->channelType, EChannelType::Pavo);
    EXPECT_EQ(m->showVersion, "1.0.3_2");
}

TEST_F(MainAndroidTest, ShareGoesToTheAppsAndroidClass) {
    Main* m = MakeMain();
    m->AndroidNativeShare("来挖矿吧 https://example.test/s");
    EXPECT_EQ(engine::AndroidSim::sharedTexts(),
              (std::vector<std::string>{"来挖矿吧 https://example.test/s"}));
}

TEST_F(MainDesktopTest, OutsideAndroidTheBuildsChannelKeepsAndItsInitialGoesOnTheVersion) {
    // The suffix is the first letter of the channel's name, so different channels can share one:
    // TapTap and TapIO both give _T. A name from the command line wins over the build setting, as
    // with TapTap and CoolApk, which give _C.
    const struct {
        const char* setting;     // the build settings' channelType
        const char* commandLine; // --channel ("" when not given)
        EChannelType channel;
        const char* version;
    } cases[] = {
        {"GooglePlay", "", EChannelType::GooglePlay, "1.0.3_G"},
        {"AppleStore", "", EChannelType::AppleStore, "1.0.3_A"},
        {"Pavo", "", EChannelType::Pavo, "1.0.3_P"},
        {"None", "", EChannelType::None, "1.0.3_N"},
        {"TapTap", "", EChannelType::TapTap, "1.0.3_T"},
        {"TapIO", "", EChannelType::TapIO, "1.0.3_T"},
        {"TapTap", "CoolApk", EChannelType::CoolApk, "1.0.3_C"},
        {"TapTap", "Game7723", EChannelType::Game7723, "1.0.3_G"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.setting) + " / --channel " + c.commandLine);
        Override("channelType", c.setting);
        engine.application().buildChannel = c.commandLine;
        log.Clear();
        Main* m = MakeMain();
        EXPECT_EQ(m->channelType, c.channel);
        EXPECT_EQ(m->showVersion, c.version);
        EXPECT_EQ(m->startShowVersion, "1.0.3");
        EXPECT_FALSE(log.Contains("cur channel"));
        // Outside Android there is no name to return, but the call still adds the suffix again, so
        // "1.0.3_G" becomes "1.0.3_G_G" while the channel stays.
        EXPECT_EQ(m->GetChannel(), "");
        EXPECT_EQ(m->showVersion, std::string(c.version) + std::string(c.version).substr(5));
        EXPECT_EQ(m->channelType, c.channel);
        EXPECT_EQ(m->startShowVersion, "1.0.3");
        engine.DestroyImmediate(m->gameObject());
    }
}

TEST_F(MainDesktopTest, AChannelNameThatIsNoChannelRunsAsNoneAndSaysSo) {
    engine.application().buildChannel = "Steam";
    Main* m = MakeMain();
    EXPECT_EQ(m->channelType, EChannelType::None);
    // The letter comes from the channel fallen back to, not from the name that was given: N for
    // None.
    EXPECT_EQ(m->showVersion, "1.0.3_N");
    EXPECT_TRUE(log.Contains("unknown channel \"Steam\""));
}

TEST_F(MainDesktopTest, ThePerBuildValuesComeFromTheBuildSettings) {
    // Each value differs from the fixture's baseline, so a field that is not taken from the
    // settings shows up below.
    Override("isDebug", "true");
    Override("showVersion", "2.4.1");
    Override("identifier", "com.example.other");
    Override("curVersion", "41");
    Override("gameType", "ThunderOwl");
    Override("channelType", "Pavo");
    Main* m = MakeMain();
    EXPECT_TRUE(m->isDebug);
    EXPECT_EQ(m->showVersion, "2.4.1_P");
    EXPECT_EQ(m->startShowVersion, "2.4.1");
    EXPECT_EQ(m->identifier, "com.example.other");
    EXPECT_EQ(m->curVersion, 41);
    EXPECT_EQ(m->gameType, EGameType::ThunderOwl);
    EXPECT_EQ(m->channelType, EChannelType::Pavo);
}

TEST_F(MainDesktopTest, TheEntryCounterCountsInTheSettingsStore) {
    Main* m = MakeMain();
    EXPECT_EQ(m->EnterGameNumber(), 0);
    // Reading the counter must not create its key; only SetEnterGameNumber() writes it.
    EXPECT_FALSE(engine::Prefs::HasKey("EnterGameNumber_u"));
    m->SetEnterGameNumber();
    EXPECT_EQ(m->EnterGameNumber(), 1);
    EXPECT_EQ(engine::Prefs::GetInt("EnterGameNumber_u"), 1);
    m->SetEnterGameNumber();
    EXPECT_EQ(m->EnterGameNumber(), 2);
    EXPECT_EQ(engine::Prefs::GetInt("EnterGameNumber_u"), 2);
}

TEST_F(MainDesktopTest, AnEarlierCountIsContinued) {
    // Stored before Main exists, so the count continues from 7 to 8 whether Main reads it at
    // creation or on use.
    engine::Prefs::SetInt("EnterGameNumber_u", 7);
    Main* m = MakeMain();
    m->SetEnterGameNumber();
    EXPECT_EQ(m->EnterGameNumber(), 8);
    EXPECT_EQ(engine::Prefs::GetInt("EnterGameNumber_u"), 8);
}

TEST_F(MainDesktopTest, OnlyTitleTwentyHasTheGameBoxOrientation) {
    Main* m = MakeMain();
    const struct {
        // Titles are plain numbers cast to EGameType. 18 and 21 lie close to 20 and show that one
        // exact title is meant, not a range.
        int title;
        int ori;
    } cases[] = {{25, 0}, {3, 0}, {20, 1}, {18, 0}, {21, 0}, {0, 0}};
    for (const auto& c : cases) {
        m->SetCurGameType(static_cast<EGameType>(c.title));
        EXPECT_EQ(static_cast<int>(m->gameType), c.title);
        EXPECT_EQ(m->GetPavoOri(), c.ori) << "title " << c.title;
        EXPECT_EQ(m->GetPavoGameId(), "");
    }
}

TEST_F(MainDesktopTest, TheAgeNoteOpensOnlyForTitleTwentyOne) {
    Override("ageTipUrl", "https://example.test/age");
    Main* m = MakeMain();
    m->OpenAgeTip();
    EXPECT_TRUE(log.Contains("暂未设置适龄提示URL，，请设置"));
    m->SetCurGameType(static_cast<EGameType>(21));
    m->OpenAgeTip();
    // The first call, made for the title in the build settings, logs the notice and still opens an
    // empty address, which is why "" stands in front of the page opened for title 21.
    EXPECT_EQ(engine::Application::openedUrls(), (std::vector<std::string>{"", "https://example.test/age"}));
}

TEST_F(MainDesktopTest, ThePrivacyPageFollowsTheChannel) {
    LinkSettings::SetOverride("privacyUrl", "https://example.test/privacy");
    LinkSettings::SetOverride("privacyUrlGoogle", "https://example.test/privacy-google");
    LinkSettings::SetOverride("userAgreementUrl", "https://example.test/agreement");
    Main* m = MakeMain();
    // Set directly on Main after creation: OpenPrivacy() looks at the channel when it is called,
    // so two calls on one object can open different pages.
    m->channelType = EChannelType::None;
    m->OpenPrivacy();
    m->channelType = EChannelType::AppleStore;
    m->OpenPrivacy();
    m->OpenUserAgreement();
    // The link overrides are static and the base fixture clears only the build settings, so this
    // test has to clear them itself.
    LinkSettings::ClearOverrides();
    EXPECT_EQ(engine::Application::openedUrls(),
              (std::vector<std::string>{"https://example.test/privacy", "https://example.test/privacy-google",
                                        "https://example.test/agreement"}));
}

/// The consent dialog as the boot scene holds it: hidden, its text naming the game by the
/// placeholder; the manager that shows it, made like a scene's.
class MainStartTest : public MainDesktopTest {
protected:
    // Dialog and manager are put together while inactive and activated only once their fields are
    // set, the dialog before the manager that refers to it, so their creation steps meet a
    // complete setup.
    MainStartTest() {
        engine::GameObject* managerGo = engine::GameObject::Create("SDKManager");
        managerGo->SetActive(false);
        manager = managerGo->AddComponent<SDKManager>();
        engine::GameObject* dialogGo = engine::GameObject::CreateUI("PrivacyUI");
        dialogGo->SetActive(false);
        dialog = dialogGo->AddComponent<PrivacyUI>();
        engine::GameObject* root = engine::GameObject::CreateUI("Root", dialogGo->transform());
        root->SetActive(false);
        dialog->rootRect = root->GetComponent<engine::RectTransform>();
        engine::GameObject* textGo = engine::GameObject::CreateUI("Text", root->transform());
        text = textGo->AddComponent<engine::Text>();
        text->text = "欢迎来到GameName";
        dialog->privacyText = text;
        manager->privacyUI = dialog;
        dialogGo->SetActive(true);
        managerGo->SetActive(true);
        SDKManager::SetInstance(manager);
    }
    // Runs before the base class destroys the engine, so the static pointer is gone before the
    // manager is.
    ~MainStartTest() override { SDKManager::SetInstance(nullptr); }

    SDKManager* manager = nullptr;
    PrivacyUI* dialog = nullptr;
    engine::Text* text = nullptr;
};

TEST_F(MainStartTest, CreatedItSetsTheFrameRateLabelsTheVersionAndStaysAcrossSceneLoads) {
    // Set to a value other than the expected 30, so the check shows that Main really changed it.
    engine::Application::SetTargetFrameRate(60);
    Main* m = MakeMain();
    EXPECT_EQ(engine::Application::targetFrameRate(), 30);
    EXPECT_EQ(m->startShowVersion, "1.0.3");
    EXPECT_EQ(m->showVersion, "1.0.3_T");
    // Creation moves the object into the scene that is kept across loads, which is why it survives
    // the scene change further down.
    EXPECT_EQ(m->gameObject()->scene(), engine.scenes().dontDestroyScene());
    // Not started yet: the screen may still sleep, nothing is listed, no dialog.
    EXPECT_EQ(engine::Screen::sleepTimeout(), engine::SleepTimeout::SystemSetting);
    EXPECT_TRUE(m->vomoGameDataList.empty());
    EXPECT_FALSE(dialog->IsShow());

    // The reference can tell whether its object still exists; the raw pointer could not be checked
    // once the object was gone.
    engine::Ref<Main> kept(m);
    engine.scenes().CreateScene("game"); // the boot scene goes
    EXPECT_TRUE(kept.Exists());
}

TEST_F(MainStartTest, StartedItKeepsTheScreenAwakeListsTheGamesLogsAndThenStartsTheServices) {
    // With debug on the logger stays enabled after start, so the lines written from then on can be
    // checked too.
    Override("isDebug", "true");
    Main* m = MakeMain();
    // Drops the lines from creation, so the checks below see only what the start step writes.
    log.Clear();
    engine.StepFrames(1);

    EXPECT_EQ(engine::Screen::sleepTimeout(), engine::SleepTimeout::NeverSleep);
    ASSERT_NE(m->GetCurVomoGameData(), nullptr);
    EXPECT_EQ(m->GetCurVomoGameData()->gameType, EGameType::Stonedelver);
    EXPECT_TRUE(log.Contains("当前游戏：Stonedelver 当前渠道：TapTap"));
    EXPECT_TRUE(engine::Log::Enabled());
    // The consent rule ran last, with the list already built: the dialog names the game.
    EXPECT_TRUE(dialog->IsShow());
    // The placeholder GameName is replaced by the game's name, which requires the game list to be
    // filled before the services start.
    EXPECT_EQ(text->text, "欢迎来到深岩行者");
    EXPECT_FALSE(log.Contains("not in the cross-promotion list"));
    // Showing the dialog is not yet an answer to it, so nothing may be stored at this point.
    EXPECT_FALSE(engine::Prefs::HasKey("showPrivacy"));
}

TEST_F(MainStartTest, WithoutDebugTheStartLineIsTheLastGameLine) {
    Main* m = MakeMain();
    log.Clear();
    engine.StepFrames(1);
    EXPECT_FALSE(engine::Log::Enabled());
    const std::vector<engine::LogLine> lines = log.Lines();
    // The size stands for "not found", as no index can reach it. If the line appeared more than
    // once, the last one would count.
    size_t start = lines.size();
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].text == "当前游戏：Stonedelver 当前渠道：TapTap") start = i;
    ASSERT_LT(start, lines.size()) << "the start-up line was not written";
    // A line with an empty tag is taken as the game's own. Tagged lines may still follow, so only
    // untagged ones after the start line count as failures.
    for (size_t i = start + 1; i < lines.size(); ++i)
        EXPECT_FALSE(lines[i].tag.empty()) << "a game line after the switch: " << lines[i].text;
    engine::Log::Info("later");
    EXPECT_FALSE(log.Contains("later"));
    EXPECT_TRUE(dialog->IsShow()); // the services' start-up still ran
    (void)m;
}

TEST_F(MainStartTest, AtQuitTheScreenGetsItsSleepSettingBack) {
    MakeMain();
    engine.StepFrames(1);
    EXPECT_EQ(engine::Screen::sleepTimeout(), engine::SleepTimeout::NeverSleep);
    // Called by hand so that the quit step runs while the test can still read the sleep setting
    // afterwards.
    engine.Shutdown();
    EXPECT_EQ(engine::Screen::sleepTimeout(), engine::SleepTimeout::SystemSetting);
}

TEST_F(MainStartTest, OnGooglePlayNoDialogIsShown) {
    // Has to come before MakeMain(), since the channel is taken over at creation and the consent
    // rule looks at it in the first frame.
    Override("channelType", "GooglePlay");
    MakeMain();
    engine.StepFrames(1);
    EXPECT_FALSE(dialog->IsShow());
    // The text still holds its placeholder, so the dialog was not even prepared.
    EXPECT_EQ(text->text, "欢迎来到GameName");
}

} // namespace
