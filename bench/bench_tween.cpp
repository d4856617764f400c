// Cost of a frame's tween work: N floating texts each rising then shrinking (the game's
// HudText pattern), and N tween components on interface elements.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenPosition.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/TweenTypes.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

// Each completion callback starts the next tween, so every object always has one running: 1 s up,
// 0.3 s shrinking, then again. The target height is taken from the current position, so the object
// climbs 2 units per round. The callbacks hold a bare pointer, so the object must outlive them.
void Rise(Transform* t) {
    tween::MoveY(t, t->position().y + 2, 1.f).OnComplete([t] {
        tween::Scale(t, 0.f, 0.3f).OnComplete([t] { Rise(t); }); // keep the load steady
    });
}

void BM_TweenSystemStep(benchmark::State& state) {
    Log::SetConsole(false);
    Engine e;
    e.scenes().CreateScene("bench");
    TweenSystem& system = TweenSystem::Install(e);
    for (int i = 0; i < state.range(0); ++i)
        Rise(GameObject::Create("Hud")->transform());
    // Time is fed by hand in steps of 1/30 s, independent of the real clock: a rise spans about 30
    // iterations and a shrink about 9.
    double now = 0;
    uint64_t frame = 1;
    for (auto _ : state) {
        now += 1.0 / 30;
        system.Step(now, 1.f / 30, ++frame);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TweenSystemStep)->Arg(300)->Arg(3000);

void BM_TweenComponentsFrame(benchmark::State& state) {
    Log::SetConsole(false);
    Engine e;
    e.scenes().CreateScene("bench");
    RegisterTweenTypes();
    TweenSystem::Install(e);
    for (int i = 0; i < state.range(0); ++i) {
        auto* t = GameObject::CreateUI("Item")->AddComponent<TweenPosition>();
        t->loopStyle = LoopStyle::PingPong;
        t->to = {100, 0, 0};
    }
    // One frame runs untimed, so first-frame work stays out of the measurement.
    e.Step(1.f / 30);
    for (auto _ : state)
        e.Step(1.f / 30);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TweenComponentsFrame)->Arg(300);

} // namespace

BENCHMARK_MAIN();
