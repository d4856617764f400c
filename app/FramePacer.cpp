/*
 * Computes when each frame is due and sleeps until then: Wait passes the current time to Due,
 * which advances the stored m_due through NextDue.
 */
#include "app/FramePacer.h"

#include <algorithm>
#include <thread>

int FramePacer::FrameRate(int targetFrameRate, bool inBackground) {
    int fps = targetFrameRate > 0 ? targetFrameRate : kDefaultFrameRate;
    return inBackground ? std::min(fps, kBackgroundFrameRate) : fps;
}

FramePacer::Clock::time_point FramePacer::NextDue(Clock::time_point due, Clock::time_point now, int fps) {
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / std::max(1, fps)));
    // At 50 fps the period is 20 ms. Due 100, seen at 125, gives 120: already past, so no sleep,
    // and the grid holds. Seen at 150, 140 is past too, so the grid restarts at 150.
    Clock::time_point next = due + period;
    // More than a frame late (a stall, a slow frame, a changed rate): a fresh grid from now.
    if (next + period < now || next > now + period) next = now;
    return next;
}

FramePacer::Clock::time_point FramePacer::Due(Clock::time_point now, int fps) {
    if (!m_started) {
        m_started = true;
        m_due = now;
    } else {
        m_due = NextDue(m_due, now, fps);
    }
    return m_due;
}

void FramePacer::Wait(int fps) {
    std::this_thread::sleep_until(Due(Clock::now(), fps));
}
