#pragma once
// Base of the tween components (TweenPosition, TweenScale, TweenColor, TweenAlpha): a
// behaviour that moves one property of its own object from `from` to `to` over `duration`
// seconds of game time, after `delay` seconds, along the curve `easeType`.
//
// The enabled flag is the play switch: an enabled tween advances every frame (from the frame
// after it was started), a disabled one holds where it is. Loop styles: Once stops at the end,
// disables itself and raises `onFinished` (once per play); Loop starts over and PingPong turns
// round at each end, both forever, never raising `onFinished`. Played from inside a finished
// event (or another tween's callback), a tween begins at the time the finishing one had left
// over, so chained tweens keep exact time. Remove it with Destroy(component).
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Events.h"
#include "engine/tween/EaseType.h"
#include "engine/tween/LoopStyle.h"

namespace engine {

class Tweener : public Behaviour {
public:
    EaseType easeType = EaseType::linear;
    LoopStyle loopStyle = LoopStyle::Once;
    float duration = 1; // seconds of one run from `from` to `to`
    float delay = 0;    // seconds before each play starts moving
    /// Raised when a Once tween reaches its end; code listeners with AddListener.
    VoidEvent onFinished;

    /// Plays towards `to` (enables the tween). A Once tween already at that end starts over
    /// from `from`; a running one just keeps going (in that direction).
    void PlayForward() { Play(true); }
    /// Plays towards `from`; a Once tween already at `from` starts over from `to`.
    void PlayReverse() { Play(false); }
    void Play(bool forward);
    /// Rewinds to the start of the current direction and applies that value at once; the
    /// delay counts again. Does not change the enabled flag.
    void ResetToBeginning();
    /// Applies the value at progress `factor` (0 = from, 1 = to) through the curve.
    void Sample(float factor);

    /// Progress of the current run, 0 (from) to 1 (to).
    float tweenFactor() const;
    bool isForward() const { return m_direction > 0; }

    void OnEnable() override;
    void Update() override;

    template <class Self> static void Reflect(TypeBuilder<Self>& t) {
        Behaviour::Reflect(t);
        t.Field("easeType", &Tweener::easeType);
        t.Field("loopStyle", &Tweener::loopStyle);
        t.Field("duration", &Tweener::duration);
        t.Field("delay", &Tweener::delay);
        t.Field("onFinished", &Tweener::onFinished);
        t.Getter("tweenFactor", &Tweener::tweenFactor);
        t.Getter("isForward", &Tweener::isForward);
        t.Op("PlayForward", &Tweener::PlayForward);
        t.Op("PlayReverse", &Tweener::PlayReverse);
        t.Op("ResetToBeginning", &Tweener::ResetToBeginning);
    }

protected:
    /// Writes the property for an eased progress (0 = from, 1 = to; may leave 0..1).
    virtual void OnUpdate(float eased) = 0;

private:
    void Advance(double dt);
    bool AtEnd() const;
    bool AtStart() const;
    void Restart();

    double m_position = 0; // seconds into the run, 0 .. duration
    int m_direction = 1;
    double m_delayLeft = 0;
    bool m_armed = false; // the delay of this play has been set
    bool m_finished = false;
    bool m_advanced = false;           // has moved (or applied its start) since it was last started
    uint64_t m_holdFrame = UINT64_MAX; // started in this frame: its Update does not advance
};

} // namespace engine
