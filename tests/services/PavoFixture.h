#pragma once
// The game-box manager's tests: an engine running as (simulated) Android over the real
// resources, with a data directory of its own (the external storage lives there), the
// application object, the local game-box server on 127.0.0.1 with the endpoints pointed at
// it, and a PavoManager made the way the boot scene makes it but kept from starting (no intro
// video, no game-scene load) unless a test asks for it. The request clock is pinned to a
// device set to UTC+8, whose timestamps are Unix time.
#include <gtest/gtest.h>

#include <any>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/AndroidSim.h"
#include "engine/platform/PlatformTypes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "foundation/EventManager.h"
#include "services/CheckUpdateData.h"
#include "services/PavoManager.h"
#include "services/PavoSettings.h"
#include "services/PavoUpdatePanel.h"
#include "shell/Main.h"
#include "tests/support/GameSetUp.h"
#include "tests/support/TempDataDir.h"
#include "tools/pavo-server/PavoTestServer.h"

namespace pavotest {

inline engine::EngineConfig AndroidConfig(const std::filesystem::path& dataDir) {
    engine::EngineConfig c;
    c.resourceDir = STONEDELVER_RESOURCE_DIR;
    c.dataDir = dataDir;
    c.seed = 3;
    c.platform = engine::RuntimePlatform::Android;
    return c;
}

/// A clock standing at `unixMs` in a zone `offsetSeconds` east of UTC; `ms` moves it.
struct FixedClock {
    std::shared_ptr<int64_t> ms = std::make_shared<int64_t>(0);
    int64_t offsetSeconds = 8 * 3600;

    PavoClock Clock() const {
        PavoClock c;
        c.unixMs = [m = ms] { return *m; };
        c.utcOffsetSeconds = [o = offsetSeconds](int64_t) { return o; };
        return c;
    }
};

inline pavo::PavoSigning LoadSigning() {
    std::string error;
    auto signing = pavo::PavoSigning::Load(pavo::DefaultSettingsFile(), error);
    EXPECT_TRUE(signing.has_value()) << error;
    return signing.value_or(pavo::PavoSigning{});
}

class PavoTest : public ::testing::Test {
protected:
    PavoTest() {
        engine::Log::SetConsole(false);
        engine::RegisterUiTypes();
        engine::RegisterPlatformTypes();
        testsupport::InstallGameServices(e);
        e.AddSystem(std::make_unique<engine::EventSystem>(e));
        e.scenes().CreateScene("boot");
        engine::AndroidSim::Reset();
        engine::AndroidSim::Install(e);
        // The device's clock: now, in UTC+8 (the server expects Unix time then).
        *clock.ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count() /
                    1000 * 1000;
        PavoManager::SetClock(clock.Clock());
        EXPECT_TRUE(server.Start("127.0.0.1", 0)) << server.error();
        PavoSettings::SetOverride("checkUpdateUrl", server.CheckUpdateUrl());
        PavoSettings::SetOverride("activityKeyUrl", server.ActivityKeyUrl());
    }
    ~PavoTest() override {
        server.Stop();
        PavoSettings::ClearOverrides();
        PavoManager::SetClock(PavoClock::System());
        PavoManager::SetInstance(nullptr);
        Main::SetInstance(nullptr);
        VomoEvent::EventManager::SetInstance(nullptr);
        engine::AndroidSim::Reset();
        engine::Log::SetEnabled(true);
        engine::Log::SetConsole(true);
    }

    /// The application object of the build: package, numeric version and title.
    Main* MakeMain(int curVersion, EGameType title = EGameType::Stonedelver) {
        engine::GameObject* go = engine::GameObject::Create("Main");
        go->SetActive(false);
        Main* main = go->AddComponent<Main>();
        main->SetEnabled(false);
        main->identifier = "com.vomogame.stonedelver";
        go->SetActive(true);
        main->curVersion = curVersion;
        main->gameType = title;
        main->channelType = EChannelType::Pavo;
        Main::SetInstance(main);
        return main;
    }

    /// The manager with an overlay root and the update prompt (OK and cancel buttons, a tip
    /// label), created like the boot scene's; not started unless `start`.
    PavoManager* MakeManager(bool start = false) {
        engine::GameObject* go = engine::GameObject::Create("Pavo");
        go->SetActive(false);
        manager = go->AddComponent<PavoManager>();
        manager->SetEnabled(start);
        manager->isDebug = true;
        manager->gameType = EGameType::Stonedelver;

        engine::GameObject* canvas = engine::GameObject::CreateUI("PavoCanvas", go->transform());
        canvas->AddComponent<engine::Canvas>()->sortingOrder = 90;
        canvas->AddComponent<engine::CanvasScaler>();
        manager->uiRoot = canvas;
        engine::GameObject* panelGo = engine::GameObject::CreateUI("PavoUpdatePanel", canvas->transform());
        panel = panelGo->AddComponent<PavoUpdatePanel>();
        engine::GameObject* root = engine::GameObject::CreateUI("Root", panelGo->transform());
        root->SetActive(false);
        panel->uiRoot = root;
        panel->tipText = engine::GameObject::CreateUI("Tip", root->transform())->AddComponent<engine::Text>();
        panel->okBtn =
            engine::GameObject::CreateUI("OkBtn", root->transform())->AddComponent<engine::Button>();
        panel->cancelBtn =
            engine::GameObject::CreateUI("CancelBtn", root->transform())->AddComponent<engine::Button>();
        manager->pavoUpdatePanel = panel;

        go->SetActive(true);
        PavoManager::SetInstance(manager);
        Frame(); // the prompt's buttons are wired when it starts
        return manager;
    }

    /// Counts "PAVO_LogicFinish" as it is pushed.
    void CountLogicFinish() {
        if (m_counting) return;
        m_counting = true;
        VomoEvent::EventManager::Instance()->Register(
            "PAVO_LogicFinish",
            VomoEvent::EventHandler([this](const std::any&, const VomoEvent::Event&) { ++finished; }));
    }

    void Frame(int n = 1) { e.StepFrames(n); }
    /// Runs frames until `done` holds, at most `seconds` of real time (a request to the local
    /// server answers within milliseconds; the bound only keeps a broken run from hanging).
    /// Returns how many frames ran.
    int RunUntil(const std::function<bool()>& done, double seconds = 20) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        int frames = 0;
        while (!done() && std::chrono::steady_clock::now() < end) {
            Frame();
            ++frames;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(done()) << "still waiting after " << seconds << " s";
        return frames;
    }
    /// Frames until every waiting routine (the requests' ones) has finished.
    int RunRequests() {
        return RunUntil([this] { return e.scheduler().RunningCount() == 0; });
    }

    bool OverlayShown() const { return manager->uiRoot->activeSelf(); }
    bool PromptShown() const { return panel->uiRoot->activeSelf(); }
    bool CancelShown() const { return panel->cancelBtn->gameObject()->activeSelf(); }

    /// The toasts shown so far (made on the interface thread).
    std::vector<std::string> Toasts() {
        engine::AndroidSim::FlushUiThread();
        return engine::AndroidSim::toasts();
    }

    testsupport::TempDataDir dir{"services-pavo"};
    engine::Engine e{AndroidConfig(dir.path)};
    engine::LogCapture log;
    FixedClock clock;
    pavo::PavoTestServer server{LoadSigning()};
    PavoManager* manager = nullptr;
    PavoUpdatePanel* panel = nullptr;
    int finished = 0;

private:
    bool m_counting = false;
};

} // namespace pavotest
