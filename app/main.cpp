// Stonedelver: command line, engine set-up, the first scene and the main loop.
#include <chrono>
#include <cstdio>
#include <iostream>

#include "app/DataFolder.h"
#include "app/FramePacer.h"
#include "app/Options.h"
#include "app/ProgramTypes.h"
#include "app/Window.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/driver/ScriptRunner.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/AndroidSim.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiScreenPoint.h"
#include "engine/video/MoviePlayer.h"
#include "engine/video/VideoClip.h"
#include "shell/BuildSettings.h"
#include "shell/DesktopControls.h"

namespace {

engine::EngineConfig ConfigFrom(const Options& o) {
    engine::EngineConfig c;
    if (!o.resourceDir.empty()) c.resourceDir = o.resourceDir;
    c.dataDir = o.dataDir;
    c.seed = o.seed.value_or(0);
    c.screenWidth = o.width;
    c.screenHeight = o.height;
    c.platform =
        o.platform == "android" ? engine::RuntimePlatform::Android : engine::RuntimePlatform::LinuxPlayer;
    if (!o.deviceLanguage.empty())
        c.language = engine::LanguageFromName(o.deviceLanguage);
    else if (const char* lang = std::getenv("LANG"); lang && *lang)
        c.language = engine::LanguageFromName(lang);
    if (c.language == engine::SystemLanguage::Unknown) c.language = engine::SystemLanguage::English;
    c.offline = o.offline;
    return c;
}

// Command-line settings of the simulated Android side win over its settings asset.
void ApplyAndroidOptions(const Options& o) {
    if (o.androidChannel) engine::AndroidSim::SetChannel(*o.androidChannel);
    for (const std::string& kv : o.androidValues) {
        size_t eq = kv.find('=');
        engine::AndroidSim::SetSetting(kv.substr(0, eq), kv.substr(eq + 1));
    }
}

} // namespace

int main(int argc, char** argv) {
    Options opt;
    if (auto code = ParseOptions(argc, argv, opt)) return *code;
    // The data folder is found before anything else, so that a broken install says so at once.
    const DataFolderSearch data = FindProgramDataFolder(opt.resourceDir);
    if (!data.found) {
        std::fprintf(stderr, "%s\n", data.Report().c_str());
        return 1;
    }
    opt.resourceDir = data.found->string();
    if (opt.version) {
        // The build values are data: read without a window, a sound device or a settings store.
        RegisterProgramTypes();
        engine::Engine eng(engine::EngineConfig{.resourceDir = opt.resourceDir});
        std::printf("Stonedelver %s\n", BuildSettings::Get().showVersion.c_str());
        return 0;
    }
    engine::Log::EngineF(engine::LogLevel::Info, "program", "data folder {}", opt.resourceDir);

    std::unique_ptr<Window> window;
    if (!opt.headless) {
        std::string error;
        window = Window::Open(opt.width, opt.height, opt.fullscreen, error);
        if (!window) {
            std::fprintf(stderr, "No display can be opened (%s). Use --headless to run without a window.\n",
                         error.c_str());
            return 1;
        }
    }

    RegisterProgramTypes();
    engine::Engine eng(ConfigFrom(opt));
    eng.application().buildChannel = opt.channel;
    if (window) Window::InstallUrlOpener(eng.application());
    // Order matters: pointer events before the behaviours, tweens and animation poses before drawing.
    eng.AddSystem(std::make_unique<engine::EventSystem>(eng));
    engine::TweenSystem::Install(eng);
    eng.AddSystem(std::make_unique<engine::PhysicsSystem>());
    eng.AddSystem(std::make_unique<engine::AnimationSystem>(eng));
    engine::RenderTargetOptions renderOptions;
    // Headless runs draw only when a screenshot asks for a picture.
    renderOptions.drawEveryFrame = window != nullptr;
    engine::RenderSystem& render = engine::RenderSystem::Install(eng, renderOptions);
    // The sound device opens beside the first frames: probing one that is not there takes
    // longer than the whole start.
    engine::AudioSystem::Install(
        eng, opt.headless ? engine::AudioBackendKind::Silent : engine::AudioBackendKind::Device,
        engine::DeviceOpening::InBackground);
    engine::VideoClip::RegisterLoader(eng.resources());
    // Keys and gamepad buttons a desktop player expects, also headless so that scripts reach them.
    DesktopControls& controls =
        DesktopControls::Install(eng, DesktopSettings::Load(opt.resourceDir, opt.dataDir));
    if (window) window->SetIcon(std::filesystem::path(opt.resourceDir) / "Art" / "Icon" / "stonedelver.svg");
    if (window) {
        engine::MoviePlayer::SetEventPump([&] {
            window->Present(render);
            return window->PumpEvents(eng);
        });
        engine::MoviePlayer::SetRealTime(true);
    }

    // One frame of the program: pacing, events, the engine step, presenting.
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    FramePacer pacer;
    long frame = 0;
    auto stepFrame = [&] {
        if (window) pacer.Wait(FramePacer::FrameRate(eng.time().targetFrameRate, !controls.running()));
        if (window && !window->PumpEvents(eng)) eng.application().quitRequested = true;
        if (window) {
            auto now = Clock::now();
            float dt = std::chrono::duration<float>(now - last).count();
            last = now;
            eng.Step(dt);
            window->Present(render);
        } else {
            eng.Step(1.f / 30);
        }
        if (opt.frames >= 0 && ++frame >= opt.frames) eng.application().quitRequested = true;
    };

    // The runner is made before the first scene loads so that expect-log sees start-up lines.
    std::unique_ptr<engine::ScriptRunner> runner;
    if (!opt.script.empty()) {
        engine::ScriptRunner::Hooks hooks;
        hooks.stepFrame = stepFrame;
        hooks.screenPoint = [](const engine::GameObject& go) { return engine::UiScreenPoint(go); };
        hooks.screenshot = [&render](const std::filesystem::path& png) { return render.SaveScreenshot(png); };
        runner = std::make_unique<engine::ScriptRunner>(eng, opt.script, std::cout, hooks);
    }
    ApplyAndroidOptions(opt);
    engine::AndroidSim::Install(eng);
    if (!eng.scenes().LoadSceneNow(opt.scene)) {
        std::fprintf(stderr, "The first scene \"%s\" cannot be loaded; see the log above.\n",
                     opt.scene.c_str());
        return 1;
    }
    int code = 0;
    if (runner)
        code = runner->Run();
    else
        while (!eng.application().quitRequested)
            stepFrame();
    // Whatever ended the run (quit, closed window, --frames, the script), the components
    // hear of it before the scenes go.
    eng.Shutdown();
    return code;
}
