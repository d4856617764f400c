#pragma once
// Handle of a scheduled callback of the timer scheduler (run once after a delay, or
// repeatedly), on game time. Cheap to copy; a handle whose call has run, was cancelled or
// belongs to an engine that is gone simply answers "not active". Main thread only.
#include <functional>

#include "engine/core/SlotPool.h"

namespace engine {

class Object;

class Timer {
public:
    Timer() = default;

    /// Runs `fn` once, `delay` seconds of game time from now (0: later in this frame, after
    /// LateUpdate). When `owner` is given, the call is dropped quietly once it is destroyed.
    /// Started from inside a tween or timer callback, the leftover time of that callback
    /// counts towards the delay. Without a TweenSystem the handle is empty (logged).
    static Timer After(float delay, std::function<void()> fn, const Object* owner = nullptr);
    /// Runs `fn` after `delay`, then every `interval` seconds until cancelled (an interval of
    /// 0 or less means once per frame).
    static Timer Every(float delay, float interval, std::function<void()> fn, const Object* owner = nullptr);

    /// The handle was given a scheduled call (which may since have run or been cancelled).
    bool IsSet() const { return m_handle.IsSet(); }
    /// The scheduled call is still pending.
    bool Active() const;
    /// Drops the pending call; nothing when it already ran or was cancelled.
    void Cancel();
    /// Forgets the call without cancelling it.
    void Reset() { *this = Timer(); }

    bool operator==(const Timer&) const = default;

private:
    friend class TimerScheduler;
    explicit Timer(Handle<Timer> handle)
        : m_handle(handle) {}
    Handle<Timer> m_handle;
};

} // namespace engine
