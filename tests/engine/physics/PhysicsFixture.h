/*
 * Gives each physics test its own engine, with one scene and a PhysicsSystem, and helpers that put
 * named objects into that scene. The helpers attach a ContactLog to what they build, so a test can
 * create objects, advance time with Steps and then compare the recorded strings through LogOf. Box
 * and Ball start from Body and add a collider to it, while Ground and Zone build objects without a
 * Rigidbody2D. The log keeps growing for the life of its object, so expectations cover everything
 * since creation and not just the last step.
 */
#pragma once
// An engine with a PhysicsSystem per test, shape helpers and a listener that writes down
// every contact notification it gets.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/IContactListener.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"

namespace physicstest {

/// Notes "CollisionEnter:Other", "TriggerExit:Other" ... and can run a reaction on each.
class ContactLog : public engine::Behaviour, public engine::IContactListener {
public:
    std::vector<std::string> events;
    // Filled by the two collision callbacks alone, so its indices drift away from those of events
    // as soon as a trigger is noted.
    std::vector<engine::Collision2D> collisions;
    // Grows together with events: others[i] is the collider named in events[i]. The pointers are
    // not owned.
    std::vector<engine::Collider2D*> others;
    std::function<void(const std::string& kind, engine::Collider2D* other)> react;

    void OnCollisionEnter2D(engine::Collision2D& c) override {
        collisions.push_back(c);
        Note("CollisionEnter", c.collider);
    }
    void OnCollisionExit2D(engine::Collision2D& c) override {
        collisions.push_back(c);
        Note("CollisionExit", c.collider);
    }
    void OnTriggerEnter2D(engine::Collider2D* other) override { Note("TriggerEnter", other); }
    void OnTriggerExit2D(engine::Collider2D* other) override { Note("TriggerExit", other); }

    // Matches the whole string, so the name must be included: "TriggerEnter:Box" counts,
    // "TriggerEnter" alone gives 0.
    long Count(const std::string& e) const { return std::count(events.begin(), events.end(), e); }

    static void Reflect(engine::TypeBuilder<ContactLog>& t) { Behaviour::Reflect(t); }

private:
    void Note(const std::string& kind, engine::Collider2D* other) {
        events.push_back(kind + ":" + std::string(other->name()));
        others.push_back(other);
        // Runs last and inside the notification itself, so a reaction already finds its own entry
        // in events.
        if (react) react(kind, other);
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() {
        engine::RegisterPhysicsTypes();
        engine::TypeOf<ContactLog>();
        engine.scenes().CreateScene("physics");
        auto system = std::make_unique<engine::PhysicsSystem>();
        // The raw pointer has to be taken before the move, which leaves system empty. The engine
        // owns the object from then on.
        physics = system.get();
        engine.AddSystem(std::move(system));
        engine::Log::SetConsole(false);
    }
    // The console switch is shared by the whole process, so it is turned back on for the tests
    // that follow.
    ~PhysicsTest() override { engine::Log::SetConsole(true); }

    /// A static box whose top face is at y = 0.
    engine::GameObject* Ground(float width = 400, const char* name = "Ground") {
        auto* go = engine::GameObject::Create(name);
        // With a height of 1 the centre at -0.5 makes the box span y = -1 to 0.
        go->transform()->SetPosition({0, -0.5f});
        go->AddComponent<engine::BoxCollider2D>()->size = {width, 1};
        go->AddComponent<ContactLog>();
        return go;
    }

    engine::GameObject* Body(const std::string& name, engine::Vector2 pos,
                             engine::RigidbodyType2D type = engine::RigidbodyType2D::Dynamic) {
        auto* go = engine::GameObject::Create(name);
        go->transform()->SetPosition(engine::Vector3(pos));
        // No collider is added here. A caller using Body directly gets an object that touches
        // nothing until it adds one.
        go->AddComponent<engine::Rigidbody2D>()->bodyType = type;
        go->AddComponent<ContactLog>();
        return go;
    }

    engine::GameObject* Box(const std::string& name, engine::Vector2 pos, engine::Vector2 size = {1, 1},
                            engine::RigidbodyType2D type = engine::RigidbodyType2D::Dynamic) {
        auto* go = Body(name, pos, type);
        go->AddComponent<engine::BoxCollider2D>()->size = size;
        return go;
    }

    engine::GameObject* Ball(const std::string& name, engine::Vector2 pos, float radius = 0.5f) {
        auto* go = Body(name, pos);
        go->AddComponent<engine::CircleCollider2D>()->radius = radius;
        return go;
    }

    /// A static trigger box without a body.
    engine::GameObject* Zone(const std::string& name, engine::Vector2 pos, engine::Vector2 size) {
        auto* go = engine::GameObject::Create(name);
        go->transform()->SetPosition(engine::Vector3(pos));
        auto* box = go->AddComponent<engine::BoxCollider2D>();
        box->size = size;
        box->isTrigger = true;
        go->AddComponent<ContactLog>();
        return go;
    }

    // Dereferences without a check, so the object must carry a ContactLog; one made with
    // GameObject::Create needs it added by hand.
    static ContactLog& LogOf(engine::GameObject* go) { return *go->GetComponent<ContactLog>(); }
    static engine::Rigidbody2D& RbOf(engine::GameObject* go) {
        return *go->GetComponent<engine::Rigidbody2D>();
    }

    /// One frame of exactly one fixed step.
    void Steps(int n) { engine.StepFrames(n, 0.02f); }

    engine::Engine engine{engine::EngineConfig{}};
    // Not owned; valid as long as engine lives.
    engine::PhysicsSystem* physics = nullptr;
};

} // namespace physicstest
