// One 2D physics step (sync, Box2D step, write-back, contact delivery) with 300 bodies:
// settled on the ground, falling through the air, and dropped onto the ground over and over
// (contacts beginning every round). Read the median of the repetitions.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/IContactListener.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

constexpr int kBodies = 300;
constexpr float kStep = 0.02f;

/// Counts landings, as a piece of ore does.
struct Lander : engine::Behaviour, engine::IContactListener {
    int landings = 0;
    void OnCollisionEnter2D(engine::Collision2D&) override { ++landings; }
};

/// 300 small bodies (boxes and circles like pieces of ore) over a wide ground.
struct Pile {
    engine::Engine engine{engine::EngineConfig{}};
    engine::PhysicsSystem* physics = nullptr;
    std::vector<engine::GameObject*> bodies;

    explicit Pile(bool ground) {
        engine::Log::SetConsole(false);
        engine::RegisterPhysicsTypes();
        engine.scenes().CreateScene("bench");
        auto system = std::make_unique<engine::PhysicsSystem>();
        physics = system.get();
        engine.AddSystem(std::move(system));
        if (ground) {
            auto* g = engine::GameObject::Create("Tilemap");
            g->transform()->SetPosition({0, -0.5f});
            g->AddComponent<engine::BoxCollider2D>()->size = {400, 1};
        }
        for (int i = 0; i < kBodies; ++i) {
            auto* go = engine::GameObject::Create("Ore" + std::to_string(i));
            go->AddComponent<engine::Rigidbody2D>();
            if (i % 2)
                go->AddComponent<engine::CircleCollider2D>()->radius = 0.15f;
            else
                go->AddComponent<engine::BoxCollider2D>()->size = {0.3f, 0.3f};
            go->AddComponent<Lander>();
            bodies.push_back(go);
        }
        Place(ground ? 1.f : 1000.f);
    }

    /// Rows of bodies from height `y` up; a few in each column stack when they land.
    void Place(float y) {
        for (int i = 0; i < kBodies; ++i) {
            auto* go = bodies[size_t(i)];
            go->transform()->SetPosition(
                {-75 + float(i % 150), y + float(i / 150) * 0.8f + float(i % 5) * 0.3f});
            go->transform()->SetRotation(0);
            go->GetComponent<engine::Rigidbody2D>()->SetVelocity({0, 0});
        }
    }
};

void BM_PhysicsStepResting(benchmark::State& state) {
    Pile pile(true);
    for (int i = 0; i < 250; ++i)
        pile.physics->FixedStep(kStep); // 5 s: landed, most asleep
    for (auto _ : state)
        pile.physics->FixedStep(kStep);
}
BENCHMARK(BM_PhysicsStepResting)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_PhysicsStepFalling(benchmark::State& state) {
    Pile pile(false);
    int steps = 0;
    for (auto _ : state) {
        pile.physics->FixedStep(kStep);
        if (++steps % 200 == 0) {
            state.PauseTiming();
            pile.Place(1000);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_PhysicsStepFalling)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_PhysicsStepLanding(benchmark::State& state) {
    Pile pile(true);
    int steps = 0;
    for (auto _ : state) {
        pile.physics->FixedStep(kStep);
        if (++steps % 60 == 0) { // 1.2 s: fallen, landed, settling
            state.PauseTiming();
            pile.Place(1);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_PhysicsStepLanding)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
