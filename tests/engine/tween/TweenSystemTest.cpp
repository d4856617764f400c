/*
 * Checks tweens by stepping a test engine through fixed frames and reading back positions,
 * colours, counters and handles. Each tween:: call returns a Tween handle; values and callbacks
 * then come from the frames the test runs, so an expectation depends on how many frames came
 * before it. Run steps at 30 frames a second, and times such as 0.2 s (6 frames) or 0.5 s (15
 * frames) fall on whole frames. Callbacks write into locals of the test body through references,
 * which works because the stepping happens inside that body. The last test builds its own engine
 * with no tween system installed.
 */
#include "engine/tween/TweenSystem.h"

#include <memory>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Timer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "tests/engine/tween/TweenFixture.h"

using namespace engine;

namespace {

class TweenSystemTest : public tweentest::TweenTest {};

TEST_F(TweenSystemTest, MoveRunsOnGameTimeWithOutQuadByDefaultAndCompletesOnce) {
    GameObject* go = GameObject::Create("A");
    int completed = 0;
    Tween t = tween::Move(go->transform(), {10, 0, 0}, 1.f).OnComplete([&] { ++completed; });
    EXPECT_TRUE(t.IsActive());
    Run(0.5f);
    // easeOutQuad at half time gives 1 - 0.5 * 0.5 = 0.75, so x is about 7.5 here; a linear
    // default would give 5.
    EXPECT_NEAR(go->transform()->position().x, 10 * Easing::Evaluate(EaseType::easeOutQuad, 0.5f), 1e-3f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(go->transform()->position().x, 10.f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
    // Running on past the end would expose a second completion, and the count of 0 shows that the
    // ended tween left the system.
    Run(0.5f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(system->tweenCount(), 0u);
}

TEST_F(TweenSystemTest, AxisAndLocalTweensLeaveTheOtherCoordinatesFree) {
    GameObject* parent = GameObject::Create("P");
    parent->transform()->SetPosition({100, 0, 0});
    GameObject* go = GameObject::Create("A");
    go->transform()->SetParent(parent->transform(), false);
    go->transform()->SetLocalPosition({1, 2, 3});
    // Two tweens drive the same transform at once, one in local and one in world space, so each
    // must write only its own coordinate or it would undo the other.
    tween::LocalMoveY(go->transform(), 5, 0.5f).SetEase(EaseType::linear);
    tween::MoveX(go->transform(), 90, 0.5f).SetEase(EaseType::linear);
    tween::Scale(go->transform(), 2.f, 0.5f);
    Run(0.2f);
    // 0.2 s of 0.5 s is a factor of 0.4: y = 2 + 3 * 0.4 = 3.2, and world x = 101 - 11 * 0.4 =
    // 96.6.
    EXPECT_NEAR(go->transform()->localPosition().y, 3.2f, 1e-3f);
    EXPECT_NEAR(go->transform()->position().x, 96.6f, 1e-3f); // world 101 -> 90
    Run(0.3f);
    EXPECT_NEAR(go->transform()->localPosition().y, 5, 1e-4f);
    EXPECT_NEAR(go->transform()->position().x, 90, 1e-4f);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().z, 3);
    EXPECT_EQ(go->transform()->localScale(), Vector3(2, 2, 2));
}

TEST_F(TweenSystemTest, DelayWaitsAndTheStartValueIsReadWhenTheTweenStarts) {
    GameObject* go = GameObject::Create("A");
    tween::LocalMoveX(go->transform(), 10, 1.f).SetEase(EaseType::linear).SetDelay(0.5f);
    Run(0.4f);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 0);
    go->transform()->SetLocalPosition({6, 0, 0}); // moved by someone else during the delay
    Run(0.2f);                                    // 0.1 s into the tween
    // From the moved start, 6 + (10 - 6) * 0.1 = 6.4. A start value read when the tween was
    // created would give 1 instead.
    EXPECT_NEAR(go->transform()->localPosition().x, 6.4f, 1e-3f);
}

TEST_F(TweenSystemTest, ACallbackChainCarriesTheLeftoverTime) {
    GameObject* go = GameObject::Create("A");
    Transform* t = go->transform();
    std::vector<double> ends;
    // The completion callback copies next because it runs long after leg has returned and its
    // parameter is gone; t and ends live in the test body and can be held by reference.
    auto leg = [&](float to, std::function<void()> next) {
        tween::LocalMoveX(t, to, 0.1f).SetEase(EaseType::linear).OnComplete([&, next] {
            ends.push_back(engine.time().time);
            if (next) next();
        });
    };
    leg(1, [&] { leg(2, [&] { leg(3, nullptr); }); });
    const float dt = 0.04f;
    engine.StepFrames(4, dt); // 0.16 s: the first leg ended at 0.1, the second is 0.06 s in
    // 0.06 s into a 0.1 s leg from 1 to 2 gives 1.6. If the second leg began only at the frame
    // time 0.12, x would be 1.4.
    EXPECT_NEAR(t->localPosition().x, 1.6f, 1e-3f);
    engine.StepFrames(4, dt); // 0.32 s: all three legs (0.3 s) are done
    EXPECT_NEAR(t->localPosition().x, 3.f, 1e-5f);
    ASSERT_EQ(ends.size(), 3u);
    // Frames fall at multiples of 0.04, so the ends at 0.1, 0.2 and 0.3 are seen at 0.12, 0.20 and
    // 0.32. The lag does not add up, because each leg starts from the true end of the one before.
    EXPECT_NEAR(ends[0], 0.12, 1e-6); // reported in the frame that passed each end
    EXPECT_NEAR(ends[1], 0.20, 1e-6);
    EXPECT_NEAR(ends[2], 0.32, 1e-6);
}

TEST_F(TweenSystemTest, PauseHoldsAndPlayResumes) {
    GameObject* go = GameObject::Create("A");
    Tween tw = tween::LocalMoveX(go->transform(), 10, 1.f).SetEase(EaseType::linear);
    Run(0.3f);
    tw.Pause();
    // A paused tween no longer plays but stays active, so its handle can still resume it.
    EXPECT_FALSE(tw.IsPlaying());
    EXPECT_TRUE(tw.IsActive());
    const float held = go->transform()->localPosition().x;
    Run(1.f);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, held);
    tw.Play();
    // The second spent paused does not count: 0.3 s before it and 0.7 s after it make up the full
    // 1 s.
    Run(0.7f);
    EXPECT_NEAR(go->transform()->localPosition().x, 10, 1e-4f);
    EXPECT_FALSE(tw.IsActive());
}

TEST_F(TweenSystemTest, KillStopsQuietlyOrCompletes) {
    struct Case {
        bool complete;
        float wantX;
        int wantCallbacks;
    };
    // Both cases kill at 0.3 s, where x is 3. Kill(false) leaves x there and calls nothing;
    // Kill(true) jumps to the end value 10 and runs the completion callback once.
    for (Case c : {Case{false, 3.f, 0}, Case{true, 10.f, 1}}) {
        SCOPED_TRACE(c.complete);
        GameObject* go = GameObject::Create("A");
        int called = 0;
        Tween tw = tween::LocalMoveX(go->transform(), 10, 1.f).SetEase(EaseType::linear).OnComplete([&] {
            ++called;
        });
        Run(0.3f);
        tw.Kill(c.complete);
        EXPECT_FALSE(tw.IsActive());
        // Runs well past the natural end, so a tween that was still alive would move x or raise
        // the count.
        Run(1.f);
        EXPECT_NEAR(go->transform()->localPosition().x, c.wantX, 1e-3f);
        EXPECT_EQ(called, c.wantCallbacks);
        tw.Kill(true); // a dead handle does nothing
        EXPECT_EQ(called, c.wantCallbacks);
    }
}

TEST_F(TweenSystemTest, DestroyingTheTargetEndsTheTweenWithoutTouchingIt) {
    GameObject* go = GameObject::Create("A");
    int writes = 0, completed = 0;
    float value = 0;
    // A tween bound to the object: its writes are counted.
    Tween tw = tween::To([&] { return value; },
                         [&](float v) {
                             value = v;
                             ++writes;
                         },
                         1.f, 1.f, go)
                   .OnComplete([&] { ++completed; });
    Tween move = tween::Move(go->transform(), {5, 5, 0}, 1.f).OnComplete([&] { ++completed; });
    Run(0.3f);
    const int before = writes;
    // Without at least one write before the destruction, the equality checks below would also pass
    // for a tween that never ran.
    EXPECT_GT(before, 0);
    Destroy(go); // goes at the end of this frame; the tweens must not write in it
    engine.Step(1.f / 30);
    // The count must hold even in the frame of the Destroy call, so the tween has to stop as soon
    // as its object is marked, not when the object is removed.
    EXPECT_EQ(writes, before);
    EXPECT_FALSE(tw.IsActive());
    EXPECT_FALSE(move.IsActive());
    Run(1.f);
    EXPECT_EQ(writes, before);
    // Losing the target is not a completion, so neither callback may run.
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(system->tweenCount(), 0u);
    move.Pause(); // handles of ended tweens stay harmless
    move.Kill(true);
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenSystemTest, ColourAndFadeOfSpritesAndInterfaceGraphics) {
    auto* sprite = GameObject::Create("Sprite")->AddComponent<SpriteRenderer>();
    auto* image = GameObject::CreateUI("Image")->AddComponent<Image>();
    sprite->color = Color(1, 1, 1, 1);
    image->color = Color(0.2f, 0.4f, 0.6f, 1);
    tween::ColorTo(sprite, Color(0, 0, 0, 1), 1.f).SetEase(EaseType::linear);
    tween::Fade(image, 0.f, 0.5f).SetEase(EaseType::linear);
    Run(0.2f);
    image->color.r = 0.9f; // the fade drives only the opacity
    Run(0.2f);
    // After 0.4 s the sprite is at 1 - 0.4 = 0.6, while the fade, lasting 0.5 s, is at 1 - 0.4 /
    // 0.5 = 0.2.
    EXPECT_NEAR(sprite->color.r, 0.6f, 1e-3f);
    EXPECT_FLOAT_EQ(sprite->color.a, 1);
    EXPECT_NEAR(image->color.a, 0.2f, 1e-3f);
    EXPECT_FLOAT_EQ(image->color.r, 0.9f);
    EXPECT_FLOAT_EQ(image->color.g, 0.4f);
    Run(0.6f);
    EXPECT_EQ(sprite->color, Color(0, 0, 0, 1));
    EXPECT_FLOAT_EQ(image->color.a, 0);
    // The cast gives the null pointer a type, so the call resolves to the version for Graphic; a
    // null target yields an unset handle.
    EXPECT_FALSE(tween::Fade(static_cast<Graphic*>(nullptr), 0, 1).IsSet());
}

TEST_F(TweenSystemTest, ZeroLengthTweenAppliesInTheFrameItWasMade) {
    GameObject* go = GameObject::Create("A");
    int completed = 0;
    tween::LocalMoveX(go->transform(), 4, 0).OnComplete([&] { ++completed; });
    // A single frame must bring both the end value and the completion, with no extra frame to
    // start the tween.
    engine.Step(1.f / 30);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 4);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenSystemTest, AWriterMayStartTweens) {
    std::vector<Tween> started;
    float value = 0;
    tween::To([&] { return value; },
              [&](float v) {
                  // This runs while the system is in the middle of updating this very tween, so
                  // the update must survive new tweens being added under it.
                  value = v;
                  // Enough new tweens to move any storage that is not stable.
                  for (int i = 0; i < 50; ++i)
                      started.push_back(tween::To([] { return 0.f; }, [](float) {}, 1, 1));
              },
              1.f, 0.2f);
    Run(0.3f);
    EXPECT_FLOAT_EQ(value, 1);
    // 0.2 s at 30 frames a second is 6 writes of 50 tweens each, hence 300; the check allows for
    // further writes.
    EXPECT_GE(started.size(), 300u);
}

