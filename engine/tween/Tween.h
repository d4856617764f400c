#pragma once
// Handle of a running tween of the tween facility (see Tweens.h for the ways to start one).
// Generation-checked like Ref: once the tween has ended, was killed or its target was
// destroyed, every operation is a no-op and IsActive() answers false. Builder operations
// return the handle, so they chain: tween::Move(t, to, 1).SetEase(...).OnComplete(...).
#include <functional>

#include "engine/core/SlotPool.h"
#include "engine/tween/EaseType.h"

namespace engine {

class Tween {
public:
    Tween() = default;

    /// Runs `fn` once when the tween reaches its end (not when it is killed without
    /// completing, nor when its target is destroyed). Replaces an earlier callback.
    Tween& OnComplete(std::function<void()> fn);
    /// The easing curve; easeOutQuad when none is set.
    Tween& SetEase(EaseType ease);
    /// Seconds of game time to wait before the tween starts (before it reads its start value).
    Tween& SetDelay(float seconds);

    /// Holds the tween where it is; Play() resumes it.
    void Pause();
    void Play();
    /// Ends the tween now; with `complete` it first jumps to the end value and runs OnComplete.
    void Kill(bool complete = false);

    /// The handle was given a tween (which may since have ended).
    bool IsSet() const { return m_handle.IsSet(); }
    /// The tween has neither ended nor been killed, and its target still exists.
    bool IsActive() const;
    /// Active and not paused.
    bool IsPlaying() const;

    bool operator==(const Tween&) const = default;

private:
    friend class TweenSystem;
    explicit Tween(Handle<Tween> handle)
        : m_handle(handle) {}
    Handle<Tween> m_handle;
};

} // namespace engine
