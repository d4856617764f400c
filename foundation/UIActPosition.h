#pragma once
// Moves an interface element (its local position) from a start to an end position.
#include "engine/tween/TweenPosition.h"
#include "foundation/UIActTween.h"

class UIActPosition : public UIActTween<engine::TweenPosition, engine::Vector3> {
public:
    UIActPosition(engine::RectTransform* _rectTransform, engine::Vector3 _startPosition,
                  engine::Vector3 _endPosition, float _duration)
        : UIActTween("UIActPosition", _rectTransform, _startPosition, _endPosition, _duration) {}

    engine::TweenPosition* tweenPosition() const { return played(); }
};
