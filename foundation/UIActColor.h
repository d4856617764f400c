#pragma once
// Fades an interface element's colour (its image or text) from a start to an end colour.
#include "engine/tween/TweenColor.h"
#include "foundation/UIActTween.h"

class UIActColor : public UIActTween<engine::TweenColor, engine::Color> {
public:
    UIActColor(engine::RectTransform* _rectTransform, engine::Color _startColor, engine::Color _endColor,
               float _duration)
        : UIActTween("UIActColor", _rectTransform, _startColor, _endColor, _duration) {}

    engine::TweenColor* tweenColor() const { return played(); }
};
