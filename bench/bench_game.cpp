// Frames of the real game scene in play with N pieces of ore alive (the argument; 0 gives the
// scene's own cost), set up as the program sets itself up (same systems, same order): update +
// physics headless, and the same frame drawn at 1334 × 750 in software. Each iteration is one
// engine frame of 1/30 s, timed alone; read the counters: median_us / p95_us are over single
// frames, ore is the mean count alive, moving the mean count not yet landed.
//
// The knight stands at the cave's face (x 13.8) as when mining, so the camera shows the ore,
// but his body is taken out of the physics world so that pieces live their whole life
// (thrown, landed, lying, fading) instead of being collected. The
// "UprightOre" run is a diagnosis, not the game: pieces do not turn, so every one is drawn by
// the upright path; the difference to the plain drawn run is the cost of turned pictures.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistration.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/video/VideoClip.h"
#include "gameplay/GameManager.h"
#include "gameplay/MineCave.h"

namespace {

constexpr int kOreAlive = 300;
constexpr float kFrame = 1.f / 30;

struct DataDir {
    DataDir() {
        path = std::filesystem::temp_directory_path() / ("stonedelver-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~DataDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

/// The game scene in play, with the program's systems; `draw` draws every frame.
struct GameInPlay {
    explicit GameInPlay(bool draw)
        : eng(engine::EngineConfig{
              .dataDir = data.path, .seed = 1, .screenWidth = 1334, .screenHeight = 750}) {
        eng.AddSystem(std::make_unique<engine::EventSystem>(eng));
        engine::TweenSystem::Install(eng);
        eng.AddSystem(std::make_unique<engine::PhysicsSystem>());
        eng.AddSystem(std::make_unique<engine::AnimationSystem>(eng));
        render = &engine::RenderSystem::Install(eng, {.drawEveryFrame = draw});
        engine::AudioSystem::Install(eng, engine::AudioBackendKind::Silent);
        engine::VideoClip::RegisterLoader(eng.resources());
        if (!eng.scenes().LoadSceneNow("Game")) return;
        eng.StepFrames(3, kFrame);
        GameManager* gm = GameManager::Instance();
        if (!gm || !gm->mineCave.Get()) return;
        gm->GamePlay();
        eng.StepFrames(2, kFrame);
        cave = gm->mineCave.Get();
        firePos = cave->mineFirePos.Get();
        if (auto* player = engine::GameObject::Find("/GamePlay/Player")) {
            player->transform()->SetPosition({13.8f, 0.02f, 0});
            if (auto* rig = player->GetComponent<engine::Rigidbody2D>()) rig->simulated = false;
        }
        cave->SetMaxLayer();
        eng.StepFrames(10, kFrame);
        ok = firePos != nullptr;
    }

    int OreAlive() const { return firePos->childCount(); }

    /// Pieces still thrown or rolling (not yet landed and made kinematic).
    int OreMoving() const {
        int n = 0;
        for (int i = 0; i < OreAlive(); ++i)
            if (auto* rig = firePos->GetChild(i)->gameObject()->GetComponent<engine::Rigidbody2D>())
                n += rig->bodyType == engine::RigidbodyType2D::Dynamic;
        return n;
    }

    /// Throws ore (3 pieces a fall on layer 1) until `target` are alive.
    void TopUp(int target) {
        while (OreAlive() < target)
            Fall();
    }

    void Fall() {
        int before = OreAlive();
        cave->OnFall();
        if (!upright) return;
        for (int i = before; i < OreAlive(); ++i)
            if (auto* rig = firePos->GetChild(i)->gameObject()->GetComponent<engine::Rigidbody2D>())
                rig->freezeRotation = true;
    }

    /// Reaches a steady mix of ages: at most one fall every other frame, for longer than a
    /// piece lives (7-9 s), so deaths and throws are spread over time.
    void WarmUp(int target) {
        for (int f = 0; f < 400; ++f) {
            if (f % 2 == 0 && OreAlive() < target) Fall();
            eng.Step(kFrame);
        }
    }

    DataDir data;
    engine::Engine eng;
    engine::RenderSystem* render = nullptr;
    MineCave* cave = nullptr;
    engine::Transform* firePos = nullptr;
    bool upright = false;
    bool ok = false;
};

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    auto k = size_t(p * double(v.size() - 1) + 0.5);
    std::nth_element(v.begin(), v.begin() + long(k), v.end());
    return v[k];
}

/// One engine frame, timed by hand (the benchmark's own timer would include the top-up).
void TimedFrame(benchmark::State& state, GameInPlay& game, std::vector<double>& frameUs) {
    auto t0 = std::chrono::steady_clock::now();
    game.eng.Step(kFrame);
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(s);
    frameUs.push_back(s * 1e6);
}

void FrameCounters(benchmark::State& state, const std::vector<double>& frameUs, double oreSum) {
    state.counters["median_us"] = Percentile(frameUs, 0.5);
    state.counters["p95_us"] = Percentile(frameUs, 0.95);
    state.counters["ore"] = oreSum / double(std::max<size_t>(1, frameUs.size()));
}

/// Steady play: before every frame (untimed) the count is topped up to N, so the pieces are
/// in every phase of their life at once, as in continuous mining.
void SteadyFrames(benchmark::State& state, bool draw, bool upright = false) {
    engine::Log::SetConsole(false);
    engine::RegisterAllTypes();
    GameInPlay game(draw);
    if (!game.ok) {
        state.SkipWithError("the game scene does not load or has no cave");
        return;
    }
    game.upright = upright;
    const int target = int(state.range(0));
    game.WarmUp(target);
    std::vector<double> frameUs;
    double oreSum = 0, movingSum = 0;
    for (auto _ : state) {
        game.TopUp(target);
        oreSum += game.OreAlive();
        movingSum += game.OreMoving();
        TimedFrame(state, game, frameUs);
    }
    FrameCounters(state, frameUs, oreSum);
    state.counters["moving"] = movingSum / double(std::max<size_t>(1, frameUs.size()));
    state.counters["drawn"] = double(game.render->framesDrawn());
}

/// The physics-heavy moment: 300 pieces thrown in one frame, then the 45 frames (1.5 s) of
/// their flight, landing and pile-up; the next burst starts from an empty cave.
void BurstFrames(benchmark::State& state, bool draw) {
    engine::Log::SetConsole(false);
    engine::RegisterAllTypes();
    GameInPlay game(draw);
    if (!game.ok) {
        state.SkipWithError("the game scene does not load or has no cave");
        return;
    }
    std::vector<double> frameUs;
    double oreSum = 0;
    int phase = 0;
    for (auto _ : state) {
        if (phase == 0) {
            for (int i = game.OreAlive() - 1; i >= 0; --i)
                engine::Destroy(game.firePos->GetChild(i)->gameObject());
            game.eng.Step(kFrame);
            game.TopUp(kOreAlive);
        }
        phase = (phase + 1) % 45;
        oreSum += game.OreAlive();
        TimedFrame(state, game, frameUs);
    }
    FrameCounters(state, frameUs, oreSum);
}

void BM_GamePlayFrameHeadless(benchmark::State& state) {
    SteadyFrames(state, false);
}
void BM_GamePlayFrameDrawn(benchmark::State& state) {
    SteadyFrames(state, true);
}
void BM_GamePlayFrameDrawnUprightOre(benchmark::State& state) {
    SteadyFrames(state, true, true);
}
void BM_GamePlayBurstHeadless(benchmark::State& state) {
    BurstFrames(state, false);
}
void BM_GamePlayBurstDrawn(benchmark::State& state) {
    BurstFrames(state, true);
}

BENCHMARK(BM_GamePlayFrameHeadless)
    ->Arg(0)
    ->Arg(kOreAlive)
    ->UseManualTime()
    ->Iterations(900)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GamePlayFrameDrawn)
    ->Arg(0)
    ->Arg(kOreAlive)
    ->UseManualTime()
    ->Iterations(300)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GamePlayFrameDrawnUprightOre)
    ->Arg(kOreAlive)
    ->UseManualTime()
    ->Iterations(300)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GamePlayBurstHeadless)
    ->UseManualTime()
    ->Iterations(450)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GamePlayBurstDrawn)
    ->UseManualTime()
    ->Iterations(225)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
