/*
 * Changes the world from inside contact callbacks, and adds or removes bodies between steps, to
 * check when the simulation and the listeners see the result. The react hook of a log runs while
 * events are being delivered, so whatever it destroys, switches off or creates meets a pass still
 * under way. That pass is expected to finish with its objects intact, and a removal then follows
 * as an exit. The last tests take bodies away at once with DestroyImmediate and check what the
 * colliders are attached to afterwards.
 */
#include "PhysicsFixture.h"

namespace physicstest {
namespace {

using engine::Vector2;

class DeferredChangesTest : public PhysicsTest {};

TEST_F(DeferredChangesTest, DestroyInsideACallbackTakesEffectAtTheEndOfTheFrame) {
    auto* ground = Ground();
    auto* a = Box("A", {-2, 0.6f});
    auto* b = Box("B", {2, 0.6f}); // both land in the same step
    std::vector<std::string> heardByBoxes;
    for (auto* box : {a, b})
        LogOf(box).react = [&heardByBoxes](const std::string& kind, engine::Collider2D* other) {
            heardByBoxes.push_back(kind + ":" + std::string(other->name()));
        };
    int aliveDuringPass = 0;
    LogOf(ground).react = [&](const std::string& kind, engine::Collider2D* other) {
        // Exits arrive here too and must not destroy the object a second time.
        if (kind != "CollisionEnter") return;
        engine::Destroy(other->gameObject());
        // Counts the colliders that still exist just after Destroy was called on their object. Two
        // landings should give 2.
        aliveDuringPass += engine::Ref<engine::Collider2D>(other).Exists();
    };
    // Brings the new bodies into the world so that bodyCount is a usable baseline, while the boxes
    // are still on their way down.
    Steps(1);
    const size_t bodiesBefore = physics->bodyCount();
    // Stops at the step in which both landings are logged, and gives up after 30 steps instead of
    // looping for good.
    for (int i = 0; i < 30 && LogOf(ground).events.size() < 2; ++i)
        Steps(1);
    ASSERT_EQ(LogOf(ground).Count("CollisionEnter:A"), 1);
    ASSERT_EQ(LogOf(ground).Count("CollisionEnter:B"), 1);
    EXPECT_EQ(aliveDuringPass, 2);
    EXPECT_EQ(LogOf(ground).Count("CollisionExit:A"), 1) << "told when the object really went";
    EXPECT_EQ(LogOf(ground).Count("CollisionExit:B"), 1);
    EXPECT_EQ(physics->bodyCount(), bodiesBefore - 2);
    // The boxes' own hooks stay silent for the enter and the exit alike, because the ground's hook
    // destroyed them first.
    EXPECT_TRUE(heardByBoxes.empty()) << "objects being destroyed are not called: " << heardByBoxes.size();
    EXPECT_EQ(engine::GameObject::Find("A"), nullptr);
}

TEST_F(DeferredChangesTest, DeactivationInsideACallbackIsAppliedAfterThePass) {
    auto* ground = Ground();
    auto* a = Box("A", {-2, 0.6f});
    auto* b = Box("B", {2, 0.6f});
    LogOf(ground).react = [&](const std::string& kind, engine::Collider2D* other) {
        if (kind == "CollisionEnter" && other->name() == "A") a->SetActive(false);
    };
    for (int i = 0; i < 30 && LogOf(ground).events.size() < 3; ++i)
        Steps(1);
    // The pass finishes with both landings; A's removal follows as an exit.
    ASSERT_EQ(LogOf(ground).events.size(), 3u);
    EXPECT_EQ(LogOf(ground).Count("CollisionEnter:A"), 1);
    EXPECT_EQ(LogOf(ground).Count("CollisionEnter:B"), 1);
    // Index 2 is the point: A is switched off during the first pass, yet its exit comes after both
    // enters, whichever box was told first.
    EXPECT_EQ(LogOf(ground).events[2], "CollisionExit:A");
    EXPECT_EQ(LogOf(b).events, std::vector<std::string>{"CollisionEnter:Ground"});
    // A was switched off while touching the ground, so coming back in the same place makes a new
    // contact without a fall.
    a->SetActive(true);
    Steps(2);
    EXPECT_EQ(LogOf(ground).Count("CollisionEnter:A"), 2) << "back in the world where it was";
}

TEST_F(DeferredChangesTest, BodiesAddedAndTriggersSwitchedInsideACallbackAppearAfterIt) {
    auto* ground = Ground();
    auto* box = Box("Box", {0, 1});
    engine::GameObject* spawned = nullptr;
    LogOf(box).react = [&](const std::string& kind, engine::Collider2D*) {
        // The changes below cause an exit that calls this hook again. Both conditions keep it to a
        // single spawn.
        if (kind != "CollisionEnter" || spawned) return;
        box->GetComponent<engine::BoxCollider2D>()->isTrigger = true; // like ore that landed
        RbOf(box).bodyType = engine::RigidbodyType2D::Kinematic;
        RbOf(box).SetVelocity({0, 0});
        spawned = Box("Spawned", {5, 1});
    };
    Steps(60);
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(LogOf(spawned).events, std::vector<std::string>{"CollisionEnter:Ground"});
    // The box did not move away; the exit comes from the switch to a kinematic trigger alone.
    EXPECT_EQ(LogOf(box).events, (std::vector<std::string>{"CollisionEnter:Ground", "CollisionExit:Ground"}))
        << "a kinematic trigger has no contact with static ground";
    const float y = box->transform()->position().y;
    Steps(20);
    EXPECT_FLOAT_EQ(box->transform()->position().y, y);
    (void)ground;
}

TEST_F(DeferredChangesTest, RemovingTheBodyLeavesTheColliderStatic) {
    Ground();
    auto* box = Box("Box", {0, 3});
    Steps(5);
    auto* rb = box->GetComponent<engine::Rigidbody2D>();
    // Removal is immediate, so rb dangles from here on. The box is in mid-air and falling at this
    // moment, yet it must stop where it is.
    engine::Engine::Current().DestroyImmediate(rb);
    const float y = box->transform()->position().y;
    Steps(30);
    EXPECT_FLOAT_EQ(box->transform()->position().y, y);
    EXPECT_EQ(box->GetComponent<engine::Collider2D>()->attachedRigidbody(), nullptr);
}

TEST_F(DeferredChangesTest, AColliderFollowsTheBodiesThatComeAndGoAboveIt) {
    auto* outer = engine::GameObject::Create("Outer");
    outer->transform()->SetPosition({0, 10});
    // The chain is Outer, Inner, Shape. Only Shape has a collider, and bodies come and go on the
    // two objects above it.
    auto* inner = engine::GameObject::Create("Inner");
    inner->transform()->SetParent(outer->transform(), false);
    auto* shape = engine::GameObject::Create("Shape");
    shape->transform()->SetParent(inner->transform(), false);
    auto* collider = shape->AddComponent<engine::BoxCollider2D>();
    auto* other = Box("Other", {50, 10}); // a body elsewhere coming and going changes nothing here
    Steps(2);
    ASSERT_EQ(collider->attachedRigidbody(), nullptr);

    auto* outerBody = outer->AddComponent<engine::Rigidbody2D>();
    Steps(2);
    EXPECT_EQ(collider->attachedRigidbody(), outerBody) << "a body above takes the collider";
    auto* innerBody = inner->AddComponent<engine::Rigidbody2D>();
    // An unrelated body goes in the same interval in which Inner's arrives, so the collider must
    // be matched by its parents and not by what changed last.
    engine::Engine::Current().DestroyImmediate(other->GetComponent<engine::Rigidbody2D>());
    Steps(2);
    EXPECT_EQ(collider->attachedRigidbody(), innerBody) << "the nearest body above";
    engine::Engine::Current().DestroyImmediate(innerBody);
    Steps(2);
    EXPECT_EQ(collider->attachedRigidbody(), outerBody) << "back to the outer one";
    const float y = shape->transform()->position().y;
    Steps(10);
    // Being attached is not enough: the shape has to move with the outer body's fall.
    EXPECT_LT(shape->transform()->position().y, y - 0.1f) << "and falls with it";
}

} // namespace
} // namespace physicstest
