/*
 * Runs each core test on a fresh engine with a scene named "test" and gathers lifecycle calls in
 * one process-wide journal. Tests add Recorder components, step the engine or invoke reflected
 * operations, then read the journal. Since all recorders write to the same list, it shows the
 * order of calls across objects, not just within one.
 */
#pragma once
// Shared test doubles: a behaviour that records what the engine told it, and an engine per test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Events.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"

namespace coretest {

inline std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

/// Writes "<object>.<hook>" to the journal for every lifecycle call.
class Recorder : public engine::Behaviour {
public:
    int updates = 0;
    int fixedUpdates = 0;
    int calls = 0;
    int value = 0;
    engine::Ref<Recorder> other;
    engine::Ref<engine::GameObject> target;
    engine::VoidEvent onPoke;
    std::vector<int> numbers;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    // Counted but not journalled. Update and LateUpdate are journalled only when logUpdates is
    // set, so stepping many frames does not bury the other entries.
    void FixedUpdate() override { ++fixedUpdates; }
    void Update() override {
        ++updates;
        if (logUpdates) Note("Update");
    }
    void LateUpdate() override {
        if (logUpdates) Note("LateUpdate");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    void Poke() {
        ++calls;
        Note("Poke");
    }
    void Add(int n) { value += n; }
    // Adds to the same counter as Poke but leaves no journal entry, so a test can tell which
    // overload ran.
    void PokeBy(int n) { calls += n; }

    bool logUpdates = false;

    void Note(const char* what) { Journal().push_back(std::string(name()) + "." + what); }

    static void Reflect(engine::TypeBuilder<Recorder>& t) {
        // The base goes first so that the members Behaviour reflects belong to this type as well.
        Behaviour::Reflect(t);
        t.Field("value", &Recorder::value);
        t.Field("other", &Recorder::other);
        t.Field("target", &Recorder::target);
        t.Field("onPoke", &Recorder::onPoke);
        t.Field("numbers", &Recorder::numbers);
        t.State("calls", &Recorder::calls);
        t.Op("Poke", &Recorder::Poke);
        t.Op("Add", &Recorder::Add);
        t.Op("Poke", &Recorder::PokeBy); // an overload: same name, one argument
    }
};

class EngineTest : public ::testing::Test {
protected:
    explicit EngineTest(engine::EngineConfig config = {})
        : engine(std::move(config)) {
        engine::TypeOf<Recorder>();
        engine.scenes().CreateScene("test");
        // Entries left by an earlier test would otherwise show up in this one.
        Journal().clear();
        engine::Log::SetConsole(false);
    }
    ~EngineTest() override { engine::Log::SetConsole(true); }

    // Copies, then clears, so each call returns just what happened since the one before.
    std::vector<std::string> TakeJournal() {
        auto j = Journal();
        Journal().clear();
        return j;
    }

    engine::Engine engine;
};

} // namespace coretest
