/*
 * Plays ten-frame clips to the end, or until something stops them, and checks what PlayFullScreen
 * reports. The call blocks, so a test can act during playback just through the host callbacks: one
 * receives the pictures, the other pumps events and may press input or ask to close. Those
 * callbacks are static state of MoviePlayer, set before playing and cleared when the fixture is
 * destroyed. The last test needs no engine and checks the placement arithmetic alone.
 */
#include "engine/video/MoviePlayer.h"

#include "tests/engine/video/VideoFixture.h"

using namespace engine;

namespace {

class MoviePlayerTest : public videotest::VideoTest {
protected:
    // The callbacks capture locals of the test by reference, so they must not stay installed after
    // it.
    ~MoviePlayerTest() override { MoviePlayer::SetHost({}); }
};

TEST_F(MoviePlayerTest, HeadlessMovieDecodesToTheEndWhileTheEngineWaits) {
    const uint64_t frames = engine.time().frameCount;
    MovieResult r = MoviePlayer::PlayFullScreen(
        "Video/tiny.webm", Color::White(), MovieControlMode::CancelOnInput, MovieScalingMode::AspectFill);
    EXPECT_EQ(r.end, MovieEnd::Finished);
    EXPECT_EQ(r.frames, 10);
    EXPECT_NEAR(r.seconds, 1.0, 1e-6);
    // The movie ran for ten frames of its own, yet the engine's frame count did not move.
    EXPECT_EQ(engine.time().frameCount, frames);
    EXPECT_FALSE(MoviePlayer::isPlaying());
}

TEST_F(MoviePlayerTest, PresenterGetsEveryFrameWithBackgroundAndScaling) {
    int presented = 0;
    MoviePlayer::SetHost({.present = [&](const uint8_t* rgba, int w, int h, Color bg, MovieScalingMode mode) {
        ++presented;
        EXPECT_TRUE(MoviePlayer::isPlaying());
        // A failed ASSERT leaves just this callback; the movie plays on.
        ASSERT_NE(rgba, nullptr);
        EXPECT_EQ(w, 32);
        EXPECT_EQ(h, 18);
        // The fourth byte is the first pixel's alpha, so the picture is opaque.
        EXPECT_EQ(rgba[3], 255);
        EXPECT_EQ(bg, Color(0.f, 0.5f, 1.f));
        EXPECT_EQ(mode, MovieScalingMode::AspectFit);
    }});
    MovieResult r = MoviePlayer::PlayFullScreen("Video/tiny.mp4", Color(0.f, 0.5f, 1.f),
                                                MovieControlMode::Hidden, MovieScalingMode::AspectFit);
    EXPECT_EQ(r.end, MovieEnd::Finished);
    EXPECT_EQ(presented, 10);
}

TEST_F(MoviePlayerTest, InputSkipsOnlyWhereTheControlModeAllows) {
    struct Case {
        const char* what;
        MovieControlMode controls;
        void (*press)(InputState&);
        bool skips;
    } cases[] = {
        {"key, cancel on input", MovieControlMode::CancelOnInput,
         [](InputState& in) { in.SetKey(KeyCode::Space, true); }, true},
        {"click, cancel on input", MovieControlMode::CancelOnInput,
         [](InputState& in) { in.SetMouseButton(0, true); }, true},
        {"touch, cancel on input", MovieControlMode::CancelOnInput,
         [](InputState& in) {
             in.touches.push_back({0, {5, 5}, TouchPhase::Began});
         },
         true},
        {"key, hidden", MovieControlMode::Hidden, [](InputState& in) { in.SetKey(KeyCode::Space, true); },
         false},
        {"space, full", MovieControlMode::Full, [](InputState& in) { in.SetKey(KeyCode::Space, true); },
         false},
        {"escape, full", MovieControlMode::Full, [](InputState& in) { in.SetKey(KeyCode::Escape, true); },
         true},
        {"escape, minimal", MovieControlMode::Minimal,
         [](InputState& in) { in.SetKey(KeyCode::Escape, true); }, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the key, button or touch left by the previous case, which could otherwise skip
        // this movie at once.
        engine.input() = InputState{};
        int pumps = 0;
        MoviePlayer::SetHost({.pumpEvents = [&] {
            // The press comes on the third pump. Events are pumped once per movie frame, so a
            // skipped movie reports 3 frames and an ignored press lets all 10 play.
            if (++pumps == 3) c.press(engine.input());
            return true;
        }});
        MovieResult r =
            MoviePlayer::PlayFullScreen("Video/tiny", Color::White(), c.controls, MovieScalingMode::Fill);
        EXPECT_EQ(r.end, c.skips ? MovieEnd::Skipped : MovieEnd::Finished);
        EXPECT_EQ(r.frames, c.skips ? 3 : 10);
        // This holds for the cases that do not skip too: a press made during the movie must not
        // reach the game afterwards.
        EXPECT_FALSE(engine.input().down.any()); // the movie took the press
        EXPECT_FALSE(engine.input().mouseDown[0]);
    }
}

TEST_F(MoviePlayerTest, ClosingTheWindowStopsTheMovieAndAsksToQuit) {
    int presented = 0;
    MoviePlayer::SetPresenter([&](const uint8_t*, int, int, Color, MovieScalingMode) { ++presented; });
    MoviePlayer::SetEventPump([] { return false; }); // leaves the presenter in place
    MovieResult r = MoviePlayer::PlayFullScreen("Video/tiny", Color::White(), MovieControlMode::Hidden,
                                                MovieScalingMode::None);
    // The pump refuses on its first call, when one frame has already been shown, so both counts
    // are 1.
    EXPECT_EQ(r.end, MovieEnd::Quit);
    EXPECT_EQ(r.frames, 1);
    EXPECT_EQ(presented, 1);
    // The movie does not end the program itself; it leaves the request on the application for the
    // engine's owner.
    EXPECT_TRUE(engine.application().quitRequested);
}

TEST_F(MoviePlayerTest, UnplayableMovieReturnsAtOnceWithOneLogLine) {
    testsupport::TempDataDir dir{"video"};
    // This file exists but cannot be decoded, while the other path leads nowhere, so both ways to
    // fail are covered.
    const std::string broken = dir.Write("broken.mp4", "garbage, not a movie").string();
    for (const std::string& path : {std::string("Video/absent.webm"), broken}) {
        SCOPED_TRACE(path);
        LogCapture log;
        int presented = 0;
        // Set again for each path, because the callback refers to this iteration's counter.
        MoviePlayer::SetHost(
            {.present = [&](const uint8_t*, int, int, Color, MovieScalingMode) { ++presented; }});
        MovieResult r = MoviePlayer::PlayFullScreen(path, Color::White(), MovieControlMode::CancelOnInput,
                                                    MovieScalingMode::AspectFill);
        EXPECT_EQ(r.end, MovieEnd::Failed);
        EXPECT_EQ(r.frames, 0);
        EXPECT_EQ(presented, 0);
        EXPECT_EQ(log.Count(path), 1u);
    }
}

// None keeps the size: (1334 - 320) / 2 = 507. AspectFit takes the smaller ratio: 1000 / 320 =
// 3.125 makes 180 into 562.5, leaving 218.75 below. AspectFill takes the larger: 1000 / 180 makes
// 320 into 1777.78, so x starts at -388.89, off the screen.
TEST(MovieDestinationTest, ScalingModesPlaceTheFrameCentred) {
    struct Case {
        MovieScalingMode mode;
        int fw, fh, sw, sh;
        Rect want;
    } cases[] = {
        {MovieScalingMode::None, 320, 180, 1334, 750, {507, 285, 320, 180}},
        {MovieScalingMode::AspectFit, 320, 180, 1000, 1000, {0, 218.75f, 1000, 562.5f}},
        {MovieScalingMode::AspectFit, 100, 200, 1000, 1000, {250, 0, 500, 1000}},
        {MovieScalingMode::AspectFill, 320, 180, 1000, 1000, {-388.8889f, 0, 1777.7778f, 1000}},
        {MovieScalingMode::Fill, 320, 180, 1334, 750, {0, 0, 1334, 750}},
        {MovieScalingMode::AspectFit, 0, 0, 800, 600, {400, 300, 0, 0}}, // no picture
    };
    for (auto& c : cases) {
        // A frame of 0 by 0 has no ratio to scale by and must still give an empty rectangle at the
        // screen's centre, not an invalid number.
        Rect r = MovieDestination(c.fw, c.fh, c.sw, c.sh, c.mode);
        EXPECT_NEAR(r.x, c.want.x, 1e-3);
        EXPECT_NEAR(r.y, c.want.y, 1e-3);
        EXPECT_NEAR(r.width, c.want.width, 1e-3);
        EXPECT_NEAR(r.height, c.want.height, 1e-3);
    }
}

} // namespace
