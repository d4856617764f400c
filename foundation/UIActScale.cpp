/*
 * Scales an element evenly through a TweenScale added on each Play. Stop halts that tween in
 * place, while Release destroys it and lets go of the element.
 */
#include "foundation/UIActScale.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

UIActScale::UIActScale(engine::RectTransform* _rectTransform, float _startScale, float _endScale,
                       float _duration)
    : m_rectTransform(_rectTransform)
    , m_startScale(_startScale)
    , m_endScale(_endScale)
    , m_duration(_duration) {}

void UIActScale::Play() {
    Act::Play();
    engine::RectTransform* element = m_rectTransform.Get();
    if (!element || element->IsDestroying()) return ReportMissingElement("UIActScale");
    auto* tween = element->gameObject()->AddComponent<engine::TweenScale>();
    m_tweenScale = tween;
    // One number serves all three axes, so the proportions hold: 0.5 becomes {0.5, 0.5, 0.5}.
    tween->from = {m_startScale, m_startScale, m_startScale};
    tween->to = {m_endScale, m_endScale, m_endScale};
    StartTween(*tween, m_duration);
}

void UIActScale::Stop() {
    StopTween();
    Act::Stop();
}

void UIActScale::Finish() {
    Act::Finish();
}

void UIActScale::Release() {
    Act::Release();
    // Removes only the newest tween; those from earlier Plays stay on the element.
    RemoveTween();
    m_tweenScale.Reset();
    m_rectTransform.Reset();
}
