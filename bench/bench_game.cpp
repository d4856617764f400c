// Frames of the real game scene in play with N pieces of ore alive (the first argument; 0
// gives the scene's own cost), set up as the program sets itself up (same systems, same
// order): update + physics headless, and the same frame drawn in software at the screen size
// of the other two arguments. Each iteration is one engine frame of 1/30 s, timed alone; read
// the counters: median_us / p95_us are over single frames, ore is the mean count alive,
// moving the mean count not yet landed, allocs the mean count of allocations in a frame
// (the drawn run's minus the headless run's is what drawing allocates). Drawn runs draw a frame of the
// bare-SDL floor (Floor.h) beside each of theirs: floor_us is its median, ratio = median_us / floor_us.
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
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/video/VideoClip.h"
#include "gameplay/GameManager.h"
#include "gameplay/MineCave.h"

#include "Floor.h"
#include "app/ProgramTypes.h"
#include "tests/support/AllocationCounter.h"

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
    GameInPlay(bool draw, int width = 1334, int height = 750)
        : eng(engine::EngineConfig{
              .dataDir = data.path, .seed = 1, .screenWidth = width, .screenHeight = height}) {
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

    /// Reaches a steady mix of ages: the count ramps up over about 200 frames (one fall every
    /// other frame for 300 pieces, more for larger counts), then play goes on for longer than a
    /// piece lives (7-9 s), so deaths and throws are spread over time.
    void WarmUp(int target) {
        const int perFrame = std::max(1, target / 600);
        for (int f = 0; f < 470; ++f) {
            if ((perFrame > 1 || f % 2 == 0))
                for (int k = 0; k < perFrame && OreAlive() < target; ++k)
                    Fall();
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
void TimedFrame(benchmark::State& state, GameInPlay& game, std::vector<double>& frameUs,
                uint64_t* allocs = nullptr) {
    const uint64_t a0 = testsupport::Allocations();
    auto t0 = std::chrono::steady_clock::now();
    game.eng.Step(kFrame);
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (allocs) *allocs += testsupport::Allocations() - a0;
    state.SetIterationTime(s);
    frameUs.push_back(s * 1e6);
}

void FrameCounters(benchmark::State& state, const std::vector<double>& frameUs, double oreSum,
                   const bench::Floor* floor = nullptr) {
    const double median = Percentile(frameUs, 0.5);
    state.counters["median_us"] = median;
    state.counters["p95_us"] = Percentile(frameUs, 0.95);
    state.counters["ore"] = oreSum / double(std::max<size_t>(1, frameUs.size()));
    if (floor && floor->MedianUs() > 0) {
        state.counters["floor_us"] = floor->MedianUs();
        state.counters["ratio"] = median / floor->MedianUs();
    }
}

/// Screen size of a run: arguments 1 and 2, 1334 × 750 when 0.
int Arg(const benchmark::State& state, int i, int fallback) {
    return state.range(i) > 0 ? int(state.range(i)) : fallback;
}

/// Steady play: before every frame (untimed) the count is topped up to N, so the pieces are
/// in every phase of their life at once, as in continuous mining.
void SteadyFrames(benchmark::State& state, bool draw, bool upright = false) {
    engine::Log::SetConsole(false);
    RegisterProgramTypes();
    const int w = Arg(state, 1, 1334), h = Arg(state, 2, 750);
    GameInPlay game(draw, w, h);
    bench::Floor floor(w, h);
    if (!game.ok || !floor.ok()) {
        state.SkipWithError("the game scene does not load or has no cave");
        return;
    }
    game.upright = upright;
    const int target = int(state.range(0));
    game.WarmUp(target);
    std::vector<double> frameUs;
    double oreSum = 0, movingSum = 0;
    uint64_t allocs = 0;
    for (auto _ : state) {
        game.TopUp(target);
        oreSum += game.OreAlive();
        movingSum += game.OreMoving();
        TimedFrame(state, game, frameUs, &allocs);
        if (draw) floor.Frame();
    }
    FrameCounters(state, frameUs, oreSum, draw ? &floor : nullptr);
    state.counters["allocs"] = double(allocs) / double(std::max<size_t>(1, frameUs.size()));
    state.counters["moving"] = movingSum / double(std::max<size_t>(1, frameUs.size()));
    state.counters["drawn"] = double(game.render->framesDrawn());
}

/// The physics-heavy moment: 300 pieces thrown in one frame, then the 45 frames (1.5 s) of
/// their flight, landing and pile-up; the next burst starts from an empty cave.
void BurstFrames(benchmark::State& state, bool draw) {
    engine::Log::SetConsole(false);
    RegisterProgramTypes();
    GameInPlay game(draw);
    bench::Floor floor(1334, 750);
    if (!game.ok || !floor.ok()) {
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
        if (draw) floor.Frame();
    }
    FrameCounters(state, frameUs, oreSum, draw ? &floor : nullptr);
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

// Arguments: ore alive, screen width, height.
BENCHMARK(BM_GamePlayFrameHeadless)
    ->Args({0, 0, 0})
    ->Args({kOreAlive, 0, 0})
    ->Args({1000, 0, 0})
    ->UseManualTime()
    ->Iterations(900)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GamePlayFrameHeadless)
    ->Args({3000, 0, 0})
    ->UseManualTime()
    ->Iterations(150)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GamePlayFrameDrawn)
    ->Args({0, 1334, 750})
    ->Args({kOreAlive, 1334, 750})
    ->Args({kOreAlive, 1920, 1080})
    ->Args({kOreAlive, 2560, 1440})
    ->Args({kOreAlive, 3840, 2160})
    ->UseManualTime()
    ->Iterations(300)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GamePlayFrameDrawnUprightOre)
    ->Args({kOreAlive, 1334, 750})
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
