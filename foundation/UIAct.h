#pragma once
// Base of the acts that animate one interface element through a tween component. Each Play
// adds a fresh tween component to the element's object (an earlier one stays), with the
// easing and loop style stored here; the act finishes when that tween raises its finished
// event (a Once tween at its end; Loop and PingPong tweens run until stopped and never
// finish the act). A value set after Play takes effect at the next Play.
#include <cstdint>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tween/EaseType.h"
#include "engine/tween/LoopStyle.h"
#include "engine/tween/Tweener.h"
#include "foundation/Act.h"

class UIAct : public Act {
public:
    engine::EaseType easeType = engine::EaseType::none;
    engine::LoopStyle loopStyle = engine::LoopStyle::Once;

    ~UIAct() override;

    void SetEaseType(engine::EaseType _easeType) { easeType = _easeType; }
    void SetLoopStyle(engine::LoopStyle _loopStyle) { loopStyle = _loopStyle; }

protected:
    /// Sets up a tween component just added for a play: easing, loop style, duration, the
    /// finish listener; then plays it forward. (The concrete act has set from/to.)
    void StartTween(engine::Tweener& tween, float duration);
    /// Disables the running tween (the element stays where it is).
    void StopTween();
    /// Removes the tween component from the element.
    void RemoveTween();
    /// The tween of the last Play, while it exists.
    engine::Tweener* tween() const { return m_tween.Get(); }
    /// Logs that the act's element is gone and finishes the act: such a play animates
    /// nothing, and a group holding it goes on.
    void ReportMissingElement(const char* act);

private:
    void DetachListener();
    engine::Ref<engine::Tweener> m_tween;
    uint64_t m_listener = 0;
};
