/*
 * Checks the tween components, which animate the object they sit on, by playing them for whole
 * frames and reading back the driven value, the direction, the enabled state and the finish count.
 * MakeTween supplies a linear position tween whose listener raises a counter shared by all tweens
 * of a test. The enabled state is part of playback: disabling holds a run, enabling resumes it,
 * and a run that reaches its end in the Once style disables its component. Colour, alpha and scale
 * tweens are built by hand where needed, and the last test reaches fields and operations through
 * reflection.
 */
#include "engine/tween/Tweener.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenAlpha.h"
#include "engine/tween/TweenColor.h"
#include "engine/tween/TweenPosition.h"
#include "engine/tween/TweenScale.h"
#include "engine/ui/Image.h"
#include "tests/engine/tween/TweenFixture.h"

using namespace engine;

namespace {

class TweenerTest : public tweentest::TweenTest {
protected:
    /// A linear position tween from x = 0 to x = 10 over 1 s, counting its finishes.
    TweenPosition* MakeTween(LoopStyle style) {
        GameObject* go = GameObject::Create("Tweened");
        auto* t = go->AddComponent<TweenPosition>();
        t->easeType = EaseType::linear;
        t->loopStyle = style;
        t->from = {0, 0, 0};
        t->to = {10, 0, 0};
        t->duration = 1;
        t->onFinished.AddListener([this] { ++finished; });
        return t;
    }
    // The objects made by MakeTween have no parent, so local x is also world x.
    float X(const Tweener* t) const { return t->transform()->localPosition().x; }
    int finished = 0;
};

TEST_F(TweenerTest, OncePlaysToTheEndThenDisablesItselfAndFinishesOnce) {
    TweenPosition* t = MakeTween(LoopStyle::Once);
    t->PlayForward();
    EXPECT_FLOAT_EQ(X(t), 0); // the start applies at once
    Run(0.5f);
    EXPECT_NEAR(X(t), 5, 1e-3f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(X(t), 10);
    EXPECT_FALSE(t->enabled());
    EXPECT_EQ(finished, 1);
    // A finished tween must stay finished: another second of frames may not raise the event again.
    Run(1.f);
    EXPECT_EQ(finished, 1);

    t->PlayForward(); // a finished tween plays again from the start
    EXPECT_FLOAT_EQ(X(t), 0);
    Run(1.f);
    EXPECT_EQ(finished, 2);
}

TEST_F(TweenerTest, LoopStylesAfterOneAndAQuarterRuns) {
    struct Case {
        LoopStyle style;
        float wantX;
        bool wantForward;
        bool wantEnabled;
        int wantFinished;
    };
    // After 1.25 runs, Once is held at 10, Loop is a quarter into its second run at 2.5, and
    // PingPong has come a quarter of the way back from 10, at 7.5.
    const Case cases[] = {
        {LoopStyle::Once, 10.f, true, false, 1},
        {LoopStyle::Loop, 2.5f, true, true, 0},
        {LoopStyle::PingPong, 7.5f, false, true, 0}, // on its way back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.style));
        // The counter belongs to the fixture and would otherwise carry the finish of the Once case
        // into the next ones.
        finished = 0;
        TweenPosition* t = MakeTween(c.style);
        t->PlayForward();
        // At 20 frames a second 1.25 s is exactly 25 frames; at the default 30 it would be 37.5
        // and get rounded.
        Run(1.25f, 20);
        EXPECT_NEAR(X(t), c.wantX, 1e-3f);
        EXPECT_EQ(t->isForward(), c.wantForward);
        EXPECT_EQ(t->enabled(), c.wantEnabled);
        EXPECT_EQ(finished, c.wantFinished);
    }
}

TEST_F(TweenerTest, PingPongTurnsAtEachEnd) {
    TweenPosition* t = MakeTween(LoopStyle::PingPong);
    t->PlayForward();
    // Half-way through each leg: out, back, out, back; then a quarter into the fifth leg.
    struct Check {
        int step; // of 0.05 s
        float x;
        bool forward;
    };
    // One leg is 1 s, or 20 steps. Step 30 is 1.5 s, half-way back; step 85 is 4.25 s, a quarter
    // into the fifth leg, which runs forward again, so x is 2.5.
    const Check checks[] = {{10, 5, true}, {30, 5, false}, {50, 5, true}, {70, 5, false}, {85, 2.5f, true}};
    int step = 0;
    for (const Check& c : checks) {
        while (step < c.step) {
            engine.Step(0.05f);
            ++step;
            // Checked on every step, not just at the listed ones, because an overshoot at a turn
            // would last only a frame. The margin allows for float rounding.
            ASSERT_GE(X(t), -1e-4f);
            ASSERT_LE(X(t), 10 + 1e-4f);
        }
        SCOPED_TRACE(step);
        EXPECT_NEAR(X(t), c.x, 1e-3f);
        EXPECT_EQ(t->isForward(), c.forward);
    }
    // Four turns have passed by now, and turning round does not count as finishing.
    EXPECT_EQ(finished, 0);
}

TEST_F(TweenerTest, DisablingHoldsAndEnablingResumes) {
    TweenPosition* t = MakeTween(LoopStyle::Once);
    t->PlayForward();
    Run(0.3f);
    t->SetEnabled(false);
    const float held = X(t);
    Run(1.f);
    EXPECT_FLOAT_EQ(X(t), held);
    t->SetEnabled(true);
    // Resumes from 0.3 s, so 0.7 s is just enough to finish; a restart on enabling would leave x
    // at 7.
    Run(0.7f);
    EXPECT_NEAR(X(t), 10, 1e-4f);
    EXPECT_EQ(finished, 1);
}

TEST_F(TweenerTest, ResetToBeginningRewindsAndAppliesTheStart) {
    TweenPosition* t = MakeTween(LoopStyle::Once);
    t->PlayForward();
    Run(0.6f);
    t->ResetToBeginning();
    // No frame has run since the reset, so the start value must be applied by the call itself.
    EXPECT_FLOAT_EQ(X(t), 0);
    EXPECT_FLOAT_EQ(t->tweenFactor(), 0);
    t->duration = 2;
    t->PlayForward();
    Run(1.f);
    // Half of the new 2 s duration gives 5. Progress left over from the first 0.6 s would put x
    // further on.
    EXPECT_NEAR(X(t), 5, 1e-3f);
    Run(1.f);
    // The first run was cut short by the reset and must not have raised the event.
    EXPECT_EQ(finished, 1);
}

TEST_F(TweenerTest, DelayHoldsEachPlayFromTheStart) {
    TweenPosition* t = MakeTween(LoopStyle::Once);
    // A start that differs from the object's own x of 0 lets the check during the delay tell an
    // untouched position from an applied start.
    t->from = {3, 0, 0};
    t->delay = 0.5f;
    t->PlayForward();
    Run(0.4f);
    EXPECT_FLOAT_EQ(X(t), 0); // nothing applies during the delay
    Run(0.6f);                // 0.5 s into the run
    // 1 s has passed, 0.5 s of it delay, so x = 3 + (10 - 3) * 0.5 = 6.5.
    EXPECT_NEAR(X(t), 6.5f, 1e-3f);
}

TEST_F(TweenerTest, PlayReverseRunsBackToFrom) {
    TweenPosition* t = MakeTween(LoopStyle::Once);
    t->PlayReverse(); // from the end
    EXPECT_FLOAT_EQ(X(t), 10);
    Run(0.3f);
    // Running backwards for 0.3 s gives 10 - 3 = 7.
    EXPECT_NEAR(X(t), 7.f, 1e-3f);
    Run(0.7f);
    EXPECT_FLOAT_EQ(X(t), 0);
    // Arriving at the from end finishes a reverse run just as the to end finishes a forward one.
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(t->isForward());
}

TEST_F(TweenerTest, ATweenPlayedFromAFinishedEventStartsWithTheLeftoverTime) {
    TweenPosition* first = MakeTween(LoopStyle::Once);
    first->duration = 0.1f;
    auto* second = first->gameObject()->AddComponent<TweenScale>();
    // An enabled tween plays by itself, so without this the scale would already be running
    // alongside the first tween.
    second->SetEnabled(false);
    second->easeType = EaseType::linear;
    second->from = {1, 1, 1};
    second->to = {2, 2, 2};
    second->duration = 0.1f;
    first->onFinished.AddListener([second] { second->PlayForward(); });
    first->PlayForward();
    engine.StepFrames(4, 0.04f); // first ended at 0.1 (in the frame of 0.12); second is 0.06 s in
    // 0.06 s of 0.1 s gives 1 + 0.6 = 1.6; starting at the frame time 0.12 would give only 1.4.
    EXPECT_NEAR(second->transform()->localScale().x, 1.6f, 1e-3f);
}

TEST_F(TweenerTest, ASceneTweenPlaysWhileEnabledAndCanBeStopped) {
    TweenPosition* t = MakeTween(LoopStyle::Loop); // enabled from the start: it plays by itself
    Run(0.5f);
    EXPECT_GT(X(t), 0);
    // Destroys the component alone, so the object can still be found by name below.
    Destroy(t); // removal
    Run(0.1f);
    EXPECT_EQ(GameObject::Find("Tweened")->GetComponent<TweenPosition>(), nullptr);
}

TEST_F(TweenerTest, ColourAndAlphaTweensDriveTheGraphicElseTheSpriteWithinRange) {
    GameObject* ui = GameObject::CreateUI("Panel");
    auto* image = ui->AddComponent<Image>();
    auto* colour = ui->AddComponent<TweenColor>();
    colour->easeType = EaseType::easeOutBack; // overshoots past the end colour
    colour->from = Color(0, 0, 0, 1);
    colour->to = Color(1, 1, 1, 1);
    colour->duration = 1;
    colour->PlayForward();
    for (int i = 0; i < 30; ++i) {
        engine.Step(1.f / 30);
        // The easing passes 1 before it settles, so the colour has to be limited on each write;
        // checking only the end value would miss that.
        ASSERT_LE(image->color.r, 1.f);
        ASSERT_GE(image->color.r, 0.f);
    }
    EXPECT_EQ(image->color, Color::White());

    GameObject* world = GameObject::Create("Coin");
    auto* sprite = world->AddComponent<SpriteRenderer>();
    sprite->color = Color(1, 0.5f, 0, 1);
    auto* alpha = world->AddComponent<TweenAlpha>();
    alpha->easeType = EaseType::linear;
    alpha->from = 1;
    alpha->to = 0;
    alpha->duration = 0.5f;
    alpha->PlayForward();
    Run(0.2f);
    // 0.2 s of 0.5 s is a factor of 0.4, so the opacity is 1 - 0.4 = 0.6.
    EXPECT_NEAR(sprite->color.a, 0.6f, 1e-3f);
    EXPECT_FLOAT_EQ(sprite->color.g, 0.5f); // opacity only

    GameObject* plain = GameObject::Create("Plain"); // neither: left alone
    auto* nothing = plain->AddComponent<TweenColor>();
    nothing->PlayForward();
    Run(2.f);
    // With no graphic or sprite to drive, the tween still runs out its time and disables itself.
    EXPECT_FALSE(nothing->enabled());
}

TEST_F(TweenerTest, FieldsAndOperationsAreReachableByName) {
    const TypeInfo& info = TypeOf<TweenPosition>();
    EXPECT_EQ(info.shortName, "TweenPosition");
    for (const char* f : {"easeType", "loopStyle", "duration", "delay", "from", "to", "onFinished",
                          "worldSpace", "enabled", "tweenFactor"})
        EXPECT_NE(info.FindField(f), nullptr) << f;
    for (const char* op : {"PlayForward", "PlayReverse", "ResetToBeginning"})
        EXPECT_NE(info.FindOp(op), nullptr) << op;
    TweenPosition* t = MakeTween(LoopStyle::Once);
    ReadContext c;
    // Enum fields are set from text by the name of the value; Set returns false for a name the
    // enum lacks, as with "bounce" below.
    ASSERT_TRUE(info.FindField("easeType")->Set(t, Value("punch"), c));
    ASSERT_TRUE(info.FindField("loopStyle")->Set(t, Value("PingPong"), c));
    EXPECT_EQ(t->easeType, EaseType::punch);
    EXPECT_EQ(t->loopStyle, LoopStyle::PingPong);
    EXPECT_FALSE(info.FindField("easeType")->Set(t, Value("bounce"), c));
    // Looks at the types only, with no instance: each must carry a function to create its
    // component.
    for (const TypeInfo* type : {&TypeOf<TweenScale>(), &TypeOf<TweenColor>(), &TypeOf<TweenAlpha>()})
        EXPECT_NE(type->createComponent, nullptr) << type->shortName;
}

} // namespace
