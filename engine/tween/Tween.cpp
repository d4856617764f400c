/*
 * Implements the tween handle's operations. Each call looks its record up afresh in the current
 * engine's TweenSystem and does nothing when the engine, system or record is missing, so no record
 * pointer is kept between calls.
 */
#include "engine/tween/Tween.h"

#include <algorithm>

#include "engine/tween/TweenSystem.h"

namespace engine {

namespace {
TweenSystem* System() {
    return Engine::HasCurrent() ? Engine::Current().GetSystem<TweenSystem>() : nullptr;
}
} // namespace

Tween& Tween::OnComplete(std::function<void()> fn) {
    if (auto* s = System())
        if (auto* r = s->Lookup(*this)) r->onComplete = std::move(fn);
    return *this;
}

Tween& Tween::SetEase(EaseType ease) {
    if (auto* s = System())
        if (auto* r = s->Lookup(*this)) r->ease = ease;
    return *this;
}

// Ignored once the tween has started; negative delays become 0.
Tween& Tween::SetDelay(float seconds) {
    if (auto* s = System())
        if (auto* r = s->Lookup(*this); r && !r->started) r->delay = std::max(0.f, seconds);
    return *this;
}

void Tween::Pause() {
    if (auto* s = System())
        if (auto* r = s->Lookup(*this)) r->paused = true;
}

void Tween::Play() {
    if (auto* s = System())
        if (auto* r = s->Lookup(*this)) r->paused = false;
}

void Tween::Kill(bool complete) {
    TweenSystem* s = System();
    if (!s) return;
    TweenSystem::Record* r = s->Lookup(*this);
    if (!r) return;
    // With the target gone there is nothing to write the end value to, so even a completing kill
    // just marks the record.
    if (!complete || s->TargetGone(*r)) {
        r->done = true;
    } else {
        if (!r->started) {
            r->started = true;
            // A tween killed during its delay has not read its start value yet; if reading fails,
            // the end value stands in so that `from` is filled before Apply.
            if (!r->read(r->from)) std::copy(r->to, r->to + r->n, r->from);
        }
        s->Apply(*r, 1.f);
        s->Complete(*r, 0.f);
    }
    // During a step the sweep is left out, and the record just stays marked.
    if (!s->m_stepping) s->Sweep();
}

// A record can outlast its target, hence the extra check.
bool Tween::IsActive() const {
    TweenSystem* s = System();
    const TweenSystem::Record* r = s ? s->Lookup(*this) : nullptr;
    return r && !s->TargetGone(*r);
}

bool Tween::IsPlaying() const {
    TweenSystem* s = System();
    const TweenSystem::Record* r = s ? s->Lookup(*this) : nullptr;
    return r && !r->paused && !s->TargetGone(*r);
}

} // namespace engine
