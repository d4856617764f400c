#include "engine/tween/TweenSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/CarriedTime.h"
#include "engine/tween/Easing.h"

namespace engine {

namespace {
constexpr double kEndEpsilon = 1e-6; // float frame deltas summed: end on time, not a frame late
} // namespace

TweenSystem* TweenSystem::Find() {
    if (!Engine::HasCurrent()) return nullptr;
    Engine& e = Engine::Current();
    if (auto* s = e.GetSystem<TweenSystem>()) return s;
    // Every time: a missing system is a set-up error that must not go unnoticed.
    Log::Engine(LogLevel::Error, "tween",
                "no TweenSystem in this engine: the tween or timer does nothing "
                "(add one with TweenSystem::Install)");
    return nullptr;
}

TweenSystem& TweenSystem::Install(Engine& engine) {
    if (auto* s = engine.GetSystem<TweenSystem>()) return *s;
    auto owned = std::make_unique<TweenSystem>();
    TweenSystem& s = *owned;
    engine.AddSystem(std::move(owned));
    return s;
}

void TweenSystem::Update() {
    Step(Time::timeAsDouble(), Time::deltaTime(), Time::frameCount());
}

void TweenSystem::Step(double now, float dt, uint64_t frame) {
    m_timers.Run(now);
    m_stepping = true;
    // Tweens started by callbacks during the pass join the end of m_order and run in it.
    for (size_t i = 0; i < m_order.size(); ++i)
        Advance(m_order[i], dt, frame);
    m_stepping = false;
    Sweep();
}

Tween TweenSystem::Start(const Object* target, int components, Reader read, Writer write, const float* to,
                         float duration) {
    if (components < 1 || components > kMaxComponents || !read || !write) return {};
    const Handle<Tween> h = m_records.Allocate();
    Record& r = *m_records.Get(h);
    r.targeted = target != nullptr;
    r.target = target ? target->id() : ObjectId{};
    r.n = components;
    std::copy(to, to + components, r.to);
    r.read = std::move(read);
    r.write = std::move(write);
    r.duration = std::max(0.f, duration);
    r.elapsed = CarriedTime::Current();
    r.createdFrame = Engine::HasCurrent() ? Time::frameCount() : 0;
    m_order.push_back(h);
    return Tween(h);
}

size_t TweenSystem::tweenCount() const {
    size_t n = 0;
    for (Handle<Tween> h : m_order)
        if (!m_records.Get(h)->done) ++n;
    return n;
}

TweenSystem::Record* TweenSystem::Lookup(const Tween& t) {
    Record* r = m_records.Get(t.m_handle);
    return r && !r->done ? r : nullptr;
}

const TweenSystem::Record* TweenSystem::Lookup(const Tween& t) const {
    return const_cast<TweenSystem*>(this)->Lookup(t);
}

bool TweenSystem::TargetGone(const Record& r) const {
    if (!r.targeted) return false;
    Object* o = ObjectTable::Find(r.target);
    return !o || o->IsDestroying();
}

void TweenSystem::Apply(Record& r, float eased) {
    float v[kMaxComponents];
    for (int k = 0; k < r.n; ++k)
        v[k] = r.from[k] + (r.to[k] - r.from[k]) * eased;
    r.write(v);
}

void TweenSystem::Advance(Handle<Tween> h, float dt, uint64_t frame) {
    Record& r = *m_records.Get(h);
    if (r.done) return;
    if (TargetGone(r)) {
        r.done = true;
        return;
    }
    if (r.paused) return;
    if (r.createdFrame != frame) r.elapsed += dt;
    if (r.elapsed + kEndEpsilon < r.delay) return;
    if (!r.started) {
        r.started = true;
        if (!r.read(r.from)) {
            r.done = true;
            return;
        }
    }
    const double local = std::max(0.0, r.elapsed - r.delay);
    if (local + kEndEpsilon >= r.duration) {
        const float leftover = float(local - r.duration);
        Apply(r, 1.f); // a writer may start tweens; records never move, so `r` stays good
        Complete(r, leftover);
        return;
    }
    Apply(r, Easing::Evaluate(r.ease, float(local / r.duration)));
}

void TweenSystem::Complete(Record& r, float leftover) {
    r.done = true;
    std::function<void()> fn = std::move(r.onComplete);
    r.onComplete = nullptr;
    if (!fn) return;
    CarriedTime::Scope carry(leftover);
    fn(); // may start tweens: `r` is not used after this
}

void TweenSystem::Sweep() {
    // Freed only once the order is settled: what a record's callbacks own may start tweens
    // when it is released.
    m_sweeping.clear();
    std::erase_if(m_order, [this](Handle<Tween> h) {
        if (!m_records.Get(h)->done) return false;
        m_sweeping.push_back(h);
        return true;
    });
    for (Handle<Tween> h : m_sweeping)
        m_records.Free(h);
}

} // namespace engine
