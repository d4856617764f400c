/*
 * Gives an animation test an animated object and a record of what its clips called. The fixture's
 * constructor registers the types, the loaders and the animation system, after which Knight can
 * load a controller and attach an animator with a receiver. Frames then runs the engine, and the
 * events that come due call the receiver's methods, each adding an entry to its list for the test
 * to compare.
 */
#pragma once
// An engine per test with the animation system, the test data under tests/data/anim and a
// receiver of animation events that notes the frame and the animator's state of each call.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimRegistration.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/ResourceCache.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"

namespace animtest {

struct Call {
    std::string what;
    uint64_t frame;
    std::string state; // the animator's first-layer state during the call
};

class EventReceiver : public engine::Behaviour {
public:
    std::vector<Call> calls;

    void OnAttackEvent() { Note("OnAttackEvent"); }
    void OnSwingEnd() { Note("OnSwingEnd"); }
    void First() { Note("First"); }
    void Second() { Note("Second"); }
    void Tick(int n) { Note("Tick" + std::to_string(n)); }
    void Say(const std::string& s) { Note("Say " + s); }
    // to_string gives six decimals, so 2.5 becomes "2.500000" and is cut to "2.5".
    void Amount(float f) { Note("Amount " + std::to_string(f).substr(0, 3)); }

    size_t Count(const std::string& what) const {
        size_t n = 0;
        for (auto& c : calls)
            n += c.what == what;
        return n;
    }
    std::vector<uint64_t> Frames(const std::string& what) const {
        std::vector<uint64_t> f;
        for (auto& c : calls)
            if (c.what == what) f.push_back(c.frame);
        return f;
    }

    // Clips name their events as text, so a new handler needs an Op line here under the name the
    // clip uses.
    static void Reflect(engine::TypeBuilder<EventReceiver>& t) {
        Behaviour::Reflect(t);
        t.Op("OnAttackEvent", &EventReceiver::OnAttackEvent);
        t.Op("OnSwingEnd", &EventReceiver::OnSwingEnd);
        t.Op("First", &EventReceiver::First);
        t.Op("Second", &EventReceiver::Second);
        t.Op("Tick", &EventReceiver::Tick);
        t.Op("Say", &EventReceiver::Say);
        t.Op("Amount", &EventReceiver::Amount);
    }

private:
    // Reads the animator's state while the event runs, which lets a test tell whether a transition
    // came before or after it. Without an animator the state is empty.
    void Note(std::string what) {
        auto* a = GetComponent<engine::Animator>();
        calls.push_back(
            {std::move(what), engine::Engine::Current().time().frameCount, a ? a->currentState() : ""});
    }
};

class AnimTest : public ::testing::Test {
protected:
    // The engine member is initialized before this body runs, although it is declared further
    // down. Types and loaders must be in place before a test loads a controller.
    AnimTest() {
        engine::RegisterRenderTypes();
        engine::RegisterAnimTypes();
        engine::TypeOf<EventReceiver>();
        engine::RenderSystem::RegisterLoaders(engine.resources());
        engine.AddSystem(std::make_unique<engine::AnimationSystem>(engine));
        engine.scenes().CreateScene("anim");
        engine::Log::SetConsole(false);
    }
    // The console switch is static and outlives the fixture, so it is turned on again for the
    // tests that follow.
    ~AnimTest() override { engine::Log::SetConsole(true); }

    /// A knight with the test controller and an event receiver.
    engine::Animator* Knight(const char* controller = "Knight") {
        auto* go = engine::GameObject::Create("Knight");
        auto* a = go->AddComponent<engine::Animator>();
        a->controller = engine.resources().Load<engine::AnimatorController>(controller);
        // Points to the receiver of the latest knight only; a second call replaces it. The game
        // object holds the component, so the pointer must not be used once that object is
        // destroyed.
        receiver = go->AddComponent<EventReceiver>();
        return a;
    }

    void Frames(int n, float dt = 1.f / 30) { engine.StepFrames(n, dt); }

    engine::Engine engine{engine::EngineConfig{.resourceDir = STONEDELVER_TEST_DATA_DIR "/anim"}};
    EventReceiver* receiver = nullptr;
};

} // namespace animtest
