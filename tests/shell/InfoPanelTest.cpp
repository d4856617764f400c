// InfoPanel: the privacy and agreement buttons open, through Main, the addresses of the link
// settings (the privacy page follows the channel), the close button hides the panel, every
// click sounds first; clicks arrive as a player's taps through the event system on a root canvas.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "foundation/LinkSettings.h"
#include "gameplay/GameplayTypes.h"
#include "shell/InfoPanel.h"
#include "shell/Main.h"
#include "shell/SoundManager.h"
#include "tests/support/GameSetUp.h"
#include "tests/support/TempDataDir.h"

namespace {

// The three addresses differ from one another, so a button that opens the wrong page shows up in
// the comparison.
const std::string kPrivacy = "https://example.test/privacy";
const std::string kPrivacyGoogle = "https://example.test/privacy-google";
const std::string kAgreement = "https://example.test/agreement";

class InfoPanelTest : public ::testing::Test {
protected:
    // Builds the world in dependency order: component types, audio, event system and scene first,
    // then the sound manager and Main, then the canvas with the panel. It ends with the panel
    // shown, so each test begins with a visible panel whose start has already run.
    InfoPanelTest()
        : engine(engine::EngineConfig{
              .dataDir = dataDir.path, .seed = 3, .screenWidth = 1334, .screenHeight = 750}) {
        engine::Log::SetConsole(false);
        engine::RegisterUiTypes();
        RegisterGameTypes();
        engine::AudioSystem::Install(engine, engine::AudioBackendKind::Silent);
        // Tap() only changes the input state; this system turns that state into clicks on the
        // buttons.
        engine.AddSystem(std::make_unique<engine::EventSystem>(engine));
        engine.scenes().CreateScene("menu");
        // These overrides are static and outlive the fixture object, which is why the destructor
        // clears them.
        LinkSettings::SetOverride("privacyUrl", kPrivacy);
        LinkSettings::SetOverride("privacyUrlGoogle", kPrivacyGoogle);
        LinkSettings::SetOverride("userAgreementUrl", kAgreement);

        SoundManager::SetInstance(engine::GameObject::Create("SoundManager")->AddComponent<SoundManager>());
        SetChannel(EChannelType::None);
        engine::GameObject* canvasGo = engine::GameObject::CreateUI("Canvas");
        canvasGo->AddComponent<engine::Canvas>();
        engine::GameObject* panelGo = engine::GameObject::CreateUI("InfoPanel", canvasGo->transform());
        panel = panelGo->AddComponent<InfoPanel>();
        root = engine::GameObject::CreateUI("Root", panelGo->transform());
        panel->uiRoot = root;
        // Side by side along the middle of the screen, 300 px apart.
        panel->yinsiBtn = MakeButton("PrivacyBtn", -300);
        panel->yongHuBtn = MakeButton("AgreementBtn", 0);
        panel->closeBtn = MakeButton("CloseBtn", 300);
        // The panel starts hidden, as in a scene. The first frame lets the components start,
        // Show() then makes the root active, and the second frame runs with the buttons visible
        // before a test taps them.
        root->SetActive(false);
        engine.StepFrames(1);
        panel->Show();
        engine.StepFrames(1);
    }
    // The instances and overrides are process-wide, so they are reset for the tests that follow.
    // This body runs before the members are destroyed, so the static pointers are cleared while
    // the engine and its objects still exist.
    ~InfoPanelTest() override {
        LinkSettings::ClearOverrides();
        Main::SetInstance(nullptr);
        SoundManager::SetInstance(nullptr);
        engine::Log::SetConsole(true);
    }

    /// The application object of a build on `channel`, kept from starting (its start would
    /// run the consent rule).
    void SetChannel(EChannelType channel) {
        // Main is created on the first call only; later calls just change its channel. The object
        // stays inactive while the component is added and disabled, so Main is already switched
        // off when the object becomes active.
        if (!main) {
            engine::GameObject* go = engine::GameObject::Create("Main");
            go->SetActive(false);
            main = go->AddComponent<Main>();
            main->SetEnabled(false);
            go->SetActive(true);
            Main::SetInstance(main);
        }
        // Assigned after the object has been activated, so the requested channel stands whatever
        // activation wrote into the field.
        main->channelType = channel;
    }

