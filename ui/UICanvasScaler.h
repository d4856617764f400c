#pragma once
// Chooses whether the root canvas's scaler follows the screen's width or height, from the
// aspect ratio: a screen squarer than 16:9 keeps the full long side of the layout in view,
// a longer one the full short side. A screen of exactly 16:9 counts as squarer.
#include "engine/core/Component.h"

namespace engine {
class CanvasScaler;
class RectTransform;
} // namespace engine

class UICanvasScaler : public engine::Behaviour {
private:
    engine::Ref<engine::CanvasScaler> canvasScaler;
    engine::Ref<engine::RectTransform> canvasRectTransform;
    float ScreenMiddleRate = 1.778f;

public:
    /// Sets the match of the scaler on this object (1 height, 0 width); a square screen
    /// leaves it as it is. Without a scaler it logs an error and changes nothing.
    void SetCanvasScaler();
    /// The canvas rectangle's size offset; 0 before SetCanvasScaler found it.
    float CanvasWidth() const;
    float CanvasHeight() const;

    void Start() override;

    static void Reflect(engine::TypeBuilder<UICanvasScaler>& t);
};
