/*
 * Checks a rig that moves its camera after a target as the engine steps. The fixture puts the
 * camera and the rig on one object and the target on another; a test moves the target, lets time
 * pass and reads the camera's position. The rig carries its speed from step to step, so a test
 * that starts over must clear it as well as the position. Setting the smooth time to 0 removes the
 * glide, which lets the limits be checked after a single step.
 */
#include "engine/tween/CameraFollow.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "tests/engine/tween/TweenFixture.h"

using namespace engine;

namespace {

class CameraFollowTest : public tweentest::TweenTest {
protected:
    CameraFollowTest() {
        GameObject* camGo = GameObject::Create("Main Camera");
        camGo->transform()->SetPosition({0, 0, -10});
        camera = camGo->AddComponent<Camera>();
        camera->orthographicSize = 5;
        rig = camGo->AddComponent<CameraFollow>();
        target = GameObject::Create("Player")->transform();
        rig->target = target;
    }
    Vector3 Cam() const { return camera->transform()->position(); }

    Camera* camera = nullptr;
    CameraFollow* rig = nullptr;
    Transform* target = nullptr;
};

TEST_F(CameraFollowTest, GlidesToTheTargetWithoutOvershootAndKeepsItsDepth) {
    target->SetPosition({10, 4, 0});
    // The camera should come to rest at y = 4 + 1 = 5, while z stays at -10 although the target is
    // at 0.
    rig->offset = {0, 1};
    float last = 0;
    // Ninety steps of a thirtieth make 3 seconds, enough to settle within a hundredth.
    for (int i = 0; i < 90; ++i) {
        engine.Step(1.f / 30);
        EXPECT_GE(Cam().x, last); // moves towards the target only
        EXPECT_LE(Cam().x, 10.f);
        last = Cam().x;
    }
    EXPECT_NEAR(Cam().x, 10, 0.01f);
    EXPECT_NEAR(Cam().y, 5, 0.01f);
    EXPECT_FLOAT_EQ(Cam().z, -10);
}

TEST_F(CameraFollowTest, SmoothTimeSetsHowQuicklyItCatchesUp) {
    target->SetPosition({10, 0, 0});
    rig->smoothTime = 0.5f;
    Run(0.5f);
    const float slow = Cam().x;
    // The rig sits on the camera's own object, so this puts the camera back at its start. Without
    // the next line the second run would begin with the speed of the first.
    rig->transform()->SetPosition({0, 0, -10});
    rig->OnEnable(); // forget the speed
    rig->smoothTime = 0.1f;
    Run(0.5f);
    EXPECT_LT(slow, Cam().x);
    EXPECT_GT(slow, 1.f);
    rig->smoothTime = 0;
    target->SetPosition({-3, 0, 0});
    engine.Step(1.f / 30);
    EXPECT_FLOAT_EQ(Cam().x, -3); // 0 snaps
}

TEST_F(CameraFollowTest, TheViewEdgesStayWithinTheLimits) {
    // The orthographic size is half the height of the view, so times the aspect it gives half the
    // width.
    const float halfW = 5 * camera->aspect();
    ASSERT_GT(halfW, 5.f);
    rig->smoothTime = 0;
    rig->limitHorizontal = true;
    rig->minX = 0;
    rig->maxX = 40;
    rig->limitVertical = true;
    rig->minY = -2;
    rig->maxY = 20;
    struct Case {
        Vector3 targetAt;
        float wantX, wantY;
    };
    // The limits hold for the edges, so the centre stays half a view inside them: -2 + 5 = 3 at
    // the bottom and 20 - 5 = 15 at the top.
    const Case cases[] = {
        {{-100, 0, 0}, halfW, 3},        // left edge at minX, bottom edge at minY
        {{100, 100, 0}, 40 - halfW, 15}, // right edge at maxX, top edge at maxY
        {{20, 8, 0}, 20, 8},             // inside: follows freely
    };
    for (const Case& c : cases) {
        target->SetPosition(c.targetAt);
        engine.Step(1.f / 30);
        EXPECT_NEAR(Cam().x, c.wantX, 1e-4f);
        EXPECT_NEAR(Cam().y, c.wantY, 1e-4f);
    }
    rig->maxX = 2 * halfW - 1; // narrower than the view: centred between the limits
    engine.Step(1.f / 30);
    // minX is 0, so the middle is half of maxX, wherever the target stands.
    EXPECT_NEAR(Cam().x, rig->maxX / 2, 1e-4f);
}

TEST_F(CameraFollowTest, SwitchedOffItLeavesTheCameraWhereItIsPut) {
    target->SetPosition({10, 0, 0});
    rig->SetEnabled(false);
    rig->transform()->SetPosition({-7, 1, -10});
    Run(1.f);
    EXPECT_EQ(Cam(), Vector3(-7, 1, -10));
    rig->SetEnabled(true);
    Run(2.f);
    EXPECT_NEAR(Cam().x, 10, 0.01f);
}

TEST_F(CameraFollowTest, CenterOnTargetJumpsAndAnAbsentTargetHolds) {
    target->SetPosition({6, 2, 0});
    rig->CenterOnTarget();
    // No step has run since the target moved, so the jump happens within the call itself.
    EXPECT_EQ(Cam(), Vector3(6, 2, -10));
    Destroy(target->gameObject());
    Run(0.5f);
    // Without a target the camera keeps its place and does not drift to the origin.
    EXPECT_EQ(Cam(), Vector3(6, 2, -10));
}

} // namespace
