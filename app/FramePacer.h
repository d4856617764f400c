#pragma once
// Holds a windowed run to its frame rate by sleeping, before each frame, until the frame's
// time comes (never by spinning). Frames are due one period after another on a fixed grid,
// so short sleeps or a slow frame do not drift the rate; the first frame is due at once, and
// a run that falls more than a frame behind starts a new grid with a frame at once instead of
// rushing to catch up. Sleeping before a frame rather than after it means a frame reads the
// freshest input and the last frame of a run is not followed by a wait. Headless runs are not
// paced.
#include <chrono>

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    /// What a window without a rate of its own runs at (there is no vsync with a software
    /// surface), and what it slows to while in the background.
    static constexpr int kDefaultFrameRate = 60;
    static constexpr int kBackgroundFrameRate = 10;

    /// The rate to hold: the game's target (0 or less: the default), at most the background
    /// rate while the window is in the background and the game does not run on there.
    static int FrameRate(int targetFrameRate, bool inBackground);
    /// When the frame after one due at `due` is due, seen at `now`, at `fps` frames a second:
    /// a period after `due`, or `now` when that is over a period away from `now` (a stall, a
    /// slow frame, a changed rate).
    static Clock::time_point NextDue(Clock::time_point due, Clock::time_point now, int fps);

    /// When the frame about to start is due, seen at `now` (the first one: `now`); every call
    /// is the start of one more frame.
    Clock::time_point Due(Clock::time_point now, int fps);
    /// Sleeps until the frame about to start is due; called before each frame.
    void Wait(int fps);

private:
    Clock::time_point m_due{};
    bool m_started = false;
};
