/*
 * Worker threads append closures to one mutex-guarded vector, and Drain takes the whole vector and
 * runs it in posting order on the calling thread.
 */
#include "engine/core/MainThread.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {
std::mutex g_mutex;
std::vector<std::function<void()>> g_tasks;
std::atomic<std::thread::id> g_mainThread{};
} // namespace

void MainThread::Post(std::function<void()> task) {
    std::lock_guard lock(g_mutex);
    g_tasks.push_back(std::move(task));
}

size_t MainThread::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(g_mutex);
        // Swapping under the lock and running after it lets a task call Post without deadlock;
        // what it posts waits for the next Drain.
        batch.swap(g_tasks);
    }
    for (auto& t : batch) {
        try {
            t();
        } catch (const std::exception& e) {
            Log::EngineF(LogLevel::Error, "main-thread", "a posted task failed: {}", e.what());
        }
    }
    return batch.size();
}

void MainThread::Clear() {
    std::lock_guard lock(g_mutex);
    g_tasks.clear();
}

void MainThread::Adopt() {
    g_mainThread = std::this_thread::get_id();
}

bool MainThread::IsMainThread() {
    return g_mainThread.load() == std::this_thread::get_id();
}

} // namespace engine
