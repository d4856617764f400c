#pragma once
// Scales an interface element uniformly from a start to an end factor.
#include "engine/tween/TweenScale.h"
#include "foundation/UIAct.h"

class UIActScale : public UIAct {
public:
    UIActScale(engine::RectTransform* _rectTransform, float _startScale, float _endScale, float _duration);

    void Play() override;
    void Stop() override;
    void Finish() override;
    void Release() override;

    engine::TweenScale* tweenScale() const { return m_tweenScale.Get(); }

private:
    engine::Ref<engine::RectTransform> m_rectTransform;
    float m_startScale;
    float m_endScale;
    float m_duration;
    engine::Ref<engine::TweenScale> m_tweenScale;
};
