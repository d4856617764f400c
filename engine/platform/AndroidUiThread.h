#pragma once
// Internal to the platform module: the simulated Android interface thread. Tasks run one at
// a time, in order, on a thread of its own (started with the first task).
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace engine {

class AndroidUiThread {
public:
    static AndroidUiThread& Instance();
    ~AndroidUiThread();

    void Post(std::function<void()> task);
    bool IsCurrent() const;
    /// Waits until the tasks posted before the call have run (returns at once on the
    /// interface thread itself).
    void Flush();
    /// Runs what is queued, then ends the thread; a later Post starts a new one.
    void Stop();

private:
    AndroidUiThread() = default;
    void Loop();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_tasks;
    std::thread m_thread;
    std::atomic<std::thread::id> m_threadId{};
    bool m_stopping = false;
};

} // namespace engine
