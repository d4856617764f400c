/*
 * Forwards timer handles to the scheduler held by the TweenSystem, stamping new calls with the
 * current game time.
 */
#include "engine/tween/Timer.h"

#include "engine/core/Time.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

namespace {
TimerScheduler* CurrentTimers() {
    TweenSystem* s = TweenSystem::Find();
    return s ? &s->timers() : nullptr;
}
} // namespace

// The interval of 0 is a filler, since a call that does not repeat never reads it.
Timer Timer::After(float delay, std::function<void()> fn, const Object* owner) {
    TimerScheduler* t = CurrentTimers();
    return t ? t->Add(Time::timeAsDouble(), delay, false, 0, std::move(fn), owner) : Timer();
}

Timer Timer::Every(float delay, float interval, std::function<void()> fn, const Object* owner) {
    TimerScheduler* t = CurrentTimers();
    return t ? t->Add(Time::timeAsDouble(), delay, true, interval, std::move(fn), owner) : Timer();
}

// The engine is checked before it is used, so a handle that outlives it answers false, and Cancel
// then does nothing.
bool Timer::Active() const {
    if (!IsSet() || !Engine::HasCurrent()) return false;
    TweenSystem* s = Engine::Current().GetSystem<TweenSystem>();
    return s && s->timers().Active(*this);
}

void Timer::Cancel() {
    if (!IsSet() || !Engine::HasCurrent()) return;
    if (TweenSystem* s = Engine::Current().GetSystem<TweenSystem>()) s->timers().Cancel(*this);
}

} // namespace engine
