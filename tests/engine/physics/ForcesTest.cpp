/*
 * Checks how forces, velocities, gravity and edits of the transform turn into motion. Gravity is
 * off unless a test sets it, so expected values follow from the push alone. With a step of 0.02 s
 * a force changes velocity by force * 0.02 / mass, and an impulse by impulse / mass. Tests set
 * state on the body or its transform, step, and read it back; the last one goes through the
 * reflected fields instead.
 */
#include "PhysicsFixture.h"

#include "engine/core/Reflection.h"

namespace physicstest {
namespace {

using engine::ForceMode2D;
using engine::Vector2;

class ForcesTest : public PhysicsTest {
protected:
    // The base fixture is built first, so physics is ready to use here.
    ForcesTest() { physics->SetGravity({0, 0}); }
};

TEST_F(ForcesTest, ForceActsOverOneStepAndImpulseAtOnce) {
    // Must equal the time one call of Steps(1) simulates, since the expected values are derived
    // from it.
    const float dt = 0.02f;
    struct Case {
        const char* name;
        ForceMode2D mode;
        Vector2 push;
        float mass;
        Vector2 expected;
    };
    // A force of 10 on mass 2 gives 10 * 0.02 / 2 = 0.1, while the same impulse gives 10 / 2 = 5.
    // For the heavy body -3 / 6 = -0.5 and 30 / 6 = 5.
    const Case cases[] = {
        {"force", ForceMode2D::Force, {10, 0}, 2, {10 * dt / 2, 0}},
        {"impulse", ForceMode2D::Impulse, {10, 0}, 2, {10.f / 2, 0}},
        {"force on light body", ForceMode2D::Force, {-3, 30}, 0.5f, {-3 * dt / 0.5f, 30 * dt / 0.5f}},
        {"impulse on heavy body", ForceMode2D::Impulse, {-3, 30}, 6, {-0.5f, 5}},
    };
    float x = 0;
    for (const Case& c : cases) {
        auto* go = Box(c.name, {x, 0}, {2, 2}); // the shape's area does not change the mass
        x += 50;
        RbOf(go).mass = c.mass;
        // Lets the body enter the world before the push; the next test covers a push that comes
        // earlier.
        Steps(1);
        RbOf(go).AddForce(c.push, c.mode);
        Steps(1);
        EXPECT_NEAR(RbOf(go).velocity().x, c.expected.x, 1e-5f) << c.name;
        EXPECT_NEAR(RbOf(go).velocity().y, c.expected.y, 1e-5f) << c.name;
        // A force that was kept would act on each further step and bring the first case from 0.1
        // to 0.4.
        Steps(3);
        EXPECT_NEAR(RbOf(go).velocity().x, c.expected.x, 1e-5f) << c.name << ": one push only";
    }
}

TEST_F(ForcesTest, ForceAddedBeforeTheBodyExistsIsKept) {
    auto* go = Box("Ore", {0, 0});
    RbOf(go).mass = 4;
    // No mode is given and the result is that of a force: 40 * 0.02 / 4 = 0.2 upwards after one
    // step.
    RbOf(go).AddForce({-8, 40}); // thrown in the frame it was created
    Steps(1);
    EXPECT_NEAR(RbOf(go).velocity().x, -8 * 0.02f / 4, 1e-6f);
    EXPECT_NEAR(RbOf(go).velocity().y, 40 * 0.02f / 4, 1e-6f);
}

TEST_F(ForcesTest, GravityAndGravityScale) {
    struct Case {
        Vector2 gravity;
        float scale;
        float expectedVy;
    };
    // Velocity after one step is gravity * scale * 0.02, so the second case gives -10 * 0.5 * 0.02
    // = -0.1.
    for (const Case c :
         {Case{{0, -9.81f}, 1, -9.81f * 0.02f}, Case{{0, -10}, 0.5f, -0.1f}, Case{{0, -10}, 0, 0}}) {
        physics->SetGravity(c.gravity);
        auto* go = Box("Box", {0, 0});
        RbOf(go).gravityScale = c.scale;
        Steps(1);
        EXPECT_NEAR(RbOf(go).velocity().y, c.expectedVy, 1e-6f);
        engine::Destroy(go);
        // The box must be gone before the next one is created in the same place.
        Steps(1);
    }
}

TEST_F(ForcesTest, KinematicMovePositionArrivesInOneStepAndKeepsItsVelocity) {
    auto* mover = Box("Mover", {0, 5}, {1, 1}, engine::RigidbodyType2D::Kinematic);
    // The crate starts at x = 0.7 to 1.7, clear of the mover's edge at 0.5 but across its path to
    // 3.
    auto* crate = Box("Crate", {1.2f, 5});
    Steps(1);
    RbOf(mover).MovePosition({3, 5});
    Steps(1);
    EXPECT_NEAR(mover->transform()->position().x, 3, 1e-4f);
    EXPECT_NEAR(mover->transform()->position().y, 5, 1e-4f);
    // Covering 3 units in one step needs a speed of 150, which must not remain on the body
    // afterwards.
    EXPECT_EQ(RbOf(mover).velocity(), Vector2(0, 0));
    EXPECT_EQ(LogOf(crate).Count("CollisionEnter:Mover"), 1);
    EXPECT_GT(crate->transform()->position().x, 1.2f) << "pushed out of the way";
    Steps(5);
    EXPECT_NEAR(mover->transform()->position().x, 3, 1e-4f) << "stays where it was moved";
}

TEST_F(ForcesTest, FreezeRotationAndBodyTypeChanges) {
    auto* go = Box("Box", {0, 0});
    RbOf(go).freezeRotation = true;
    RbOf(go).SetAngularVelocity(90);
    Steps(10);
    EXPECT_FLOAT_EQ(go->transform()->rotation(), 0);

    RbOf(go).freezeRotation = false;
    RbOf(go).SetAngularVelocity(90);
    Steps(10);
    // 90 degrees a second for 10 steps of 0.02 s makes 18 degrees.
    EXPECT_NEAR(go->transform()->rotation(), 90 * 0.2f, 1);

    // Gravity is switched on so that a static body, which stays, can be told from a dynamic one,
    // which falls.
    physics->SetGravity({0, -10});
    RbOf(go).bodyType = engine::RigidbodyType2D::Static;
    const float y = go->transform()->position().y;
    Steps(10);
    EXPECT_FLOAT_EQ(go->transform()->position().y, y);
    RbOf(go).bodyType = engine::RigidbodyType2D::Dynamic;
    Steps(10);
    EXPECT_LT(go->transform()->position().y, y - 0.1f);
}

TEST_F(ForcesTest, TransformMovedByGameCodeTeleportsTheBody) {
    auto* go = Box("Box", {0, 0});
    RbOf(go).SetVelocity({1, 0});
    Steps(10);
    go->transform()->SetPosition({-20, 7});
    go->transform()->SetRotation(30);
    Steps(1);
    // The velocity survives the teleport: the body starts from -20 and moves 1 * 0.02 in the step.
    // Turning the box by 30 degrees does not turn its velocity, so y stays 7.
    EXPECT_NEAR(RbOf(go).position().x, -20 + 0.02f, 1e-4f);
    EXPECT_NEAR(RbOf(go).position().y, 7, 1e-4f);
    EXPECT_NEAR(RbOf(go).rotation(), 30, 1e-3f);
}

TEST_F(ForcesTest, BodyOnAChildObjectFollowsInWorldSpace) {
    auto* parent = engine::GameObject::Create("Root");
    parent->transform()->SetPosition({10, 10});
    parent->transform()->SetLocalScale({2, 2, 1});
    auto* go = Box("Child", {0, 0});
    // The local position {0, 0} is kept, which puts the child at the parent's place, {10, 10}.
    go->transform()->SetParent(parent->transform(), false);
    RbOf(go).SetVelocity({0, -1});
    Steps(50);
    EXPECT_NEAR(go->transform()->position().x, 10, 1e-4f);
    // One second at speed 1 goes from 10 to 9. If the parent's scale of 2 applied to the velocity,
    // the child would end at 8.
    EXPECT_NEAR(go->transform()->position().y, 9, 1e-3f);
}

TEST_F(ForcesTest, BodyUnderAMovingBodyKeepsItsOwnWorldPath) {
    // A sibling listed before the carrier sees the carrier's pose before it moves this step.
    auto* before = Box("Before", {-5, 0});
    auto* carrier = Box("Carrier", {0, 0});
    auto* rider = Box("Rider", {5, 0});
    for (auto* go : {before, rider}) {
        go->transform()->SetParent(carrier->transform(), true);
        RbOf(go).SetVelocity({0, 1});
    }
    carrier->transform()->SetLocalRotation(30);
    // Turning the carrier swung its children round it, so the rider is put back to a known world
    // position.
    rider->transform()->SetPosition({5, 0});
    RbOf(carrier).SetVelocity({1, 0});
    Steps(50);
    EXPECT_NEAR(carrier->transform()->position().x, 1, 1e-3f);
    // The carrier moved 1 to the right meanwhile, yet the rider only went up by its own velocity.
    EXPECT_NEAR(rider->transform()->position().x, 5, 1e-3f);
    EXPECT_NEAR(rider->transform()->position().y, 1, 1e-3f);
}

TEST_F(ForcesTest, DriverSeesVelocityAndBodyTypeByName) {
    auto* go = Box("Box", {0, 0});
    Steps(1);
    auto& rb = RbOf(go);
    const engine::TypeInfo& type = engine::TypeOf<engine::Rigidbody2D>();
    engine::ReadContext read;
    engine::WriteContext write;
    // By name, a vector is an array of numbers and an enum is its name as text. Setting must
    // succeed, as the checks below read the values back from the same body.
    ASSERT_TRUE(type.FindField("velocity")->Set(&rb, engine::Value(engine::Value::Array{2.0, 3.0}), read));
    EXPECT_EQ(rb.velocity(), Vector2(2, 3));
    ASSERT_TRUE(type.FindField("bodyType")->Set(&rb, engine::Value("Kinematic"), read));
    EXPECT_EQ(rb.bodyType, engine::RigidbodyType2D::Kinematic);
    EXPECT_EQ(type.FindField("bodyType")->Get(&rb, write), engine::Value("Kinematic"));
    EXPECT_EQ(type.FindField("velocity")->Get(&rb, write), engine::Value(engine::Value::Array{2.0, 3.0}));
    const engine::TypeInfo& box = engine::TypeOf<engine::BoxCollider2D>();
    EXPECT_EQ(box.FindField("isTrigger")->Get(go->GetComponent<engine::BoxCollider2D>(), write),
              engine::Value(false));
}

} // namespace
} // namespace physicstest
