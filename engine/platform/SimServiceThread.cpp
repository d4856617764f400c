/*
 * Runs posted tasks one by one on a thread started by the first Post. Post files each task in
 * m_tasks under m_mutex and wakes Loop, which takes the earliest, runs it unlocked and then
 * signals m_idle to the waiting methods. On the manual clock Loop holds back even due tasks until
 * Advance sets m_stepping and moves the time from one due task to the next. Flush, Advance and
 * RunAll return at once on the service thread, which would otherwise wait for itself.
 */
#include "engine/platform/SimServiceThread.h"

#include <algorithm>

namespace engine {

SimServiceThread::SimServiceThread(std::string name)
    : m_name(std::move(name)) {}

SimServiceThread::~SimServiceThread() {
    Stop();
}

int64_t SimServiceThread::NowLocked() const {
    if (m_manual) return m_manualNow;
    return std::chrono::duration_cast<Millis>(Clock::now() - m_origin).count();
}

bool SimServiceThread::IdleLocked() const {
    return !m_running && (m_tasks.empty() || m_tasks.begin()->first.first > NowLocked());
}

void SimServiceThread::Post(std::function<void()> task, Millis delay) {
    std::lock_guard lock(m_mutex);
    if (m_stopping) return; // the service is going away
    int64_t due = NowLocked() + std::max<int64_t>(0, delay.count());
    // The sequence number keeps keys unique and ties in posting order: two tasks due at 300 may
    // get (300, 4) and (300, 5).
    m_tasks.emplace(std::make_pair(due, m_seq++), std::move(task));
    if (!m_thread.joinable()) {
        // The new thread blocks on m_mutex in Loop until Post returns, so m_threadId is set before
        // a task can call IsCurrent.
        m_thread = std::thread([this] { Loop(); });
        m_threadId = m_thread.get_id();
    }
    m_wake.notify_all();
}

bool SimServiceThread::IsCurrent() const {
    std::lock_guard lock(m_mutex);
    return m_thread.joinable() && std::this_thread::get_id() == m_threadId;
}

void SimServiceThread::Loop() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (m_stopping) break;
        if (m_tasks.empty()) {
            m_wake.wait(lock);
            continue;
        }
        int64_t due = m_tasks.begin()->first.first;
        int64_t now = NowLocked();
        if (due > now || (m_manual && !m_stepping)) {
            if (m_manual)
                m_wake.wait(lock);
            else
                m_wake.wait_for(lock, Millis(due - now));
            continue;
        }
        // Taken out of the map before unlocking, so that Cancel or Stop clearing m_tasks cannot
        // destroy the task while it runs.
        auto node = m_tasks.extract(m_tasks.begin());
        m_running = true;
        lock.unlock();
        node.mapped()();
        node.mapped() = nullptr; // what the task held goes before the waiters wake
        lock.lock();
        m_running = false;
        m_idle.notify_all();
    }
    m_running = false;
    m_idle.notify_all();
}

void SimServiceThread::Flush() {
    if (IsCurrent()) return;
    std::unique_lock lock(m_mutex);
    if (m_manual) {
        lock.unlock();
        Advance(Millis(0));
        return;
    }
    if (!m_thread.joinable()) return;
    // Real clock: a delayed task that falls due while waiting counts too; recheck now and then.
    while (!IdleLocked())
        m_idle.wait_for(lock, Millis(5));
}

void SimServiceThread::Advance(Millis by) {
    if (IsCurrent()) return;
    std::unique_lock lock(m_mutex);
    if (!m_manual) return;
    const int64_t target = m_manualNow + std::max<int64_t>(0, by.count());
    m_stepping = true;
    m_wake.notify_all();
    // Step from one due time to the next so that tasks posted on the way run in order.
    for (;;) {
        while (m_running || (!m_tasks.empty() && m_tasks.begin()->first.first <= m_manualNow))
            m_idle.wait(lock);
        if (m_tasks.empty() || m_tasks.begin()->first.first > target) break;
        // From 0 with tasks due at 500 and 800, Advance(600) jumps to 500, runs the first, finds
        // 800 past the target and ends at 600. A task that the first one posts with a delay of 50
        // is due at 550 and still runs.
        m_manualNow = m_tasks.begin()->first.first;
        m_wake.notify_all();
    }
    m_manualNow = target;
    m_stepping = false;
}

void SimServiceThread::RunAll(Millis limit) {
    if (IsCurrent()) return;
    std::unique_lock lock(m_mutex);
    if (m_manual) {
        lock.unlock();
        Advance(limit);
        return;
    }
    if (!m_thread.joinable()) return;
    while (m_running || !m_tasks.empty())
        m_idle.wait_for(lock, Millis(5));
}

void SimServiceThread::SetManualClock(bool manual) {
    std::lock_guard lock(m_mutex);
    // Only the change from real to manual restarts the time at 0; a repeated call keeps the time
    // reached.
    if (manual && !m_manual) m_manualNow = 0;
    m_manual = manual;
    m_stepping = false;
    m_wake.notify_all();
}

void SimServiceThread::Stop() {
    std::thread thread;
    {
        std::lock_guard lock(m_mutex);
        m_tasks.clear();
        if (!m_thread.joinable() || std::this_thread::get_id() == m_threadId) return;
        m_stopping = true;
        m_wake.notify_all();
        // Moved out so that the join happens without m_mutex, which Loop needs in order to see
        // m_stopping and end.
        thread = std::move(m_thread);
    }
    thread.join();
    std::lock_guard lock(m_mutex);
    m_threadId = {};
    // Lowered again, so a later Post is accepted and starts a new thread.
    m_stopping = false;
}

void SimServiceThread::Cancel() {
    std::lock_guard lock(m_mutex);
    m_tasks.clear();
    m_idle.notify_all();
}

size_t SimServiceThread::waiting() const {
    std::lock_guard lock(m_mutex);
    return m_tasks.size();
}

} // namespace engine
