#include "engine/tween/TimerScheduler.h"

#include "engine/core/Log.h"
#include "engine/tween/CarriedTime.h"

namespace engine {

namespace {
// Serials are unique for the whole process, so a handle never matches another engine's call.
uint32_t NextSerial() {
    static uint32_t next = 1;
    return next++;
}
// A runaway chain of zero-delay calls must not freeze the frame.
constexpr int kMaxCallsPerRun = 100000;
} // namespace

Timer TimerScheduler::Add(double now, float delay, bool repeat, float interval, std::function<void()> fn,
                          const Object* owner) {
    if (!fn) return {};
    uint32_t index;
    if (!m_free.empty()) {
        index = m_free.back();
        m_free.pop_back();
    } else {
        index = uint32_t(m_entries.size());
        m_entries.emplace_back();
    }
    Entry& e = m_entries[index];
    e.serial = NextSerial();
    e.due = now + (delay > 0 ? delay : 0) - CarriedTime::Current();
    e.repeat = repeat;
    e.interval = interval;
    e.hasOwner = owner != nullptr;
    e.owner = owner ? owner->id() : ObjectId{};
    e.order = m_nextOrder++;
    e.fn = std::move(fn);
    return Timer(index, e.serial);
}

const TimerScheduler::Entry* TimerScheduler::Find(const Timer& t) const {
    if (!t.IsSet() || t.m_index >= m_entries.size()) return nullptr;
    const Entry& e = m_entries[t.m_index];
    return e.serial == t.m_serial ? &e : nullptr;
}

bool TimerScheduler::Active(const Timer& t) const {
    return Find(t) != nullptr;
}

void TimerScheduler::Cancel(const Timer& t) {
    if (Find(t)) Free(t.m_index);
}

void TimerScheduler::Free(uint32_t index) {
    Entry& e = m_entries[index];
    e.serial = 0;
    e.fn = nullptr; // releases whatever the callback captured
    m_free.push_back(index);
}

size_t TimerScheduler::pendingCount() const {
    return m_entries.size() - m_free.size();
}

void TimerScheduler::Run(double now) {
    constexpr double eps = 1e-6; // float deltas summed in double: do not miss a call by rounding
    for (int calls = 0; calls < kMaxCallsPerRun; ++calls) {
        // The earliest due call; a linear scan is fine for the few timers a game keeps.
        uint32_t best = UINT32_MAX;
        for (uint32_t i = 0; i < m_entries.size(); ++i) {
            const Entry& e = m_entries[i];
            if (e.serial == 0) continue;
            if (e.hasOwner) {
                Object* o = ObjectTable::Find(e.owner);
                if (!o || o->IsDestroying()) {
                    Free(i);
                    continue;
                }
            }
            if (e.due > now + eps) continue;
            if (best == UINT32_MAX || e.due < m_entries[best].due ||
                (e.due == m_entries[best].due && e.order < m_entries[best].order))
                best = i;
        }
        if (best == UINT32_MAX) return;

        Entry& e = m_entries[best];
        const float late = float(now - e.due);
        std::function<void()> fn;
        if (e.repeat) {
            fn = e.fn; // the entry keeps its callback for the next round
            e.due = e.interval > 0 ? e.due + e.interval : now + 2 * eps; // interval <= 0: next frame
            e.order = m_nextOrder++;
        } else {
            fn = std::move(e.fn);
            Free(best);
        }
        CarriedTime::Scope carry(late);
        fn();
    }
    Log::Engine(LogLevel::Error, "timer",
                "too many calls due in one frame; the rest wait for the next frame");
}

} // namespace engine
