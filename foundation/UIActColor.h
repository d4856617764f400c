#pragma once
// Fades an interface element's colour (its image or text) from a start to an end colour.
#include "engine/tween/TweenColor.h"
#include "foundation/UIAct.h"

class UIActColor : public UIAct {
public:
    UIActColor(engine::RectTransform* _rectTransform, engine::Color _startColor, engine::Color _endColor,
               float _duration);

    void Play() override;
    void Stop() override;
    void Finish() override;
    void Release() override;

    engine::TweenColor* tweenColor() const { return m_tweenColor.Get(); }

private:
    engine::Ref<engine::RectTransform> m_rectTransform;
    engine::Color m_startColor;
    engine::Color m_endColor;
    float m_duration;
    engine::Ref<engine::TweenColor> m_tweenColor;
};
