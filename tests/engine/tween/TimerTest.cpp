/*
 * Checks calls that are scheduled on game time and run while the engine steps. A test schedules a
 * callback, steps frames of a chosen length and looks at what the callback recorded. A call runs
 * in the first frame whose time reaches its due time, so frame lengths decide when it is seen to
 * happen. The returned handle only answers for the call and cancels it.
 */
#include "engine/tween/Timer.h"

#include "engine/core/Time.h"
#include "tests/engine/tween/TweenFixture.h"

using namespace engine;

namespace {

class TimerTest : public tweentest::TweenTest {};

TEST_F(TimerTest, RunsOnceAfterItsDelayAndAnswersActiveUntilThen) {
    int calls = 0;
    double at = -1;
    Timer t = Timer::After(0.1f, [&] {
        ++calls;
        at = engine.time().time;
    });
    EXPECT_TRUE(t.IsSet());
    EXPECT_TRUE(t.Active());
    // Two frames reach 0.08, short of 0.1. The third reaches 0.12, and that frame time is what the
    // callback sees.
    engine.StepFrames(2, 0.04f);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(t.Active());
    engine.Step(0.04f);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(at, 0.12, 1e-6);
    EXPECT_FALSE(t.Active());
    // Having run, the call is no longer active, but the handle still counts as set.
    EXPECT_TRUE(t.IsSet());
    engine.StepFrames(5, 0.04f);
    EXPECT_EQ(calls, 1);
}

TEST_F(TimerTest, CancelDropsThePendingCall) {
    int calls = 0;
    Timer t = Timer::After(0.1f, [&] { ++calls; });
    engine.Step(0.04f);
    t.Cancel();
    EXPECT_FALSE(t.Active());
    engine.StepFrames(10, 0.04f);
    EXPECT_EQ(calls, 0);
    t.Cancel(); // a second cancel, and one of an empty handle, do nothing
    Timer().Cancel();
    EXPECT_FALSE(Timer().Active());
}

TEST_F(TimerTest, RepeatsUntilCancelledAndCatchesUpWithinAFrame) {
    int calls = 0;
    Timer t = Timer::Every(0.1f, 0.1f, [&] { ++calls; });
    engine.StepFrames(10, 0.05f); // 0.5 s: at 0.1, 0.2, 0.3, 0.4, 0.5
    EXPECT_EQ(calls, 5);
    engine.Step(0.3f); // a long frame: 0.6, 0.7, 0.8
    EXPECT_EQ(calls, 8);
    t.Cancel();
    engine.StepFrames(10, 0.05f);
    EXPECT_EQ(calls, 8);
}

TEST_F(TimerTest, ACallStartedFromACallbackCountsTheLateness) {
    std::vector<double> at;
    Timer::After(0.1f, [&] {
        at.push_back(engine.time().time);
        // The delay counts from the due time 0.1, not from 0.14 when the callback ran. Otherwise
        // it would be due at 0.24 and run at 0.28.
        Timer::After(0.1f, [&] { at.push_back(engine.time().time); });
    });
    engine.StepFrames(6, 0.07f); // due at 0.1 (run at 0.14) and 0.2 (run at 0.21)
    ASSERT_EQ(at.size(), 2u);
    EXPECT_NEAR(at[0], 0.14, 1e-6);
    EXPECT_NEAR(at[1], 0.21, 1e-6);
}

TEST_F(TimerTest, DueCallsRunInOrderOfTheirDueTime) {
    std::vector<int> order;
    Timer::After(0.3f, [&] { order.push_back(3); });
    Timer::After(0.1f, [&] { order.push_back(1); });
    Timer::After(0.2f, [&] { order.push_back(2); });
    Timer::After(0.2f, [&] { order.push_back(22); }); // same due time: in scheduling order
    engine.Step(0.33f);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 22, 3}));
}

TEST_F(TimerTest, AnOwnedCallIsDroppedWithItsOwner) {
    GameObject* go = GameObject::Create("Owner");
    int calls = 0;
    Timer t = Timer::After(
        0.1f, [&] { ++calls; }, go);
    Destroy(go);
    // Runs to 0.25, well past the due time, so a call that survived its owner would show.
    engine.StepFrames(5, 0.05f);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(t.Active());
}

TEST_F(TimerTest, GameTimeDrivesIt) {
    int calls = 0;
    Timer::After(0.1f, [&] { ++calls; });
    Time::SetTimeScale(0);
    // At time scale 0 these frames add no game time, so the full 0.1 is still to come and the two
    // frames below supply it.
    engine.StepFrames(10, 0.05f);
    EXPECT_EQ(calls, 0);
    Time::SetTimeScale(1);
    engine.StepFrames(2, 0.05f);
    EXPECT_EQ(calls, 1);
}

} // namespace
