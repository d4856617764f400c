/*
 * Moves animators on by frames of fixed length and checks the state, the normalized time, the
 * events fired and the values written to objects. No real clock is involved, so the expected
 * numbers follow from frame count, speed and the clips in the test data; changing a clip's length
 * or event times there changes them here. Most tests step the whole engine, while some call
 * Advance to move a single animator by a chosen time.
 */
#include "AnimFixture.h"

#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/render/SpriteRenderer.h"

namespace animtest {
namespace {

class AnimatorTest : public AnimTest {};

TEST_F(AnimatorTest, StartsInTheDefaultStateAndPlayingTheCurrentStateGoesOn) {
    auto* a = Knight();
    ASSERT_TRUE(a->controller);
    EXPECT_EQ(a->currentState(), "Idle");
    // 6 frames of 0.05 s are 0.3 of the 1 s clip. The plain Play that follows must keep this, so
    // two more frames give 0.4; only the call with a start time of 0 goes back.
    Frames(6, 0.05f);
    EXPECT_NEAR(a->normalizedTime(), 0.3f, 1e-5f); // Idle lasts 1 s
    a->Play("Idle");
    Frames(2, 0.05f);
    EXPECT_NEAR(a->normalizedTime(), 0.4f, 1e-5f) << "not restarted";
    a->Play("Idle", -1, 0);
    EXPECT_NEAR(a->normalizedTime(), 0, 1e-6f) << "restarted on request";

    a->Play("Attacking");
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Attacking"));
    Frames(4, 0.05f);
    // At this point 0.2 s of 0.5 s have passed, so the value is 0.4. One more frame adds 0.05 /
    // 0.5 = 0.1 if Play has not restarted the state.
    const float before = a->normalizedTime();
    a->Play("Attacking");
    Frames(1, 0.05f);
    EXPECT_NEAR(a->normalizedTime(), before + 0.1f, 1e-5f); // Attack lasts 0.5 s
}

TEST_F(AnimatorTest, EndOfClipGoesBackToIdleCarryingTheLeftoverTime) {
    auto* a = Knight();
    a->Play("Attacking");
    Frames(3, 0.15f); // 0.45 of 0.5 s
    EXPECT_EQ(a->currentState(), "Attacking");
    Frames(1, 0.15f); // 0.6: the end passed 0.1 s ago
    EXPECT_EQ(a->currentState(), "Idle");
    // Idle starts with the 0.1 s left over from the swing, a tenth of its 1 s. Dropping that time
    // would give 0 here and make the animation drift with the frame length.
    EXPECT_NEAR(a->normalizedTime(), 0.1f, 1e-5f);
    EXPECT_EQ(receiver->Count("OnAttackEvent"), 1u);
}

TEST_F(AnimatorTest, EventFiresOncePerPassAtItsFrameWithAnySpeedMultiplier) {
    // Tick: a 0.5 s loop with its event at 0.31; at rate r, pass k's event is due at
    // (0.5 k + 0.31) / r seconds, i.e. in the first frame (of 1/30 s) that reaches it.
    for (float rate : {1.f, 0.38f}) {
        SCOPED_TRACE(rate);
        auto* a = Knight();
        a->SetFloat("AttackingSpeed", rate);
        a->Play("Ticking");
        // Taken after Play and before the first step, so that step has the number start + 1.
        const uint64_t start = engine.time().frameCount;
        Frames(200);
        std::vector<uint64_t> expected;
        for (int k = 0;; ++k) {
            // Rounds up to the first frame that reaches the event. At rate 1 the first passes give
            // 9.3 and 24.3, so frames 10 and 25; at 0.38 they give 24.5 and 63.9, so frames 25 and
            // 64.
            const uint64_t frame = uint64_t(std::ceil((0.5 * k + 0.31) * 30 / rate));
            if (frame > 200) break;
            expected.push_back(start + frame);
        }
        EXPECT_EQ(receiver->Frames("Tick7"), expected);
        // The slow rate yields just five events in 200 frames, the last in frame 183. The check
        // keeps the comparison above from passing on two empty lists.
        EXPECT_GE(expected.size(), 5u);
        // Removes this knight before the next rate makes its own; the extra frame lets the
        // destruction take effect.
        engine::Destroy(a->gameObject());
        Frames(1);
    }
}

TEST_F(AnimatorTest, SlowSwingsEachLandOnceBeforeGoingBackToIdle) {
    auto* a = Knight();
    int swings = 0;
    for (int frame = 0; frame < 400; ++frame) {
        // Starts the next swing as soon as the last has ended. At 0.38 a swing takes 0.5 / 0.38 =
        // 1.32 s, about 40 frames, so three fit well into 400 and the rest shows that nothing
        // fires late.
        if (a->currentState() != "Attacking" && swings < 3) {
            a->SetFloat("AttackingSpeed", 0.38f);
            a->Play("Attacking");
            ++swings;
        }
        Frames(1);
    }
    EXPECT_EQ(swings, 3);
    EXPECT_EQ(receiver->Count("OnAttackEvent"), 3u);
    EXPECT_EQ(receiver->Count("OnSwingEnd"), 3u);
    EXPECT_EQ(a->currentState(), "Idle");
}

TEST_F(AnimatorTest, LongFramesCrossEveryEventInOrder) {
    auto* a = Knight();
    a->Play("Twice"); // events at 0.1 and 0.2, end at 0.25
    // One frame longer than the whole clip must still deliver the events it jumps over, in time
    // order.
    Frames(1, 0.3f);
    ASSERT_EQ(receiver->calls.size(), 4u);
    EXPECT_EQ(receiver->calls[0].what, "First");
    EXPECT_EQ(receiver->calls[1].what, "Second");
    EXPECT_EQ(receiver->calls[2].what, "Say done");
    EXPECT_EQ(receiver->calls[3].what, "Amount 2.5");
    Frames(3, 0.3f);
    EXPECT_EQ(receiver->calls.size(), 4u) << "a clip that has ended calls nothing more";

    a->SetFloat("AttackingSpeed", 3);
    a->Play("Ticking");
    a->Advance(0.3f); // 0.9 s of a 0.5 s loop: events at 0.31 and 0.81
    EXPECT_EQ(receiver->Count("Tick7"), 2u);
    a->Advance(0.3f); // up to 1.8: 1.31
    EXPECT_EQ(receiver->Count("Tick7"), 3u);
    // Goes from 1.8 to 31.8 s of clip time. The events from 1.81 to 31.31 fall in it, 60 of them,
    // which with the 3 before makes 63.
    a->Advance(10); // 30 s more: 60 passes
    EXPECT_EQ(receiver->Count("Tick7"), 63u);
}

TEST_F(AnimatorTest, EventAtTheEndFiresBeforeTheEndTransition) {
    auto* a = Knight();
    a->Play("Attacking");
    Frames(20);
    ASSERT_EQ(receiver->Count("OnSwingEnd"), 1u);
    // The receiver noted the state during each call. Had the transition run first, OnSwingEnd
    // would carry "Idle".
    for (auto& c : receiver->calls)
        EXPECT_EQ(c.state, "Attacking") << c.what;
    EXPECT_EQ(a->currentState(), "Idle");
}

TEST_F(AnimatorTest, EventWithoutReceiverIsLoggedOnce) {
    engine::LogCapture log;
    auto* a = Knight();
    a->Play("Twice");
    Frames(10);
    // The start time of 0 makes the ended clip run again. First is then called twice, while the
    // event nobody handles is still logged once.
    a->Play("Twice", -1, 0);
    Frames(10);
    EXPECT_EQ(log.Count("\"Nobody\""), 1u);
    EXPECT_EQ(receiver->Count("First"), 2u);
}

TEST_F(AnimatorTest, ParametersDriveConditionTransitionsAndTriggersAreUsedUp) {
    auto* a = Knight();
    a->SetBool("Moving", true);
    EXPECT_TRUE(a->GetBool("Moving"));
    Frames(1);
    EXPECT_EQ(a->currentState(), "Walking");
    a->SetBool("Moving", false);
    Frames(1);
    EXPECT_EQ(a->currentState(), "Idle");
    // Unlike the bool above, a trigger is cleared by the transition it causes, so it need not be
    // reset by hand.
    a->SetTrigger("Taunt");
    Frames(1);
    EXPECT_EQ(a->currentState(), "Taunt");
    EXPECT_FALSE(a->GetBool("Taunt")) << "the trigger was used up";
    Frames(31); // a state without a clip lasts 1 s
    EXPECT_EQ(a->currentState(), "Idle");

    engine::LogCapture log;
    a->SetFloat("Nope", 1);
    a->SetFloat("Nope", 2);
    EXPECT_EQ(a->GetFloat("Nope"), 0);
    EXPECT_EQ(log.Count("no parameter \"Nope\""), 2u) << "once for SetFloat, once for GetFloat";
    a->Play("Flying");
    EXPECT_EQ(a->currentState(), "Idle");
    EXPECT_TRUE(log.Contains("no state \"Flying\""));
}

TEST_F(AnimatorTest, SpeedScalesTimeAndZeroPauses) {
    auto* a = Knight();
    a->speed = 2;
    Frames(3, 0.05f);
    // 0.15 s at double speed is 0.3 of the 1 s clip. Speed 0 then keeps the time where it is and
    // does not reset it.
    EXPECT_NEAR(a->normalizedTime(), 0.3f, 1e-5f);
    a->speed = 0;
    Frames(3, 0.05f);
    EXPECT_NEAR(a->normalizedTime(), 0.3f, 1e-5f);
}

TEST_F(AnimatorTest, CurvesAndFramesSetTheObjectsBelowTheAnimator) {
    auto* a = Knight();
    auto* sr = a->gameObject()->AddComponent<engine::SpriteRenderer>();
    auto* child = engine::GameObject::Create("Child");
    child->transform()->SetParent(a->transform(), false);
    a->Play("Move");
    Frames(5, 0.05f); // 0.25 s
    EXPECT_NEAR(child->transform()->localPosition().x, 0.5f, 1e-5f);
    EXPECT_NEAR(child->transform()->localPosition().y, 1.0f, 1e-5f);
    EXPECT_NEAR(child->transform()->localPosition().z, 5, 1e-5f);
    EXPECT_NEAR(child->transform()->localRotation(), 22.5f, 1e-3f);
    EXPECT_EQ(a->transform()->localScale(), engine::Vector3(1, 1, 1)) << "held before its first key";
    EXPECT_NEAR(sr->color.g, 0.875f, 1e-5f);
    EXPECT_NEAR(sr->color.a, 0.75f, 1e-5f);
    ASSERT_TRUE(sr->sprite);
    EXPECT_EQ(sr->sprite->path(), "Art/f0");
    Frames(5, 0.05f); // 0.5 s
    EXPECT_EQ(sr->sprite->path(), "Art/f1");
    Frames(20, 0.05f); // past the end: the last values stay
    EXPECT_NEAR(a->transform()->localScale().x, 3, 1e-5f);
    EXPECT_NEAR(a->transform()->localScale().y, 2, 1e-5f);
    EXPECT_NEAR(child->transform()->localRotation(), 90, 1e-4f);
}

TEST_F(AnimatorTest, DriverSeesCurrentStateAndSpeedAndCanPlay) {
    auto* a = Knight();
    // Goes through the reflected type as a driver would, by field and operation names, so renaming
    // one of these breaks this test.
    const engine::TypeInfo& type = engine::TypeOf<engine::Animator>();
    engine::WriteContext write;
    engine::ReadContext read;
    EXPECT_EQ(type.FindField("currentState")->Get(a, write), engine::Value("Idle"));
    // The value is a double and the field a float; 0.5 is exact in both, so the comparison needs
    // no tolerance.
    ASSERT_TRUE(type.FindField("speed")->Set(a, engine::Value(0.5), read));
    EXPECT_EQ(a->speed, 0.5f);
    const engine::Value args[] = {engine::Value("Attacking")};
    // Passes only the state's name; Play must be callable this way without its layer and start
    // time.
    ASSERT_TRUE(type.FindOp("Play")->call(a, args, read).has_value());
    EXPECT_EQ(type.FindField("currentState")->Get(a, write), engine::Value("Attacking"));
}

TEST_F(AnimatorTest, SceneNamesTheControllerByPath) {
    ASSERT_TRUE(engine.scenes().LoadSceneNow("Knight"));
    auto* a = engine::GameObject::Find("Knight")->GetComponent<engine::Animator>();
    ASSERT_TRUE(a->controller);
    EXPECT_EQ(a->controller->path(), "Knight");
    EXPECT_EQ(a->speed, 2);
    // The speed of 2 comes from the scene file: 3 x 0.05 x 2 = 0.3 s of the 1 s clip.
    Frames(3, 0.05f);
    EXPECT_NEAR(a->normalizedTime(), 0.3f, 1e-5f);
}

} // namespace
} // namespace animtest