TEST_F(TweenSystemTest, ReleasingAFinishedTweensCallbacksMayStartTweens) {
    // What a finished tween's callbacks own is released when the tween is swept away; a
    // release that starts tweens must not disturb the sweep.
    struct StartsOnRelease {
        // A constructor, not an aggregate: clang 14 cannot make_shared an aggregate.
        explicit StartsOnRelease(std::vector<Tween>* s)
            : started(s) {}
        // Not owned: the vector has to outlive the last StartsOnRelease, whose destructor pushes
        // into it.
        std::vector<Tween>* started;
        ~StartsOnRelease() {
            for (int i = 0; i < 50; ++i)
                started->push_back(tween::To([] { return 0.f; }, [](float) {}, 1, 1));
        }
    };
    std::vector<Tween> started;
    int finished = 0;
    for (int i = 0; i < 4; ++i) {
        // The local pointer ends with each pass of the loop, leaving the writer's copy as the last
        // owner. The destructor therefore runs exactly when the tween lets go of its writer.
        auto owned = std::make_shared<StartsOnRelease>(&started);
        tween::To([] { return 0.f; }, [owned](float) {}, 1, 0.1f).OnComplete([&finished] { ++finished; });
    }
    Run(0.2f);
    EXPECT_EQ(finished, 4);
    // The 4 tweens end after 0.1 s and each release adds 50, giving 200. They must all be active:
    // one lost or swept by mistake would show here or in the count below.
    ASSERT_EQ(started.size(), 200u);
    for (const Tween& t : started)
        EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(system->tweenCount(), 200u);
    // The new tweens last 1 s and their callbacks own nothing that starts more, so the system
    // empties.
    Run(1.1f);
    EXPECT_EQ(system->tweenCount(), 0u);
}

