#pragma once
// The own thread of a simulated Android-side service (the ad-network plugin, the
// anti-addiction SDK): tasks run one at a time on it, each when its delay is over, in the
// order of their due times (ties in the order they were posted).
//
// The clock is real time, or a manual clock that only moves through Advance, so that tests
// can say "the load has not answered yet" without timing anything. On the manual clock tasks
// run only inside Advance, Flush and RunAll (even those already due), so that what the
// service does is ordered against the caller's own steps.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace engine {

class SimServiceThread {
public:
    using Millis = std::chrono::milliseconds;

    explicit SimServiceThread(std::string name);
    ~SimServiceThread();
    SimServiceThread(const SimServiceThread&) = delete;
    SimServiceThread& operator=(const SimServiceThread&) = delete;

    /// Any thread: runs `task` on the service thread once `delay` has passed on its clock.
    /// Starts the thread when it is not running.
    void Post(std::function<void()> task, Millis delay = Millis(0));
    /// The caller is the service thread.
    bool IsCurrent() const;
    /// Waits until no task that is due now is waiting or running (tasks that those post
    /// without delay included). Returns at once on the service thread itself.
    void Flush();
    /// Manual clock: moves it by `by`, running the tasks that fall due on the way in order,
    /// and returns when they have run. Real clock: does nothing.
    void Advance(Millis by);
    /// Manual clock: advances until nothing is waiting (at most `limit`); real clock: waits
    /// for every waiting task, however long it is delayed.
    void RunAll(Millis limit = Millis(60'000));
    /// Switches between the real clock (the default) and a manual one starting at 0.
    void SetManualClock(bool manual);
    /// Drops waiting tasks and ends the thread, after the running task (if any) has ended.
    /// On the service thread itself only the waiting tasks are dropped.
    void Stop();
    /// Drops waiting tasks; the thread goes on.
    void Cancel();
    size_t waiting() const;
    const std::string& name() const { return m_name; }

private:
    using Clock = std::chrono::steady_clock;
    void Loop();
    int64_t NowLocked() const; // ms on the service clock
    bool IdleLocked() const;

    std::string m_name;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake; // the loop: new task, clock moved, stop
    std::condition_variable m_idle; // waiters: a task ended
    std::map<std::pair<int64_t, uint64_t>, std::function<void()>> m_tasks; // (due ms, seq)
    uint64_t m_seq = 0;
    bool m_running = false;
    bool m_stopping = false;
    bool m_manual = false;
    bool m_stepping = false; // manual clock: inside Advance, tasks may run
    int64_t m_manualNow = 0;
    Clock::time_point m_origin = Clock::now();
    std::thread m_thread;
    std::thread::id m_threadId;
};

} // namespace engine
