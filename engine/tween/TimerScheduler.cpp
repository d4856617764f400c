#include "engine/tween/TimerScheduler.h"

#include "engine/core/Log.h"
#include "engine/tween/CarriedTime.h"

namespace engine {

namespace {
// A runaway chain of zero-delay calls must not freeze the frame.
constexpr int kMaxCallsPerRun = 100000;
} // namespace

Timer TimerScheduler::Add(double now, float delay, bool repeat, float interval, std::function<void()> fn,
                          const Object* owner) {
    if (!fn) return {};
    // Serials are unique for the whole process, so a handle never matches another engine's call.
    const Handle<Timer> h = m_entries.Allocate();
    Entry& e = *m_entries.Get(h);
    e.due = now + (delay > 0 ? delay : 0) - CarriedTime::Current();
    e.repeat = repeat;
    e.interval = interval;
    e.hasOwner = owner != nullptr;
    e.owner = owner ? owner->id() : ObjectId{};
    e.order = m_nextOrder++;
    e.fn = std::move(fn);
    return Timer(h);
}

bool TimerScheduler::Active(const Timer& t) const {
    return m_entries.Get(t.m_handle) != nullptr;
}

void TimerScheduler::Cancel(const Timer& t) {
    m_entries.Free(t.m_handle); // releases whatever the callback captured
}

size_t TimerScheduler::pendingCount() const {
    return m_entries.size();
}

void TimerScheduler::Run(double now) {
    constexpr double eps = 1e-6; // float deltas summed in double: do not miss a call by rounding
    for (int calls = 0; calls < kMaxCallsPerRun; ++calls) {
        // The earliest due call; a linear scan is fine for the few timers a game keeps.
        Handle<Timer> best;
        const Entry* bestEntry = nullptr;
        for (uint32_t i = 0; i < m_entries.slotCount(); ++i) {
            const Handle<Timer> h = m_entries.HandleAt(i);
            const Entry* e = m_entries.Get(h);
            if (!e) continue;
            if (e->hasOwner) {
                Object* o = ObjectTable::Find(e->owner);
                if (!o || o->IsDestroying()) {
                    m_entries.Free(h);
                    continue;
                }
            }
            if (e->due > now + eps) continue;
            if (!bestEntry || e->due < bestEntry->due ||
                (e->due == bestEntry->due && e->order < bestEntry->order)) {
                best = h;
                bestEntry = e;
            }
        }
        if (!bestEntry) return;

        Entry& e = *m_entries.Get(best);
        const float late = float(now - e.due);
        std::function<void()> fn;
        if (e.repeat) {
            fn = e.fn; // the entry keeps its callback for the next round
            e.due = e.interval > 0 ? e.due + e.interval : now + 2 * eps; // interval <= 0: next frame
            e.order = m_nextOrder++;
        } else {
            fn = std::move(e.fn);
            m_entries.Free(best);
        }
        CarriedTime::Scope carry(late);
        fn();
    }
    Log::Engine(LogLevel::Error, "timer",
                "too many calls due in one frame; the rest wait for the next frame");
}

} // namespace engine
