/*
 * Plays acts that animate one UI element by putting a tween component on its object. Play creates
 * the tween from the act's settings, the engine steps move it, and its end finishes the act, which
 * may be part of a group. Stop switches the tween off where it is, while Release removes it and
 * lets go of the element. The expected positions, scales and colours come from linear easing, so
 * they are plain fractions of the duration.
 */
#include "foundation/UIAct.h"

#include "engine/ui/Image.h"
#include "foundation/ActParallel.h"
#include "foundation/ActSerial.h"
#include "foundation/UIActColor.h"
#include "foundation/UIActPosition.h"
#include "foundation/UIActScale.h"
#include "tests/foundation/FoundationFixture.h"

using namespace engine;

namespace {

class UIActTest : public foundationtest::FoundationTest {
protected:
    UIActTest() {
        // CreateUI gives the object a RectTransform, which the cast on the next line relies on.
        element = GameObject::CreateUI("Element")->transform();
        rect = static_cast<RectTransform*>(element);
    }
    Vector3 Scale() const { return element->localScale(); }
    Vector3 Pos() const { return element->localPosition(); }

    Transform* element = nullptr;
    RectTransform* rect = nullptr;
};

TEST_F(UIActTest, ScaleActScalesUniformlyThenFinishesOnce) {
    UIActScale act(rect, 0.5f, 1.0f, 0.3f);
    act.SetEaseType(EaseType::linear);
    int finishes = 0;
    act.SetFinishCallBack([&](Act*) { ++finishes; });
    EXPECT_EQ(act.tweenScale(), nullptr); // no tween before the first play
    act.Play();
    ASSERT_NE(act.tweenScale(), nullptr);
    EXPECT_EQ(act.tweenScale()->gameObject(), element->gameObject());
    EXPECT_EQ(Scale(), Vector3(0.5f, 0.5f, 0.5f));
    Run(0.1f);
    // 0.1 s of 0.3 s is a third of the way from 0.5 to 1, so the scale is about 0.667.
    EXPECT_NEAR(Scale().x, 0.5f + 0.5f / 3, 1e-3f);
    EXPECT_FLOAT_EQ(Scale().x, Scale().y);
    EXPECT_FLOAT_EQ(Scale().y, Scale().z);
    Run(0.2f);
    EXPECT_EQ(Scale(), Vector3::One());
    EXPECT_EQ(finishes, 1);
    Run(0.5f);
    EXPECT_EQ(finishes, 1);
}

TEST_F(UIActTest, EaseAndLoopStyleReachTheTweenAtTheNextPlay) {
    UIActPosition act(rect, {0, 0, 0}, {10, 0, 0}, 1.f);
    act.SetEaseType(EaseType::easeInQuad);
    act.SetLoopStyle(LoopStyle::PingPong);
    act.Play();
    TweenPosition* first = act.tweenPosition();
    EXPECT_EQ(first->easeType, EaseType::easeInQuad);
    EXPECT_EQ(first->loopStyle, LoopStyle::PingPong);
    EXPECT_FLOAT_EQ(first->duration, 1.f);
    // The act passes its settings on when it plays; the running tween keeps what it was given.
    act.SetEaseType(EaseType::linear);
    EXPECT_EQ(first->easeType, EaseType::easeInQuad); // takes effect at the next play
    int finishes = 0;
    act.SetFinishCallBack([&](Act*) { ++finishes; });
    // Three times the duration, enough for the tween to have turned round more than once.
    Run(3.f);
    EXPECT_EQ(finishes, 0); // a ping-pong tween never finishes the act
    act.Stop();
    act.Play(); // each play adds a component; the earlier one stays
    EXPECT_NE(act.tweenPosition(), first);
    EXPECT_EQ(element->gameObject()->GetComponents<TweenPosition>().size(), 2u);
    EXPECT_EQ(act.tweenPosition()->easeType, EaseType::linear);
}

TEST_F(UIActTest, StopLeavesTheElementWhereItWasAndReportsNothing) {
    UIActPosition act(rect, {0, 0, 0}, {10, 0, 0}, 1.f);
    act.SetEaseType(EaseType::linear);
    int finishes = 0;
    act.SetFinishCallBack([&](Act*) { ++finishes; });
    act.Play();
    Run(0.4f);
    act.Stop();
    const Vector3 held = Pos();
    // 0.4 s of a 1 s move to 10 puts the element at 4, and Stop must neither snap it to an end nor
    // let it drift on.
    EXPECT_NEAR(held.x, 4, 1e-3f);
    Run(1.f);
    EXPECT_EQ(Pos(), held);
    EXPECT_EQ(finishes, 0);
    EXPECT_FALSE(act.tweenPosition()->enabled());
}

TEST_F(UIActTest, StopOrReleaseOfANeverPlayedActTouchesNothing) {
    // A place that differs from the act's start and end, so any move by Stop would show. The scale
    // act likewise starts at 0, away from the element's 1.
    element->SetLocalPosition({1, 2, 0});
    UIActPosition position(rect, {0, 0, 0}, {10, 0, 0}, 1.f);
    UIActScale scale(rect, 0.f, 2.f, 1.f);
    position.Stop();
    scale.Release();
    Run(0.5f);
    EXPECT_EQ(Pos(), Vector3(1, 2, 0));
    EXPECT_EQ(Scale(), Vector3::One());
    EXPECT_TRUE(element->gameObject()->GetComponents<Tweener>().empty());
}

TEST_F(UIActTest, ReleaseRemovesTheTweenAndForgetsTheElement) {
    UIActScale act(rect, 0.f, 2.f, 1.f);
    act.Play();
    Run(0.2f);
    act.Release();
    // The component's removal takes effect with the next step, so the check has to wait for it.
    engine.Step(1.f / 30);
    EXPECT_TRUE(element->gameObject()->GetComponents<TweenScale>().empty());
    EXPECT_EQ(act.tweenScale(), nullptr);
    LogCapture log;
    act.Play(); // nothing left to animate
    EXPECT_TRUE(log.Contains("the element is gone"));
    EXPECT_TRUE(element->gameObject()->GetComponents<TweenScale>().empty());
}

// An act that cannot animate still has to report, or a serial would wait for it forever. The lost
// act logs and finishes inside its Play, and the group goes straight on to the next one.
TEST_F(UIActTest, AnActWhoseElementIsGoneFinishesSoItsGroupGoesOn) {
    auto* gone = static_cast<RectTransform*>(GameObject::CreateUI("Gone")->transform());
    auto lost = std::make_shared<UIActScale>(gone, 0.f, 2.f, 0.1f);
    auto after = std::make_shared<UIActPosition>(rect, Vector3{0, 0, 0}, Vector3{1, 0, 0}, 0.1f);
    engine::Destroy(gone->gameObject());
    engine.Step(1.f / 30);
    ActSerial group;
    group.AddChildAct(lost);
    group.AddChildAct(after);
    bool finished = false;
    group.SetFinishCallBack([&](Act*) { finished = true; });
    LogCapture log;
    group.Play();
    EXPECT_TRUE(log.Contains("UIActScale: the element is gone"));
    EXPECT_TRUE(lost->isFinished());
    Run(0.3f);
    EXPECT_TRUE(after->isFinished());
    EXPECT_TRUE(finished);
}

TEST_F(UIActTest, ThreePositionActsInASerialMoveAlongThreeLegsWithoutLosingTime) {
    auto leg1 = std::make_shared<UIActPosition>(rect, Vector3{0, 0, 0}, Vector3{1, 0, 0}, 0.1f);
    auto leg2 = std::make_shared<UIActPosition>(rect, Vector3{1, 0, 0}, Vector3{1, 1, 0}, 0.1f);
    auto leg3 = std::make_shared<UIActPosition>(rect, Vector3{1, 1, 0}, Vector3{0, 1, 0}, 0.1f);
    ActSerial path;
    for (auto& leg : {leg1, leg2, leg3}) {
        leg->SetEaseType(EaseType::linear);
        path.AddChildAct(leg);
    }
    int finishes = 0;
    path.SetFinishCallBack([&](Act*) { ++finishes; });
    path.Play();
    EXPECT_EQ(leg2->tweenPosition(), nullptr); // the second leg waits for the first
    // The leg time of 0.1 s is not a multiple of this step, so each leg ends in the middle of a
    // step and the time left over has to pass to the next one.
    const float dt = 0.04f;
    engine.StepFrames(3, dt); // 0.12 s: leg 1 ended at 0.1; leg 2 started then, 0.02 s in
    ASSERT_NE(leg2->tweenPosition(), nullptr);
    EXPECT_EQ(leg3->tweenPosition(), nullptr);
    EXPECT_NEAR(Pos().x, 1, 1e-4f);
    // Leg 2 is 0.02 s into its 0.1 s, hence 0.2. Had it started only at the end of the step, y
    // would still be 0.
    EXPECT_NEAR(Pos().y, 0.2f, 1e-3f);
    engine.StepFrames(3, dt); // 0.24 s: leg 3 is 0.04 s in
    // Leg 3 goes from x = 1 to 0 and is 0.04 s in, which leaves 0.6.
    EXPECT_NEAR(Pos().x, 0.6f, 1e-3f);
    EXPECT_NEAR(Pos().y, 1, 1e-4f);
    EXPECT_EQ(finishes, 0);
    engine.StepFrames(2, dt); // 0.32 s: all three legs (0.3 s) are done
    EXPECT_EQ(finishes, 1);
    EXPECT_NEAR(Pos().x, 0, 1e-4f);
    EXPECT_FALSE(path.m_playing);
}

TEST_F(UIActTest, ColorActFadesTheElementsImage) {
    auto* image = element->gameObject()->AddComponent<Image>();
    UIActColor act(rect, Color(1, 1, 1, 1), Color(1, 0, 0, 0), 0.5f);
    act.SetEaseType(EaseType::linear);
    bool finished = false;
    act.SetFinishCallBack([&](Act*) { finished = true; });
    act.Play();
    Run(0.2f);
    // 0.2 s of 0.5 s is 0.4 of the way, so green and alpha have dropped from 1 to 0.6.
    EXPECT_NEAR(image->color.g, 0.6f, 1e-3f);
    EXPECT_NEAR(image->color.a, 0.6f, 1e-3f);
    Run(0.3f);
    EXPECT_EQ(image->color, Color(1, 0, 0, 0));
    EXPECT_TRUE(finished);
}

TEST_F(UIActTest, ScaleAndColorInAParallelFinishTogether) {
    element->gameObject()->AddComponent<Image>();
    auto scale = std::make_shared<UIActScale>(rect, 1.f, 2.f, 0.2f);
    auto color = std::make_shared<UIActColor>(rect, Color::White(), Color::Clear(), 0.4f);
    ActParallel both;
    both.AddChildAct(scale);
    both.AddChildAct(color);
    int finishes = 0;
    both.SetFinishCallBack([&](Act*) { ++finishes; });
    both.Play();
    // Between the two durations: the scale ended at 0.2 s, the colour needs 0.4 s, and the group
    // waits for the slower one.
    Run(0.3f);
    EXPECT_TRUE(scale->isFinished());
    EXPECT_EQ(finishes, 0);
    Run(0.1f);
    EXPECT_EQ(finishes, 1);
}

} // namespace
