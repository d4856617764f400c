#pragma once
// The engine as the program (app/main.cpp) builds it for a headless run: every type, the
// systems in the program's order, the desktop controls with the built-in keys, and the real
// resources with a settings store in a fresh folder. Header only, like everything under
// tests/support.
#include <memory>
#include <string>

#include "app/ProgramTypes.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/AndroidSim.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/video/VideoClip.h"
#include "shell/DesktopControls.h"
#include "tests/support/TempDataDir.h"

namespace testsupport {

class ProgramSetUp {
public:
    explicit ProgramSetUp(DesktopSettings settings = DesktopSettings::Defaults(), int width = 1334,
                          int height = 750)
        : dataDir("program")
        , engine(Config(dataDir, width, height)) {
        engine::Log::SetConsole(false);
        engine.AddSystem(std::make_unique<engine::EventSystem>(engine));
        engine::TweenSystem::Install(engine);
        engine.AddSystem(std::make_unique<engine::PhysicsSystem>());
        engine.AddSystem(std::make_unique<engine::AnimationSystem>(engine));
        engine::RenderTargetOptions render;
        render.drawEveryFrame = false;
        engine::RenderSystem::Install(engine, render);
        engine::AudioSystem::Install(engine, engine::AudioBackendKind::Silent);
        engine::VideoClip::RegisterLoader(engine.resources());
        controls = &DesktopControls::Install(engine, std::move(settings));
        engine::AndroidSim::Install(engine);
    }
    ~ProgramSetUp() {
        engine.Shutdown();
        engine::Log::SetConsole(true);
    }

    /// Loads a scene of the game and lets it start.
    bool Load(const std::string& scene) {
        if (!engine.scenes().LoadSceneNow(scene)) return false;
        engine.StepFrames(2);
        return true;
    }

    TempDataDir dataDir;
    engine::Engine engine;
    DesktopControls* controls = nullptr;

private:
    static engine::EngineConfig Config(const TempDataDir& data, int width, int height) {
        RegisterProgramTypes();
        return engine::EngineConfig{.resourceDir = STONEDELVER_RESOURCE_DIR,
                                    .dataDir = data.path,
                                    .seed = 1,
                                    .screenWidth = width,
                                    .screenHeight = height,
                                    .language = engine::SystemLanguage::English};
    }
};

} // namespace testsupport
