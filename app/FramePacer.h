#pragma once
// Holds a windowed run to its frame rate by sleeping until each frame's time comes (never by
// spinning). Frames are due one period after another on a fixed grid, so short sleeps or a
// slow frame do not drift the rate; a run that falls more than a frame behind starts a new
// grid from now instead of rushing to catch up. Headless runs are not paced.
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
    /// When the frame after one due at `due` is due, seen at `now`, at `fps` frames a second.
    static Clock::time_point NextDue(Clock::time_point due, Clock::time_point now, int fps);

    /// Sleeps until the next frame is due (the first call only starts the grid).
    void Wait(int fps);

private:
    Clock::time_point m_due{};
    bool m_started = false;
};
