#pragma once
// Sizes a full-screen picture so that it covers the root canvas without distortion: on a
// landscape canvas a wider picture fills the height (centred, cut left and right) and any
// other fills the width from the top edge down; on a portrait or square canvas it fills the
// width, centred vertically.
#include <memory>

#include "engine/core/Component.h"

namespace engine {
class Image;
class RectTransform;
class Sprite;
} // namespace engine

class BackgroundFitter : public engine::Behaviour {
private:
    engine::Ref<engine::RectTransform> m_uiCanvasRect;
    engine::Ref<engine::RectTransform> m_painting;
    engine::Ref<engine::Image> m_image;

public:
    /// Puts `_sprite` (when given) on the picture, takes its native size and fits it to the
    /// canvas. Nothing until the picture, its rectangle and the canvas are known.
    void SetImageSize(std::shared_ptr<engine::Sprite> _sprite);

    void Awake() override;
    /// Finds the canvas (the panel manager's rectangle, else the object "UIRootCanvas") and
    /// fits the picture's current sprite.
    void Start() override;

    static void Reflect(engine::TypeBuilder<BackgroundFitter>& t);
};
