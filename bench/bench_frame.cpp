// Frame overhead of the engine loop with many trivial behaviours.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace {

// Times one engine step with no components and with 1000 whose Update only bumps a counter, so the
// difference between the two runs is roughly the engine's own cost of updating them.
struct Trivial : engine::Behaviour {
    int n = 0;
    void Update() override { ++n; }
};

void BM_FrameWithTrivialComponents(benchmark::State& state) {
    engine::Log::SetConsole(false);
    engine::Engine e{engine::EngineConfig{}};
    e.scenes().CreateScene("bench");
    for (int i = 0; i < state.range(0); ++i)
        engine::GameObject::Create("T")->AddComponent<Trivial>();
    // One step outside the timed loop, so that work done only on a first frame stays out of the
    // measurement.
    e.Step(1.f / 30);
    for (auto _ : state)
        e.Step(1.f / 30);
}
BENCHMARK(BM_FrameWithTrivialComponents)
    ->Arg(0)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
