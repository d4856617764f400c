/*
 * Plays short test clips through a VideoPlayer while the test steps the engine by hand, and checks
 * which picture is up at a given game time. A typical test puts a player on a new object, starts
 * it with Play or by activation, then advances in steps of 1/30 s. Ends are heard through
 * loopPointReached and land in a counter of the fixture, so a loop that makes several players has
 * to reset it between them. The expected values rest on a clip of 10 frames lasting 1 s.
 */
#include "engine/video/VideoPlayer.h"

#include "engine/core/Reflection.h"
#include "tests/engine/video/VideoFixture.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.f / 30;

class VideoPlayerTest : public videotest::VideoTest {
protected:
    /// A player on a new object; its ends are counted in `ends`.
    VideoPlayer* Player(const std::string& url, bool loop = false) {
        GameObject* go = GameObject::Create("Video");
        // The object stays inactive while the component is added and set up, so playOnAwake is
        // already false when activation could start playback.
        go->SetActive(false);
        auto* p = go->AddComponent<VideoPlayer>();
        p->playOnAwake = false;
        p->url = url;
        p->isLooping = loop;
        go->SetActive(true);
        p->loopPointReached += [this](VideoPlayer*) { ++ends; };
        return p;
    }
    int ends = 0;
};

TEST_F(VideoPlayerTest, ShowsFramesAtTheirTimesAndEndsOnce) {
    for (const char* url : {"Video/tiny.webm", "Video/tiny.mp4"}) {
        SCOPED_TRACE(url);
        ends = 0;
        auto* p = Player(url);
        EXPECT_EQ(p->frame(), -1);
        EXPECT_EQ(p->framePixels(), nullptr);
        p->Play();
        EXPECT_TRUE(p->isPlaying());
        EXPECT_EQ(p->frame(), 0); // the first frame at once
        ASSERT_NE(p->framePixels(), nullptr);
        EXPECT_EQ(p->width(), 32);
        EXPECT_EQ(p->height(), 18);
        EXPECT_EQ(p->frameCount(), 10);
        // Frame k shows from 0.1 k s on (checked away from those moments).
        struct Step {
            int frames;
            int64_t shown;
        } steps[] = {{2, 0}, {2, 1}, {4, 2}, {18, 8}, {3, 9}}; // at 0.07, 0.13, 0.27, 0.87, 0.97 s
        // The counts add up from Play on: 2 + 2 + 4 = 8 steps are 0.267 s, inside frame 2's span
        // of 0.2 to 0.3 s, and 18 more make 26 steps or 0.867 s, inside frame 8's.
        for (auto& s : steps) {
            engine.StepFrames(s.frames, kFrame);
            EXPECT_EQ(p->frame(), s.shown) << "at " << engine.time().time;
        }
        EXPECT_TRUE(p->isPlaying());
        EXPECT_EQ(ends, 0);
        engine.StepFrames(2, kFrame); // 1.03 s: past the last frame's 0.1 s
        EXPECT_FALSE(p->isPlaying());
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(p->frame(), 9); // the last picture stays
        EXPECT_NE(p->framePixels(), nullptr);
        // Another second of stepping shows that a finished player does not report its end again.
        engine.StepFrames(30, kFrame);
        EXPECT_EQ(ends, 1);
    }
}

TEST_F(VideoPlayerTest, LoopingPlayerEndsEachPassAndGoesOn) {
    auto* p = Player("Video/tiny", true);
    p->Play();
    // Read after Play, so the first picture of the first pass is already in the serial and not in
    // the difference below.
    const uint64_t serial = p->frameSerial();
    engine.StepFrames(80, kFrame); // 2.67 s
    EXPECT_EQ(ends, 2);
    EXPECT_TRUE(p->isPlaying());
    // Two passes of 1 s are over, which leaves 0.667 s in the third: frame 6.
    EXPECT_EQ(p->frame(), 6);
    EXPECT_NEAR(p->time(), 2.f / 3, 1e-4);
    // Frames 1 to 9 of the first pass give 9, the whole second pass 10, and frames 0 to 6 of the
    // third 7: 26 in all.
    EXPECT_EQ(p->frameSerial() - serial, 26u); // every frame of the passes got shown
}

