#pragma once
// An engine per test for the cross-promotion code, on the game's real resources (the titles'
// settings, the icons and pictures, the panel templates, the language files) with a fresh
// data directory. Helpers make the application object, the panel manager on a root canvas,
// the game-box manager and a Localization the way the scenes hold them, without running
// their start-up (no boot scene, no consent dialog, no intro video). The program runs as
// Android, so that calls into the app's Android side are recorded (AndroidSim).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/ResourceCache.h"
#include "engine/core/Scene.h"
#include "engine/platform/AndroidSim.h"
#include "engine/tween/TweenTypes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiTypes.h"
#include "foundation/LinkSettings.h"
#include "foundation/Util.h"
#include "services/PavoManager.h"
#include "shell/Localization.h"
#include "shell/Main.h"
#include "shell/SoundManager.h"
#include "tests/support/GameSetUp.h"
#include "tests/support/TempDataDir.h"
#include "ui/UIManager.h"

namespace promotest {

inline const std::string kQQ = "https://qm.qq.com/cgi-bin/qm/qr?k=test-group";
inline const std::string kMarket = "https://market.example.test/store/";
inline const std::string kIdentifier = "com.vomogame.stonedelver";

/// Every channel, in enumeration order.
inline const std::vector<EChannelType> kAllChannels = {
    EChannelType::GooglePlay, EChannelType::AppleStore, EChannelType::Pavo,   EChannelType::CoolApk,
    EChannelType::GameQuill,  EChannelType::WDJ,        EChannelType::TapTap, EChannelType::Game7723,
    EChannelType::CCZS,       EChannelType::TapIO,      EChannelType::None};

class PromotionTest : public ::testing::Test {
protected:
    explicit PromotionTest(int screenWidth = 1334, int screenHeight = 750)
        : engine(engine::EngineConfig{.resourceDir = STONEDELVER_RESOURCE_DIR,
                                      .dataDir = dataDir.path,
                                      .seed = 5,
                                      .screenWidth = screenWidth,
                                      .screenHeight = screenHeight,
                                      // the game's platform: the app's Android side answers
                                      .platform = engine::RuntimePlatform::Android}) {
        engine::Log::SetConsole(false);
        engine::RegisterUiTypes();
        engine::RegisterTweenTypes();
        testsupport::InstallGameServices(engine);
        engine.scenes().CreateScene("game");
        engine::AndroidSim::Reset();
        LinkSettings::SetOverride("qqGroupUrl", kQQ);
        LinkSettings::SetOverride("marketHost", kMarket);
        SoundManager::SetInstance(engine::GameObject::Create("SoundManager")->AddComponent<SoundManager>());
        ClearOpened();
    }
    ~PromotionTest() override {
        LinkSettings::ClearOverrides();
        Util::SetPavoChannelQuery(nullptr);
        engine::AndroidSim::Reset();
        Main::SetInstance(nullptr);
        UIManager::SetInstance(nullptr);
        PavoManager::SetInstance(nullptr);
        SoundManager::SetInstance(nullptr);
        Localization::SetInstance(nullptr);
        engine::Log::SetConsole(true);
    }

    /// The application object of this title on `channel`, recorded as the instance; its list
    /// is built as its start would build it (in the device language in force) when `build`.
    Main* MakeMain(EChannelType channel, bool build = true) {
        engine::GameObject* go = engine::GameObject::Create("Main");
        go->SetActive(false); // no start-up: channel and build values are the test's
        Main* main = go->AddComponent<Main>();
        main->gameType = EGameType::Stonedelver;
        main->channelType = channel;
        main->identifier = kIdentifier;
        Main::SetInstance(main);
        if (build) main->InitVomoGameData();
        return main;
    }

    /// The root canvas with its scaler and the panel manager, as the game scene has them.
    UIManager* MakeUIManager() {
        engine::GameObject* go = engine::GameObject::CreateUI("Canvas");
        canvas = go->AddComponent<engine::Canvas>();
        auto* scaler = go->AddComponent<engine::CanvasScaler>();
        go->SetActive(false);
        UIManager* ui = go->AddComponent<UIManager>();
        ui->rootCanvas = canvas;
        ui->canvasScaler = scaler;
        UIManager::SetInstance(ui);
        go->SetActive(true);
        return ui;
    }

    /// The game-box manager, recorded as the instance, without its boot-scene start (which
    /// would load the game scene and play the intro).
    PavoManager* MakePavoManager() {
        engine::GameObject* go = engine::GameObject::Create("PavoManager");
        go->SetActive(false);
        PavoManager* pavo = go->AddComponent<PavoManager>();
        PavoManager::SetInstance(pavo);
        return pavo;
    }

    /// A Localization with the game's two language files; `chosen` is the stored choice.
    Localization* MakeLocalization(engine::SystemLanguage chosen) {
        engine::Prefs::SetString("systemLanguage", std::string(engine::EnumName(chosen)));
        return testsupport::MakeLocalization(
            {engine.resources().Load<engine::TextAsset>("Language/Chinese"),
             engine.resources().Load<engine::TextAsset>("Language/English")});
    }

    static void SetDeviceLanguage(engine::SystemLanguage language) {
        engine::Application::state().systemLanguage = language;
    }
    static std::vector<std::string> Opened() { return engine::Application::openedUrls(); }
    static void ClearOpened() { engine::Application::state().openedUrls.clear(); }

    testsupport::TempDataDir dataDir{"promotion"};
    engine::Engine engine;
    engine::Canvas* canvas = nullptr;
};

} // namespace promotest
