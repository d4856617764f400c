#pragma once
// The one queue through which other threads (web requests, simulated device services, the
// audio device's finish notices) hand work to the main thread. Drained once per frame.
#include <functional>

namespace engine {

class MainThread {
public:
    /// Safe from any thread. The task runs on the main thread at the start of a frame.
    static void Post(std::function<void()> task);
    /// Main thread: runs what was posted before this call; returns how many ran.
    static size_t Drain();
    /// Drops queued tasks (engine shutdown).
    static void Clear();
    /// The calling thread becomes the main thread (the engine calls it when made).
    static void Adopt();
    /// The caller is the thread that made the current engine.
    static bool IsMainThread();
};

} // namespace engine