TEST_F(VideoPlayerTest, MissingOrBrokenFileEndsAtOnceWithOneLogLine) {
    testsupport::TempDataDir dir{"video"};
    // This file exists but holds plain text, so it covers a failure to decode beside the failure
    // to find.
    const std::string broken = dir.Write("broken.webm", "not a video").string();
    for (const std::string& url : {std::string("Video/nothing-here.webm"), broken}) {
        SCOPED_TRACE(url);
        ends = 0;
        LogCapture log;
        auto* p = Player(url);
        p->Play();
        EXPECT_FALSE(p->isPlaying());
        // The end comes with the next frame, so a handler added right after Play hears it.
        int late = 0;
        p->loopPointReached += [&](VideoPlayer*) { ++late; };
        engine.Step(kFrame);
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(late, 1);
        // A second try fails again and reports its end again, but adds no second log line.
        p->Play();
        engine.StepFrames(3, kFrame);
        EXPECT_EQ(ends, 2);
        EXPECT_EQ(log.Count(url), 1u); // reported once per player
        EXPECT_EQ(p->framePixels(), nullptr);
    }
}

TEST_F(VideoPlayerTest, PlayOnAwakeStartsOnActivationAndDisablingStops) {
    GameObject* go = GameObject::Create("Intro");
    go->SetActive(false);
    auto* p = go->AddComponent<VideoPlayer>();
    p->clip = engine.resources().Load<VideoClip>("Video/tiny");
    ASSERT_TRUE(p->clip);
    go->SetActive(true);
    EXPECT_TRUE(p->isPlaying());
    p->Play(); // already playing: carries on
    engine.StepFrames(7, kFrame);
    EXPECT_EQ(p->frame(), 2);
    // Deactivating drops the picture too, unlike Pause, which keeps it.
    go->SetActive(false);
    EXPECT_FALSE(p->isPlaying());
    EXPECT_EQ(p->framePixels(), nullptr);
    EXPECT_EQ(p->frame(), -1);
    auto* idle = GameObject::Create("Idle")->AddComponent<VideoPlayer>(); // nothing set: no error
    EXPECT_FALSE(idle->isPlaying());
}

TEST_F(VideoPlayerTest, PauseHoldsThePictureAndPlayResumes) {
    auto* p = Player("Video/tiny");
    p->Play();
    engine.StepFrames(7, kFrame);
    EXPECT_EQ(p->frame(), 2);
    p->Pause();
    EXPECT_FALSE(p->isPlaying());
    // Two seconds are longer than the clip, so a clock that ran on during the pause would show up
    // as an end or another frame.
    engine.StepFrames(60, kFrame);
    EXPECT_EQ(p->frame(), 2);
    EXPECT_EQ(ends, 0);
    p->Play();
    // 7 steps before the pause and 3 after it make 0.333 s of play, which is frame 3.
    engine.StepFrames(3, kFrame); // 10 steps of play
    EXPECT_EQ(p->frame(), 3);
}

TEST_F(VideoPlayerTest, ReflectsItsFieldsAndOperations) {
    auto* p = Player("Video/tiny");
    p->Play();
    const TypeInfo& t = TypeOf<VideoPlayer>();
    WriteContext wc;
    EXPECT_EQ(t.FindField("isPlaying")->Get(p, wc), Value(true));
    EXPECT_EQ(t.FindField("frame")->Get(p, wc), Value(0));
    EXPECT_EQ(t.FindField("frameCount")->Get(p, wc), Value(10));
    for (const char* f : {"clip", "url", "playOnAwake", "isLooping", "playbackSpeed", "time"})
        EXPECT_TRUE(t.FindField(f)) << f;
    for (const char* op : {"Play", "Pause", "Stop"})
        EXPECT_TRUE(t.FindOp(op)) << op;
}

} // namespace