    engine::Button* MakeButton(const std::string& name, float x) {
        engine::GameObject* go = engine::GameObject::CreateUI(name, root->transform());
        // The cast is unchecked. It holds because CreateUI makes objects whose transform is a
        // RectTransform.
        auto* rt = static_cast<engine::RectTransform*>(go->transform());
        rt->anchoredPosition = {x, 0};
        rt->sizeDelta = {200, 100};
        go->AddComponent<engine::Image>();
        return go->AddComponent<engine::Button>();
    }

    /// A tap at `x` pixels from the screen's left edge, on its middle line.
    void Tap(float x) {
        // Press and release get a frame each, because the event system has to see the button down
        // in one frame and up in a later one. The screen is 1334 by 750, so its centre is at 667,
        // 375. A button placed at -300 has its centre at 667 - 300 = 367 and, being 200 wide,
        // spans 267 to 467.
        for (bool down : {true, false}) {
            engine.input().mousePosition = {x, 375};
            engine.input().SetMouseButton(0, down);
            engine.StepFrames(1);
        }
    }

    /// The clips of the effect channels playing now.
    std::vector<std::string> PlayingEffects() {
        std::vector<std::string> out;
        // Channels whose reference is empty are skipped. A playing channel without a clip is
        // reported as an empty name, so an unexpected sound still makes the list differ.
        for (auto& ref : SoundManager::Instance()->audioChannels)
            if (engine::AudioSource* ch = ref.Get(); ch && ch->isPlaying())
                out.push_back(ch->clip ? ch->clip->name() : "");
        return out;
    }

