#include "foundation/UIAct.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

UIAct::~UIAct() {
    DetachListener();
}

void UIAct::DetachListener() {
    // The tween may outlive the act; its listener must not call into a dead act.
    if (engine::Tweener* t = m_tween.Get(); t && m_listener) t->onFinished.RemoveListener(m_listener);
    m_listener = 0;
}

void UIAct::StartTween(engine::Tweener& tween, float duration) {
    DetachListener(); // only the newest tween finishes this act
    m_tween = &tween;
    tween.easeType = easeType;
    tween.loopStyle = loopStyle;
    tween.duration = duration;
    m_listener = tween.onFinished.AddListener([this] { Finish(); });
    tween.PlayForward();
}

void UIAct::StopTween() {
    if (engine::Tweener* t = m_tween.Get()) t->SetEnabled(false);
}

void UIAct::RemoveTween() {
    DetachListener();
    if (engine::Tweener* t = m_tween.Get()) engine::Destroy(t);
    m_tween.Reset();
}

void UIAct::ReportMissingElement(const char* act) {
    engine::Log::Error(std::string(act) + ": the element is gone");
    // Nothing will ever animate: finish now so that a group holding this act goes on.
    Finish();
}
