// Frame pacing of a windowed run, as computed due times (no clock is waited on here).
#include <gtest/gtest.h>

#include "app/FramePacer.h"

namespace {

using Clock = FramePacer::Clock;
using std::chrono::milliseconds;

TEST(FramePacer, TheRateIsTheGamesTargetOrTheDefaultAndSlowerInTheBackground) {
    struct Case {
        int target;
        bool background;
        int fps;
    } cases[] = {{30, false, 30},
                 {-1, false, FramePacer::kDefaultFrameRate},
                 {0, false, FramePacer::kDefaultFrameRate},
                 {30, true, 10},
                 {-1, true, FramePacer::kBackgroundFrameRate},
                 {5, true, 5},
                 {144, false, 144}};
    for (const Case& c : cases)
        EXPECT_EQ(FramePacer::FrameRate(c.target, c.background), c.fps) << c.target << " " << c.background;
}

TEST(FramePacer, FramesAreDueOnAFixedGridThatRestartsAfterAStall) {
    const Clock::time_point t0{};
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 50));
    struct Case {
        const char* what;
        Clock::duration now; // since t0, the previous frame having been due at t0
        Clock::duration due; // since t0
    } cases[] = {
        {"on time", milliseconds(0), period},
        {"a little late: the grid holds", milliseconds(5), period},
        {"late by most of a frame: still the grid", milliseconds(19), period},
        {"late by over a frame: a new grid from now", milliseconds(45), milliseconds(45)},
        {"a clock far behind the grid", -milliseconds(100), -milliseconds(100)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FramePacer::NextDue(t0, t0 + c.now, 50) - t0, c.due) << c.what;
}

TEST(FramePacer, TheFirstFrameAndOneAfterASlowFrameAreDueAtOnce) {
    // Due times of frames started at these moments (ms), at 50 frames a second (20 ms).
    struct Case {
        const char* what;
        int start; // when the frame is about to start
        int due;   // when it is due
    } frames[] = {
        {"the first frame, at once", 100, 100},
        {"the second, a period after the first", 105, 120},
        {"late by part of a frame: the grid holds, at once", 150, 140},
        {"late by over a frame: at once, a new grid", 190, 190},
        {"on the new grid", 195, 210},
    };
    FramePacer pacer;
    for (const Case& f : frames)
        EXPECT_EQ(pacer.Due(Clock::time_point{} + milliseconds(f.start), 50) - Clock::time_point{},
                  milliseconds(f.due))
            << f.what;
}

TEST(FramePacer, AGridKeepsItsRateOverManyFrames) {
    // Each frame "wakes" 3 ms late; due times still advance by whole periods.
    Clock::time_point due{};
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 30));
    for (int i = 0; i < 300; ++i)
        due = FramePacer::NextDue(due, due + milliseconds(3), 30);
    EXPECT_EQ(due - Clock::time_point{}, period * 300);
}

} // namespace
