#pragma once
// An engine running as (simulated) Android over the real resources, with the stand-in ad
// network and anti-addiction SDK fresh for every test. Their threads run on manual clocks:
// a test moves time with Advance*, and the plugin's answers reach the main thread's queue,
// which Frame() drains.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Scene.h"
#include "engine/platform/AdPluginSim.h"
#include "engine/platform/AndroidSim.h"
#include "engine/platform/FcmSdkSim.h"
#include "engine/platform/PlatformTypes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiTypes.h"
#include "services/GdtSDK.h"
#include "tests/support/GameSetUp.h"
#include "tests/support/TempDataDir.h"
#include "ui/UIManager.h"

namespace servicestest {

using Millis = engine::SimServiceThread::Millis;

inline engine::EngineConfig AndroidConfig(const std::filesystem::path& dataDir) {
    engine::EngineConfig c;
    c.resourceDir = STONEDELVER_RESOURCE_DIR;
    c.dataDir = dataDir;
    c.seed = 7;
    c.screenWidth = 1334;
    c.screenHeight = 750;
    c.platform = engine::RuntimePlatform::Android;
    return c;
}

class PlatformServicesTest : public ::testing::Test {
protected:
    PlatformServicesTest() {
        engine::Log::SetConsole(false);
        engine::RegisterUiTypes();
        engine::RegisterPlatformTypes();
        testsupport::InstallGameServices(e);
        e.AddSystem(std::make_unique<engine::EventSystem>(e));
        e.scenes().CreateScene("game");
        engine::AndroidSim::Reset();
        engine::AdPluginSim::Reset();
        engine::FcmSdkSim::Reset();
        engine::AdPluginSim::Register();
        engine::FcmSdkSim::Register();
        engine::AdPluginSim::Thread().SetManualClock(true);
        engine::FcmSdkSim::Thread().SetManualClock(true);
        engine::AndroidSim::Install(e);
        GdtSDK::ResetSharedState();
    }
    ~PlatformServicesTest() override {
        engine::AdPluginSim::Reset();
        engine::FcmSdkSim::Reset();
        engine::AndroidSim::Reset();
        GdtSDK::ResetSharedState();
        engine::Log::SetConsole(true);
    }

    /// One frame: what the services' threads handed over runs on the main thread.
    void Frame(int n = 1) { e.StepFrames(n); }
    /// Moves the ad plugin's clock; its callbacks due by then have run (on its thread).
    void AdvanceAds(int ms) { engine::AdPluginSim::Thread().Advance(Millis(ms)); }
    void AdvanceFcm(int ms) { engine::FcmSdkSim::Thread().Advance(Millis(ms)); }
    void Set(const std::string& key, const std::string& value) { engine::AndroidSim::SetSetting(key, value); }

    /// The root canvas with the panel manager, as the game scene has it.
    UIManager* MakeUIManager() {
        engine::GameObject* go = engine::GameObject::CreateUI("Canvas");
        auto* canvas = go->AddComponent<engine::Canvas>();
        auto* scaler = go->AddComponent<engine::CanvasScaler>();
        UIManager* ui = go->AddComponent<UIManager>();
        ui->rootCanvas = canvas;
        ui->canvasScaler = scaler;
        UIManager::SetInstance(ui);
        return ui;
    }

    /// The texts of the tagged "GDT_Engine" lines, in order.
    std::vector<std::string> GdtLines() const {
        std::vector<std::string> out;
        for (const engine::LogLine& l : log.Lines())
            if (l.tag == GdtSDK::TagForLog) out.push_back(l.text);
        return out;
    }
    /// Every game line (tagged as "tag: text"), in order.
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (const engine::LogLine& l : log.Lines())
            out.push_back(l.tag.empty() ? l.text : l.tag + ": " + l.text);
        return out;
    }

    testsupport::TempDataDir dir{"services-platform"};
    engine::Engine e{AndroidConfig(dir.path)};
    engine::LogCapture log;
};

/// Records on which thread each log line containing `needle` was written.
class LineThreads {
public:
    explicit LineThreads(std::string needle)
        : m_needle(std::move(needle)) {
        m_sink = engine::Log::AddSink([this](const engine::LogLine& l) {
            if (l.text.find(m_needle) == std::string::npos) return;
            std::lock_guard lock(m_mutex);
            m_threads.push_back(std::this_thread::get_id());
        });
    }
    ~LineThreads() { engine::Log::RemoveSink(m_sink); }
    std::vector<std::thread::id> threads() const {
        std::lock_guard lock(m_mutex);
        return m_threads;
    }

private:
    std::string m_needle;
    int m_sink = 0;
    mutable std::mutex m_mutex;
    std::vector<std::thread::id> m_threads;
};

} // namespace servicestest
