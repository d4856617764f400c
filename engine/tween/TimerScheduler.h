#pragma once
// The pending calls behind Timer handles. Owned and run by the TweenSystem once per frame,
// after LateUpdate; due calls run in order of due time, each with its lateness carried
// (see CarriedTime), and calls made due by a callback run in the same pass.
#include <cstdint>
#include <functional>

#include "engine/core/Object.h"
#include "engine/tween/Timer.h"

namespace engine {

class TimerScheduler {
public:
    /// Schedules `fn` at `now + delay` (less the time carried by a running callback).
    /// `repeat`: again every `interval` seconds.
    Timer Add(double now, float delay, bool repeat, float interval, std::function<void()> fn,
              const Object* owner);
    bool Active(const Timer& t) const;
    void Cancel(const Timer& t);
    /// Runs every call due at `now`.
    void Run(double now);
    /// Pending calls.
    size_t pendingCount() const;

private:
    struct Entry {
        double due = 0;
        float interval = 0;
        bool repeat = false;
        bool hasOwner = false;
        ObjectId owner;
        uint64_t order = 0;
        std::function<void()> fn;
    };
    SlotPool<Entry, Timer> m_entries;
    uint64_t m_nextOrder = 1;
};

} // namespace engine
