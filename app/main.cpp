// Stonedelver: command line, engine set-up, the first scene and the main loop.
#include <chrono>
#include <cstdio>
#include <thread>

#include "app/Options.h"
#include "app/Window.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistration.h"

namespace {

engine::EngineConfig ConfigFrom(const Options& o) {
    engine::EngineConfig c;
    if (!o.resourceDir.empty()) c.resourceDir = o.resourceDir;
    c.dataDir = o.dataDir;
    c.seed = o.seed.value_or(0);
    c.screenWidth = o.width;
    c.screenHeight = o.height;
    c.platform = o.platform == "android" ? engine::RuntimePlatform::Android : engine::RuntimePlatform::LinuxPlayer;
    if (!o.deviceLanguage.empty()) c.language = engine::LanguageFromName(o.deviceLanguage);
    else if (const char* lang = std::getenv("LANG"); lang && *lang) c.language = engine::LanguageFromName(lang);
    if (c.language == engine::SystemLanguage::Unknown) c.language = engine::SystemLanguage::English;
    c.offline = o.offline;
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    if (auto code = ParseOptions(argc, argv, opt)) return *code;

    if (!opt.script.empty()) {
        std::fprintf(stderr, "--script: the automation driver is not part of this build yet\n");
        return 2;
    }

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

    engine::RegisterAllTypes();
    engine::Engine eng(ConfigFrom(opt));
    if (!eng.scenes().LoadSceneNow(opt.scene)) {
        std::fprintf(stderr, "The first scene \"%s\" cannot be loaded; see the log above.\n", opt.scene.c_str());
        return 1;
    }

    using Clock = std::chrono::steady_clock;
    const float headlessDt = 1.f / 30;
    auto last = Clock::now();
    for (long frame = 0; opt.frames < 0 || frame < opt.frames; ++frame) {
        if (window && !window->PumpEvents(eng)) break;
        if (window) {
            auto now = Clock::now();
            float dt = std::chrono::duration<float>(now - last).count();
            last = now;
            eng.Step(dt);
            window->Present();
            int fps = eng.time().targetFrameRate;
            if (fps > 0) {
                auto frameEnd = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
                std::this_thread::sleep_until(frameEnd);
            }
        } else {
            eng.Step(headlessDt);
        }
        if (eng.application().quitRequested) break;
    }
    return 0;
}
