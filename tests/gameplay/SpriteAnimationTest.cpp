// The frame-by-frame sprite player: each frame shows for `rate` seconds; a play-once effect
// is destroyed after one pass, otherwise the frames loop.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "GameplayFixture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/SpriteAnimation.h"

using gameplaytest::GameplayTest;

namespace {

// One change of the sprite on screen: `frame` is its index in the animation's list, or -1 if it is
// not in that list, and `time` is the engine clock right after the step that changed it.
struct Shown {
    int frame;
    double time;
};

class SpriteAnimationTest : public GameplayTest {
protected:
    // No engine frame runs in here, so sprites, rate and flag are all set before the first step.
    // Each sprite is a separate object because Watch tells frames apart by pointer.
    SpriteAnimation* Effect(int frames, float rate, bool once) {
        engine::GameObject* go = engine::GameObject::Create("Impact");
        renderer = go->AddComponent<engine::SpriteRenderer>();
        auto* sa = go->AddComponent<SpriteAnimation>();
        for (int i = 0; i < frames; ++i)
            sa->sprites.push_back(std::make_shared<engine::Sprite>());
        sa->rate = rate;
        sa->destoryPlayOnce = once;
        return sa;
    }

    /// Runs frames of 1/30 s for `seconds`, noting each change of the shown sprite; stops early
    /// when the object is gone (its time in `goneAt`).
    std::vector<Shown> Watch(SpriteAnimation* sa, double seconds) {
        std::vector<Shown> shown;
        // The object may be destroyed during a step, so its existence is asked through this
        // reference, and the loop breaks before it reads the renderer again.
        engine::Ref<engine::GameObject> object(sa->gameObject());
        std::shared_ptr<engine::Sprite> last;
        double end = engine.time().time + seconds;
        while (engine.time().time < end) {
            engine.StepFrames(1);
            if (!object.Exists()) {
                goneAt = engine.time().time;
                break;
            }
            // `last` starts null, so the first sprite shown counts as a change, while a renderer
            // with no sprite yet adds nothing.
            if (renderer->sprite != last) {
                last = renderer->sprite;
                int index = -1;
                for (size_t i = 0; i < sa->sprites.size(); ++i)
                    if (sa->sprites[i] == last) index = int(i);
                shown.push_back({index, engine.time().time});
            }
        }
        return shown;
    }

    engine::SpriteRenderer* renderer = nullptr;
    // Stays negative while the object lives; a test reads that as "never destroyed".
    double goneAt = -1;
};

} // namespace

TEST_F(SpriteAnimationTest, APlayOnceEffectShowsEachFrameForItsRateAndGoesAfterOnePass) {
    SpriteAnimation* sa = Effect(4, 0.1f, true);
    std::vector<Shown> shown = Watch(sa, 1);
    ASSERT_EQ(shown.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(shown[size_t(i)].frame, i);
    // 0.1 s is three steps of 1/30 s. The tolerance is far below one step, so a change one step
    // early or late fails.
    for (size_t i = 1; i < 4; ++i)
        EXPECT_NEAR(shown[i].time - shown[i - 1].time, 0.1, 1e-3) << "frame " << i;
    // 4 × 0.1 s: the last frame also keeps its full time before the object goes.
    EXPECT_NEAR(goneAt - shown[0].time, 0.4, 1e-3);
}

TEST_F(SpriteAnimationTest, WithoutPlayOnceTheFramesLoop) {
    SpriteAnimation* sa = Effect(3, 0.1f, false);
    // More than three passes over three sprites, so the wrap from index 2 to 0 is checked
    // repeatedly.
    std::vector<Shown> shown = Watch(sa, 1.05);
    EXPECT_LT(goneAt, 0);
    ASSERT_GE(shown.size(), 10u);
    for (size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(shown[i].frame, int(i % 3)) << i;
    for (size_t i = 1; i < shown.size(); ++i)
        EXPECT_NEAR(shown[i].time - shown[i - 1].time, 0.1, 1e-3) << i;
}

TEST_F(SpriteAnimationTest, NothingPlaysWithoutFramesOrWithoutARenderer) {
    SpriteAnimation* empty = Effect(0, 0.1f, true);
    engine::Ref<engine::GameObject> emptyObject(empty->gameObject());
    engine::GameObject* bare = engine::GameObject::Create("Bare");
    auto* noRenderer = bare->AddComponent<SpriteAnimation>();
    noRenderer->sprites.push_back(std::make_shared<engine::Sprite>());
    noRenderer->destoryPlayOnce = true;
    // One second, ten times the 0.1 s rate. Both objects are play-once, so a pass that ran by
    // mistake would also destroy its object.
    engine.StepFrames(30);
    EXPECT_TRUE(emptyObject.Exists());
    EXPECT_FALSE(empty->IsInvoking());
    EXPECT_FALSE(noRenderer->IsInvoking());
    EXPECT_TRUE(engine::Ref<engine::GameObject>(bare).Exists());
}
