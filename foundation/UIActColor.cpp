/*
 * Runs a colour fade as an act: Play adds a TweenColor to the element and hands it to StartTween,
 * whose listener calls Finish when the tween ends.
 */
#include "foundation/UIActColor.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

UIActColor::UIActColor(engine::RectTransform* _rectTransform, engine::Color _startColor,
                       engine::Color _endColor, float _duration)
    : m_rectTransform(_rectTransform)
    , m_startColor(_startColor)
    , m_endColor(_endColor)
    , m_duration(_duration) {}

void UIActColor::Play() {
    Act::Play();
    engine::RectTransform* element = m_rectTransform.Get();
    // An element already being destroyed counts as missing; the act then finishes at once.
    if (!element || element->IsDestroying()) return ReportMissingElement("UIActColor");
    auto* tween = element->gameObject()->AddComponent<engine::TweenColor>();
    m_tweenColor = tween;
    tween->from = m_startColor;
    tween->to = m_endColor;
    StartTween(*tween, m_duration);
}

void UIActColor::Stop() {
    StopTween();
    Act::Stop();
}

void UIActColor::Finish() {
    Act::Finish();
}

void UIActColor::Release() {
    Act::Release();
    // Also detaches the finish listener, so the removed tween cannot finish this act.
    RemoveTween();
    m_tweenColor.Reset();
    m_rectTransform.Reset();
}