TEST_F(TweenSystemTest, TimeScaleZeroHoldsTweens) {
    GameObject* go = GameObject::Create("A");
    tween::LocalMoveX(go->transform(), 10, 1.f).SetEase(EaseType::linear);
    Run(0.5f);
    Time::SetTimeScale(0);
    // Frames still run here, but with a scale of 0 game time stands still and x stays at the
    // half-way 5.
    Run(1.f);
    EXPECT_NEAR(go->transform()->localPosition().x, 5, 1e-3f);
    Time::SetTimeScale(1);
    Run(0.5f);
    EXPECT_NEAR(go->transform()->localPosition().x, 10, 1e-4f);
}

// Uses a plain TEST because the fixture would install the system whose absence is being checked.
TEST(TweenWithoutSystemTest, GivesEmptyHandlesAndSaysWhy) {
    Log::SetConsole(false);
    LogCapture log;
    Engine e;
    e.scenes().CreateScene("t");
    GameObject* go = GameObject::Create("A");
    Tween t = tween::Move(go->transform(), {1, 1, 0}, 1);
    Tween u = tween::Scale(go->transform(), 2.f, 1);
    EXPECT_FALSE(t.IsSet());
    EXPECT_FALSE(u.IsActive());
    EXPECT_FALSE(Timer::After(1, [] {}).IsSet());
    // One message for each of the three refused calls above. The call with a null target comes
    // after this count, so it plays no part in it.
    EXPECT_EQ(log.Count("no TweenSystem"), 3u);
    EXPECT_FALSE(tween::Move(nullptr, {}, 1).IsSet());
    Log::SetConsole(true);
}

} // namespace
