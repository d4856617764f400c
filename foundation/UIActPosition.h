#pragma once
// Moves an interface element (its local position) from a start to an end position.
#include "engine/tween/TweenPosition.h"
#include "foundation/UIAct.h"

class UIActPosition : public UIAct {
public:
    UIActPosition(engine::RectTransform* _rectTransform, engine::Vector3 _startPosition,
                  engine::Vector3 _endPosition, float _duration);

    void Play() override;
    void Stop() override;
    void Finish() override;
    void Release() override;

    engine::TweenPosition* tweenPosition() const { return m_tweenPosition.Get(); }

private:
    engine::Ref<engine::RectTransform> m_rectTransform;
    engine::Vector3 m_startPosition;
    engine::Vector3 m_endPosition;
    float m_duration;
    engine::Ref<engine::TweenPosition> m_tweenPosition;
};
