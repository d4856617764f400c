#pragma once
// What the consent and ad-mediation tests set up alike: an engine over the real resources
// (the dialog's template, its sprites and the language files) with a settings store in a
// fresh folder, the application object with a chosen channel and title, the consent dialog
// cloned from its template onto a canvas of its own, and the ad-mediation manager. Header
// only, like everything under tests/support.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ResourceCache.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiScreenPoint.h"
#include "engine/ui/UiTypes.h"
#include "foundation/LinkSettings.h"
#include "services/SDKManager.h"
#include "shell/Main.h"
#include "shell/PrivacyHyperText.h"
#include "shell/PrivacyUI.h"
#include "tests/support/GameSetUp.h"
#include "tests/support/TempDataDir.h"

namespace testsupport {

inline const std::string kPrivacyUrl = "https://example.test/privacy";
inline const std::string kPrivacyUrlGoogle = "https://example.test/privacy-google";
inline const std::string kUserAgreementUrl = "https://example.test/agreement";

struct ConsentConfig {
    engine::RuntimePlatform platform = engine::RuntimePlatform::LinuxPlayer;
    engine::SystemLanguage language = engine::SystemLanguage::Chinese;
    std::filesystem::path resourceDir = STONEDELVER_RESOURCE_DIR;
};

class ConsentTest : public ::testing::Test {
protected:
    explicit ConsentTest(ConsentConfig c = {})
        : engine(engine::EngineConfig{.resourceDir = c.resourceDir,
                                      .dataDir = dataDir.path,
                                      .seed = 5,
                                      .screenWidth = 1334,
                                      .screenHeight = 750,
                                      .platform = c.platform,
                                      .language = c.language}) {
        engine::Log::SetConsole(false);
        engine::RegisterUiTypes();
        InstallGameServices(engine);
        engine.AddSystem(std::make_unique<engine::EventSystem>(engine));
        engine.scenes().CreateScene("boot");
        LinkSettings::SetOverride("privacyUrl", kPrivacyUrl);
        LinkSettings::SetOverride("privacyUrlGoogle", kPrivacyUrlGoogle);
        LinkSettings::SetOverride("userAgreementUrl", kUserAgreementUrl);
    }
    ~ConsentTest() override {
        LinkSettings::ClearOverrides();
        Main::SetInstance(nullptr);
        SDKManager::SetInstance(nullptr);
        engine::Log::SetConsole(true);
    }

    /// The application object as the boot scene creates it, then set to `channel` and
    /// `title` with its cross-promotion list built. It is kept from starting, so that no
    /// consent rule runs before the test asks for it.
    Main* MakeMain(EChannelType channel, EGameType title = EGameType::Stonedelver) {
        engine::GameObject* go = engine::GameObject::Create("Main");
        go->SetActive(false);
        Main* main = go->AddComponent<Main>();
        main->SetEnabled(false);
        go->SetActive(true);
        main->channelType = channel;
        main->gameType = title;
        main->InitVomoGameData();
        Main::SetInstance(main);
        return main;
    }

    /// The consent dialog cloned from its template onto a canvas drawn above everything, as
    /// the boot scene holds it; started by one frame (its buttons and links are wired).
    PrivacyUI* MakeDialog() {
        engine::GameObject* canvasGo = engine::GameObject::CreateUI("PrivacyCanvas");
        canvasGo->AddComponent<engine::Canvas>()->sortingOrder = 100;
        canvasGo->AddComponent<engine::CanvasScaler>();
        engine::GameObject* tpl = engine.resources().LoadTemplate("UI/Panel/PrivacyUI");
        EXPECT_NE(tpl, nullptr);
        if (!tpl) return nullptr;
        engine::GameObject* copy = engine::Instantiate(tpl, canvasGo->transform());
        copy->SetActive(true);
        dialog = copy->GetComponent<PrivacyUI>();
        engine.StepFrames(1);
        return dialog;
    }

    /// The ad-mediation manager with `dialog` (may be null), created like the scene's.
    SDKManager* MakeManager(PrivacyUI* withDialog) {
        engine::GameObject* go = engine::GameObject::Create("SDKManager");
        go->SetActive(false);
        manager = go->AddComponent<SDKManager>();
        manager->privacyUI = withDialog;
        go->SetActive(true);
        SDKManager::SetInstance(manager);
        return manager;
    }

    /// The names of the manager's children, in order.
    std::vector<std::string> Services() const {
        std::vector<std::string> out;
        for (engine::Transform* child : manager->transform()->children())
            out.push_back(child->gameObject()->name());
        return out;
    }

    bool DialogShown() const { return dialog && dialog->IsShow(); }
    std::string ContentText() const { return dialog->privacyText->text; }

    /// A tap (pointer down one frame, up the next) at a screen point.
    void Tap(engine::Vector2 p) {
        for (bool down : {true, false}) {
            engine.input().mousePosition = p;
            engine.input().SetMouseButton(0, down);
            engine.StepFrames(1);
        }
    }
    /// A tap at the centre of an interface element (a failure when it is off the screen).
    void TapObject(const engine::GameObject& go) {
        std::optional<engine::Vector2> p = engine::UiScreenPoint(go);
        ASSERT_TRUE(p.has_value()) << go.name() << " is not on the screen";
        Tap(*p);
    }

    /// A screen point over the first character of `needle` in the dialog's text, found by
    /// probing the laid-out label; nullopt when the text does not hold it.
    std::optional<engine::Vector2> PointOnText(const std::string& needle) {
        PrivacyHyperText* links = dialog->hyperText.Get();
        int index = links->IndexOfText(needle);
        if (index < 0) return std::nullopt;
        index += 1; // inside the range, off the opening mark
        for (float y = 0; y < float(engine.config().screenHeight); y += 3)
            for (float x = 0; x < float(engine.config().screenWidth); x += 3)
                if (links->CharIndexAt({x, y}) == index) return engine::Vector2{x, y};
        return std::nullopt;
    }

    TempDataDir dataDir{"consent"};
    engine::Engine engine;
    PrivacyUI* dialog = nullptr;
    SDKManager* manager = nullptr;
};

} // namespace testsupport
