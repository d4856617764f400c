// Drawing cost: a frame of the sample scene at 1334 × 750 headless, and a busy scene of
// 300 sprites and 20 labels (still: the frame equals the last one, so this measures collecting,
// recording and comparing, not drawing; the EngineFrame run moves every sprite and draws).
// Read the median lines; each iteration also draws a frame of the
// bare-SDL floor (Floor.h), reported as floor_us with ratio = median_us / floor_us.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ResourceCache.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "Floor.h"

namespace {

/// Times `frame` alone per iteration, with a floor frame after it.
template <class F> void Timed(benchmark::State& state, F&& frame) {
    bench::Floor floor(1334, 750);
    std::vector<double> us;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        frame();
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(s);
        us.push_back(s * 1e6);
        floor.Frame();
    }
    std::nth_element(us.begin(), us.begin() + long(us.size() / 2), us.end());
    const double median = us.empty() ? 0 : us[us.size() / 2];
    state.counters["median_us"] = median;
    state.counters["floor_us"] = floor.MedianUs();
    state.counters["ratio"] = median / std::max(1e-9, floor.MedianUs());
}

void BM_SampleSceneFrame(benchmark::State& state) {
    engine::Log::SetConsole(false);
    engine::RegisterUiTypes();
    engine::Engine e{engine::EngineConfig{.screenWidth = 1334, .screenHeight = 750}};
    auto& rs = engine::RenderSystem::Install(e, {.drawEveryFrame = false});
    if (!e.scenes().LoadSceneNow("Sample")) state.SkipWithError("the sample scene does not load");
    e.StepFrames(2);
    rs.DrawFrame();
    Timed(state, [&] { rs.DrawFrame(); });
}
BENCHMARK(BM_SampleSceneFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

/// 300 ore-like sprites over a ground and 20 labels on a canvas; with `moving`, every sprite
/// moves each frame and the whole engine frame (update + draw) is measured.
void BusyScene(benchmark::State& state, bool moving) {
    engine::Log::SetConsole(false);
    engine::RegisterUiTypes();
    engine::Engine e{engine::EngineConfig{.screenWidth = 1334, .screenHeight = 750}};
    auto& rs = engine::RenderSystem::Install(e, {.drawEveryFrame = moving});
    e.scenes().CreateScene("bench");
    auto* cam = engine::GameObject::Create("Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<engine::Camera>();
    const char* art[] = {"Sample/Coin", "Sample/Crystal", "Sample/Coin", "Sample/Crystal"};
    std::vector<engine::Transform*> sprites;
    for (int i = 0; i < 300; ++i) {
        auto* go = engine::GameObject::Create("Ore");
        go->transform()->SetPosition({float(i % 30) * 0.55f - 8, float(i / 30) * 0.7f - 3.5f, 0});
        auto* r = go->AddComponent<engine::SpriteRenderer>();
        r->sprite = e.resources().Load<engine::Sprite>(art[i % 4]);
        r->sortingOrder = i % 50;
        sprites.push_back(go->transform());
    }
    auto* canvasGo = engine::GameObject::CreateUI("Canvas");
    canvasGo->AddComponent<engine::Canvas>();
    auto* scaler = canvasGo->AddComponent<engine::CanvasScaler>();
    scaler->referenceResolution = {1334, 750};
    scaler->matchWidthOrHeight = 1;
    for (int i = 0; i < 20; ++i) {
        auto* go = engine::GameObject::CreateUI("Label", canvasGo->transform());
        auto* rt = static_cast<engine::RectTransform*>(go->transform());
        rt->anchorMin = rt->anchorMax = {0, 1};
        rt->pivot = {0, 1};
        rt->anchoredPosition = {float(i % 4) * 330 + 10, -float(i / 4) * 60 - 10};
        rt->sizeDelta = {320, 50};
        auto* t = go->AddComponent<engine::Text>();
        t->text = i % 2 ? "Coins 金币 " + std::to_string(i * 37) : "Layer " + std::to_string(i) + " 深岩";
        t->fontSize = 30;
    }
    e.StepFrames(2);
    rs.DrawFrame();
    float phase = 0;
    Timed(state, [&] {
        if (moving) {
            phase += 0.01f;
            for (auto* t : sprites)
                t->Translate({0, std::sin(phase) * 0.01f, 0});
            e.Step(1.f / 30);
        } else {
            rs.DrawFrame();
        }
    });
}

void BM_ThreeHundredSpritesTwentyLabels(benchmark::State& state) {
    BusyScene(state, false);
}
void BM_ThreeHundredSpritesTwentyLabelsEngineFrame(benchmark::State& state) {
    BusyScene(state, true);
}
BENCHMARK(BM_ThreeHundredSpritesTwentyLabels)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ThreeHundredSpritesTwentyLabelsEngineFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
