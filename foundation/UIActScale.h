#pragma once
// Scales an interface element uniformly from a start to an end factor.
#include "engine/tween/TweenScale.h"
#include "foundation/UIActTween.h"

class UIActScale : public UIActTween<engine::TweenScale, float> {
public:
    UIActScale(engine::RectTransform* _rectTransform, float _startScale, float _endScale, float _duration)
        : UIActTween("UIActScale", _rectTransform, _startScale, _endScale, _duration) {}

    engine::TweenScale* tweenScale() const { return played(); }
};