    // Declared before the engine because members are initialised in this order and the engine's
    // configuration uses the path. Destruction runs the other way round, so the folder outlives
    // the engine.
    testsupport::TempDataDir dataDir{"infopanel"};
    engine::Engine engine;
    // These pointers do not own anything; the objects live in the engine's scenes.
    InfoPanel* panel = nullptr;
    engine::GameObject* root = nullptr;
    Main* main = nullptr;
};

TEST_F(InfoPanelTest, EachButtonSoundsAndDoesItsOwnThing) {
    struct Case {
        const char* button;
        EChannelType channel;
        float x;
        // Compared as a whole list, so an empty one demands that the tap opens nothing.
        std::vector<std::string> opened;
        bool shownAfter;
    };
    // The privacy page varies with the channel: Google Play and the Apple store get the second
    // address, while no channel, Pavo and TapIO get the first. The agreement rows expect the same
    // address with and without a store channel.
    const Case cases[] = {
        {"privacy policy, no channel: the domestic page", EChannelType::None, 367, {kPrivacy}, true},
        {"privacy policy on Pavo", EChannelType::Pavo, 367, {kPrivacy}, true},
        {"privacy policy on TapIO", EChannelType::TapIO, 367, {kPrivacy}, true},
        {"privacy policy on Google Play", EChannelType::GooglePlay, 367, {kPrivacyGoogle}, true},
        {"privacy policy on the Apple store", EChannelType::AppleStore, 367, {kPrivacyGoogle}, true},
        {"user agreement", EChannelType::None, 667, {kAgreement}, true},
        {"user agreement on Google Play", EChannelType::GooglePlay, 667, {kAgreement}, true},
        {"close", EChannelType::None, 967, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        SetChannel(c.channel);
        // Opened addresses pile up in the application state, so they are dropped here to compare
        // each row with its own tap only.
        engine::Application::state().openedUrls.clear();
        // Shown again for each row, so no row depends on whether an earlier tap closed the panel.
        panel->Show();
        engine.StepFrames(1);
        ASSERT_TRUE(root->activeSelf());
        // A sound left from an earlier row would let the sound check below pass without a new
        // click, so silence is a precondition.
        ASSERT_TRUE(PlayingEffects().empty());
        Tap(c.x);
        EXPECT_EQ(engine::Application::openedUrls(), c.opened);
        EXPECT_EQ(root->activeSelf(), c.shownAfter);
        // Exactly one effect channel may be playing, which also rules out a click that sounds
        // twice.
        EXPECT_EQ(PlayingEffects(), (std::vector<std::string>{"BtnClick1"}));
        // Silences the click at once; otherwise it could still be playing when the next row
        // demands silence.
        for (auto& ref : SoundManager::Instance()->audioChannels)
            ref->Stop();
    }
}

TEST_F(InfoPanelTest, ShowingAgainAfterCloseKeepsOneListenerPerButton) {
    // The fixture has shown the panel once already, so the Show() after this close is the second
    // one.
    Tap(967);
    ASSERT_FALSE(root->activeSelf());
    panel->Show();
    engine.StepFrames(1);
    EXPECT_TRUE(root->activeSelf());
    engine::Application::state().openedUrls.clear();
    Tap(367);
    Tap(667);
    // A listener added again by the second Show() would put an address into this list twice.
    EXPECT_EQ(engine::Application::openedUrls(), (std::vector<std::string>{kPrivacy, kAgreement}));
}

TEST_F(InfoPanelTest, AHiddenPanelTakesNoTaps) {
    Tap(967);
    // Emptied after the closing tap, so the list covers only the two taps at the places where the
    // hidden buttons are.
    engine::Application::state().openedUrls.clear();
    Tap(367);
    Tap(667);
    EXPECT_TRUE(engine::Application::openedUrls().empty());
}

TEST_F(InfoPanelTest, APanelWithoutButtonsStartsAndStillShows) {
    // Assembled while inactive so that the root is assigned before the component starts. The three
    // button fields are left unset, and start has to cope with that.
    engine::GameObject* go = engine::GameObject::Create("BareInfoPanel");
    go->SetActive(false);
    auto* bare = go->AddComponent<InfoPanel>();
    engine::GameObject* bareRoot = engine::GameObject::Create("BareRoot");
    bareRoot->SetActive(false);
    bare->uiRoot = bareRoot;
    go->SetActive(true);
    engine.StepFrames(1);
    bare->Show();
    EXPECT_TRUE(bareRoot->activeSelf());

    auto* rootless = engine::GameObject::Create("Rootless")->AddComponent<InfoPanel>();
    engine.StepFrames(1);
    rootless->Show(); // nothing to show: no effect, no crash
}

TEST_F(InfoPanelTest, ItsTextsFollowTheLanguageInForceAndKeepTheScenesWhereTheFileHasNone) {
    auto label = [](engine::Component* parent, const std::string& text) {
        engine::GameObject* go = engine::GameObject::CreateUI("Label", parent->transform());
        auto* t = go->AddComponent<engine::Text>();
        t->text = text;
        return t;
    };
    // The panel is handed its title and version texts below, but not these two: it has to find
    // them under its buttons. They are also created after the panel has started, so it cannot rely
    // on a search made at start.
    engine::Text* privacy = label(panel->yinsiBtn.Get(), "隐私政策\nPrivacy Policy");
    engine::Text* agreement = label(panel->yongHuBtn.Get(), "用户协议\nUser Agreement");
    panel->titleText = label(panel, "关于 · About");
    panel->versionText = label(panel, "深岩行者 Stonedelver");
    main->showVersion = "1.0.3_2";

    // A file without these texts leaves the scene's.
    auto file = std::make_shared<engine::TextAsset>();
    file->SetPath("Language/English");
    // The file holds one valid entry, so it loads normally and lacks only the texts the panel asks
    // for. An empty lookup must not wipe what the scene wrote.
    file->text = "ok=OK\n";
    testsupport::MakeLocalization({file});
    panel->Show();
    EXPECT_EQ(privacy->text, "隐私政策\nPrivacy Policy");
    EXPECT_EQ(panel->titleText->text, "关于 · About");
    EXPECT_EQ(panel->versionText->text, "深岩行者 Stonedelver");

    // A fresh asset goes into a newly made Localization, because one that already has its language
    // in force does not read changed file text again.
    file = std::make_shared<engine::TextAsset>();
    file->SetPath("Language/English");
    file->text = "infoTitle=About\nprivacyPolicy=Privacy Policy\nuserAgreement=User Agreement\n"
                 "gameName=Stonedelver\nversion=Version {0}\n";
    testsupport::MakeLocalization({file});
    panel->Show();
    EXPECT_EQ(privacy->text, "Privacy Policy");
    EXPECT_EQ(agreement->text, "User Agreement");
    EXPECT_EQ(panel->titleText->text, "About");
    // The label joins the game's name, three spaces and the version text: {0} in "Version {0}"
    // becomes Main's "1.0.3_2".
    EXPECT_EQ(panel->versionText->text, "Stonedelver   Version 1.0.3_2");
    EXPECT_TRUE(root->activeSelf());
}

} // namespace
