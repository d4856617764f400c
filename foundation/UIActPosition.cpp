/*
 * Moves an element by adding a TweenPosition on each Play. The shared UIAct code starts, stops and
 * removes that tween, and its finished event leads back to Finish.
 */
#include "foundation/UIActPosition.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

UIActPosition::UIActPosition(engine::RectTransform* _rectTransform, engine::Vector3 _startPosition,
                             engine::Vector3 _endPosition, float _duration)
    : m_rectTransform(_rectTransform)
    , m_startPosition(_startPosition)
    , m_endPosition(_endPosition)
    , m_duration(_duration) {}

void UIActPosition::Play() {
    Act::Play();
    engine::RectTransform* element = m_rectTransform.Get();
    if (!element || element->IsDestroying()) return ReportMissingElement("UIActPosition");
    auto* tween = element->gameObject()->AddComponent<engine::TweenPosition>();
    m_tweenPosition = tween;
    // Both ends must be set before StartTween, which begins playing at once. The move starts from
    // the stored position, wherever the element is now.
    tween->from = m_startPosition;
    tween->to = m_endPosition;
    StartTween(*tween, m_duration);
}

void UIActPosition::Stop() {
    // Only disables the tween; Release removes it.
    StopTween();
    Act::Stop();
}

void UIActPosition::Finish() {
    Act::Finish();
}

void UIActPosition::Release() {
    Act::Release();
    RemoveTween();
    m_tweenPosition.Reset();
    m_rectTransform.Reset();
}
