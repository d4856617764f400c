#pragma once
// Draws a sprite at its object's transform: pivot at the object's origin, one world unit per
// `pixelsPerUnit` pixels, tinted by `color`. flipX/flipY mirror it about the pivot, as does a
// negative scale. A missing sprite draws nothing.
#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRenderer : public Renderer {
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;

    void DrawWorld(Painter& painter, const CameraView& view) override;
    /// World-space corners (bottom-left, top-left, top-right, bottom-right) of the drawn
    /// sprite; false without a sprite.
    bool GetWorldCorners(Vector3 out[4]) const;

    template <class Self> static void Reflect(TypeBuilder<Self>& t) {
        Renderer::Reflect(t);
        t.Field("sprite", &SpriteRenderer::sprite);
        t.Field("color", &SpriteRenderer::color);
        t.Field("flipX", &SpriteRenderer::flipX);
        t.Field("flipY", &SpriteRenderer::flipY);
    }
};

} // namespace engine
