/*
 * Loads scenes from data and checks that physics materials, shapes and triggers described there
 * behave as written. Two fixtures are used because the resource folder is fixed when an engine is
 * constructed: one takes the shared fixture's engine, the other builds its own on the test data
 * folder. Each test loads a scene, finds objects by name, steps and inspects bodies, logs or
 * captured messages.
 */
#include "PhysicsFixture.h"

#include <algorithm>

#include "engine/core/Reflection.h"

namespace physicstest {
namespace {

using engine::Vector2;

class DataPhysicsTest : public PhysicsTest {
protected:
    engine::GameObject* Find(const char* name) { return engine::GameObject::Find(name); }
};

// The resource folder of the fixture's engine is the default one; these cases need their own.
class OwnDataTest : public ::testing::Test {
protected:
    OwnDataTest() {
        engine::RegisterPhysicsTypes();
        // Called for its effect, as the result is dropped: the log type becomes known to
        // reflection.
        engine::TypeOf<ContactLog>();
        engine.AddSystem(std::make_unique<engine::PhysicsSystem>());
        engine::Log::SetConsole(false);
    }
    // Console output is a setting outside this object, so it is turned on again for the tests that
    // follow.
    ~OwnDataTest() override { engine::Log::SetConsole(true); }
    engine::Engine engine{engine::EngineConfig{.resourceDir = STONEDELVER_TEST_DATA_DIR "/physics"}};
};

TEST_F(OwnDataTest, MaterialsComeFromAssetsOrInlineAndDecideSliding) {
    ASSERT_TRUE(engine.scenes().LoadSceneNow("Materials"));
    auto* ice = engine::GameObject::Find("Ice")->GetComponent<engine::Collider2D>();
    // Asserted before use, since the lines below read through the material.
    ASSERT_TRUE(ice->sharedMaterial);
    EXPECT_EQ(ice->sharedMaterial->friction, 0);
    EXPECT_EQ(ice->sharedMaterial->bounciness, 0.25f);
    EXPECT_EQ(ice->sharedMaterial->path(), "Physics/Ice");
    auto* rough = engine::GameObject::Find("Rough")->GetComponent<engine::Collider2D>();
    ASSERT_TRUE(rough->sharedMaterial);
    EXPECT_EQ(rough->sharedMaterial->friction, 1);

    auto* glider = engine::GameObject::Find("Glider")->GetComponent<engine::Rigidbody2D>();
    auto* brick = engine::GameObject::Find("Brick")->GetComponent<engine::Rigidbody2D>();
    // A few frames to come to rest on their surfaces, so that friction alone decides what happens
    // to the speed given next.
    engine.StepFrames(5, 0.02f);
    glider->SetVelocity({5, 0});
    brick->SetVelocity({5, 0});
    engine.StepFrames(50, 0.02f);
    EXPECT_NEAR(glider->velocity().x, 5, 0.01f) << "ice on ice: no friction";
    EXPECT_NEAR(brick->velocity().x, 0, 0.01f) << "rough on rough stops within a second";
}

TEST_F(OwnDataTest, BadMaterialRefusesTheSceneNamingFileAndPlace) {
    // Must exist before the load, because the messages are written while loading.
    engine::LogCapture log;
    EXPECT_FALSE(engine.scenes().LoadSceneNow("BadMaterial"));
    EXPECT_TRUE(log.Contains("BadMaterial.scene")) << "the file is named";
    EXPECT_TRUE(log.Contains("Physics/Missing"));
    EXPECT_TRUE(log.Contains("sharedMaterial.friction"));
}

TEST_F(DataPhysicsTest, SampleSceneSettlesAndItsZoneSeesTheCrate) {
    ASSERT_TRUE(engine.scenes().LoadSceneNow("PhysicsSample"));
    auto* zone = Find("Zone");
    // Logs are attached after loading but before the first step, so the first contacts are heard
    // too.
    auto* zoneLog = zone->AddComponent<ContactLog>();
    auto* ball = Find("Ball");
    auto* ballLog = ball->AddComponent<ContactLog>();
    float highestAfterBounce = 0;
    for (int i = 0; i < 200; ++i) {
        Steps(1);
        // Heights count only once the ball has touched the tilemap; otherwise the height it is
        // dropped from could pass for a bounce.
        if (ballLog->Count("CollisionEnter:Tilemap") > 0)
            highestAfterBounce = std::max(highestAfterBounce, ball->transform()->position().y);
    }
    EXPECT_GT(highestAfterBounce, 2.f) << "the inline material makes the ball bounce";
    EXPECT_EQ(zoneLog->Count("TriggerEnter:Crate2"), 1);
    for (const char* name : {"Crate1", "Crate2", "Crate3"}) {
        auto* rb = Find(name)->GetComponent<engine::Rigidbody2D>();
        EXPECT_LT(rb->velocity().Magnitude(), 0.05f) << name << " came to rest";
        EXPECT_GT(Find(name)->transform()->position().y, 0.2f) << name << " lies on the ground";
    }
    // A unit box at half height rests at 0.25, so 0.5 here would mean that the scale from the
    // scene was lost.
    EXPECT_NEAR(Find("Crate3")->transform()->position().y, 0.25f, 0.02f) << "scaled to half height";
    EXPECT_LT(Find("Crate1")->transform()->position().x, 0.f)
        << "slid down the ramp, not further than the floor";
}

} // namespace
} // namespace physicstest
