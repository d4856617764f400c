#pragma once
// Runs the tween facility's tweens and the timer scheduler, once per frame after the
// behaviours' Update and before LateUpdate (the systems' Update hook), so that LateUpdate
// and drawing see this frame's values. Game time: a time scale of 0 holds everything.
//
// A tween started during frame F (outside a callback) is sampled at its start in F and
// advances from F + 1; one started from a completion callback begins at the time the
// finishing tween had left over (CarriedTime), so sequences lose no time between steps.
// A tween whose target is destroyed (or is being destroyed) ends quietly without touching it.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/TimerScheduler.h"
#include "engine/tween/Tween.h"

namespace engine {

class TweenSystem : public EngineSystem {
public:
    /// Reads the target's current value into `out`; false when it can no longer be read.
    using Reader = std::function<bool(float* out)>;
    using Writer = std::function<void(const float* values)>;
    static constexpr int kMaxComponents = 4;

    /// The current engine's system; nullptr (logged) when none was added.
    static TweenSystem* Find();
    /// The engine's system, added when missing. Call at set-up, not from inside a frame.
    static TweenSystem& Install(Engine& engine);

    void Update() override;
    /// One pass: due timers, then every tween. `frame` tells tweens started in this frame.
    void Step(double now, float dt, uint64_t frame);

    /// Starts a tween of `components` (1..4) floats from the target's value at its start to
    /// `to` over `duration` seconds. `target` (may be unset) is the object whose loss ends it.
    Tween Start(const Object* target, int components, Reader read, Writer write, const float* to,
                float duration);

    TimerScheduler& timers() { return m_timers; }
    /// Tweens that have not ended.
    size_t tweenCount() const;

private:
    friend class Tween;
    struct Record {
        bool targeted = false;
        ObjectId target;
        int n = 0;
        float from[kMaxComponents]{};
        float to[kMaxComponents]{};
        Reader read;
        Writer write;
        float duration = 0;
        float delay = 0;
        double elapsed = 0; // since the start, delay included
        EaseType ease = EaseType::easeOutQuad;
        uint64_t createdFrame = 0;
        bool started = false;
        bool paused = false;
        bool done = false;
        std::function<void()> onComplete;
    };

    Record* Lookup(const Tween& t);
    const Record* Lookup(const Tween& t) const;
    bool TargetGone(const Record& r) const;
    void Advance(Handle<Tween> h, float dt, uint64_t frame);
    void Apply(Record& r, float eased);
    void Complete(Record& r, float leftover);
    void Sweep();

    SlotPool<Record, Tween> m_records;     // never moves a record: callbacks may start tweens while one runs
    std::vector<Handle<Tween>> m_order;    // live tweens in start order
    std::vector<Handle<Tween>> m_sweeping; // kept between frames: a steady frame allocates nothing
    TimerScheduler m_timers;
    bool m_stepping = false;
};

} // namespace engine
