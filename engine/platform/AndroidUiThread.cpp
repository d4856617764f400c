/*
 * Runs posted tasks in order on a worker thread that Post starts when there is none. The mutex
 * guards the queue, thread handle and stop flag, and Loop releases it around each task so that a
 * task can itself post.
 */
#include "engine/platform/AndroidUiThread.h"

#include <future>

#include "engine/core/Log.h"

namespace engine {

AndroidUiThread& AndroidUiThread::Instance() {
    static AndroidUiThread t;
    return t;
}

AndroidUiThread::~AndroidUiThread() {
    Stop();
}

void AndroidUiThread::Post(std::function<void()> task) {
    std::lock_guard lock(m_mutex);
    m_tasks.push_back(std::move(task));
    if (!m_thread.joinable()) {
        m_stopping = false;
        m_thread = std::thread([this] { Loop(); });
        m_threadId = m_thread.get_id();
    }
    m_wake.notify_one();
}

bool AndroidUiThread::IsCurrent() const {
    return std::this_thread::get_id() == m_threadId;
}

void AndroidUiThread::Flush() {
    // Waiting here on the interface thread would block the thread that has to run the marker
    // below.
    if (IsCurrent()) return;
    {
        std::lock_guard lock(m_mutex);
        if (!m_thread.joinable()) return;
    }
    std::promise<void> done;
    auto ran = done.get_future();
    // Tasks run in order, so once this marker runs, the ones queued before it have finished.
    Post([&done] { done.set_value(); });
    ran.wait();
}

void AndroidUiThread::Stop() {
    std::thread t;
    {
        std::lock_guard lock(m_mutex);
        if (!m_thread.joinable() || IsCurrent()) return;
        m_stopping = true;
        m_wake.notify_one();
        // The handle is moved out so that join runs without the lock, which Loop needs to drain
        // the queue.
        t = std::move(m_thread);
    }
    t.join();
    std::lock_guard lock(m_mutex);
    m_threadId = std::thread::id{};
}

void AndroidUiThread::Loop() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_tasks.empty(); });
        if (m_tasks.empty()) return; // stopping, and nothing left to run
        auto task = std::move(m_tasks.front());
        m_tasks.pop_front();
        lock.unlock();
        try {
            task();
        } catch (const std::exception& e) {
            Log::EngineF(LogLevel::Error, "android", "a task on the interface thread failed: {}", e.what());
        }
        lock.lock();
    }
}

} // namespace engine
