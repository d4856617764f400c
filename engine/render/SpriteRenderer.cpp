/*
 * Turns a sprite into one textured quad per draw. The rectangle is laid around the pivot in world
 * units, mirrored if asked, taken through the object's transform and then the camera's, and handed
 * to the painter with its part of the texture as fractions.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/Painter.h"
#include "engine/render/Texture2D.h"

namespace engine {

bool SpriteRenderer::GetWorldCorners(Vector3 out[4]) const {
    if (!sprite) return false;
    Vector2 s = sprite->size();
    // With a width of 2 and a pivot of 0.25, x runs from -0.5 to 1.5; flipped, from 0.5 to -1.5,
    // so the pivot stays at 0.
    float x0 = -sprite->pivot.x * s.x, x1 = x0 + s.x;
    float y0 = -sprite->pivot.y * s.y, y1 = y0 + s.y;
    if (flipX) {
        x0 = -x0;
        x1 = -x1;
    }
    if (flipY) {
        y0 = -y0;
        y1 = -y1;
    }
    Affine2D m = transform()->localToWorld();
    // Corners of the picture (its bottom-left first), wherever mirroring puts them.
    out[0] = m.TransformPoint({x0, y0, 0});
    out[1] = m.TransformPoint({x0, y1, 0});
    out[2] = m.TransformPoint({x1, y1, 0});
    out[3] = m.TransformPoint({x1, y0, 0});
    return true;
}

void SpriteRenderer::DrawWorld(Painter& painter, const CameraView& view) {
    if (!sprite || !sprite->texture() || color.a <= 0) return;
    const Texture2D& tex = *sprite->texture();
    // The fractions below divide by both sides.
    if (tex.width() <= 0 || tex.height() <= 0) return;
    Vector3 w[4];
    GetWorldCorners(w);
    Vector2 px[4];
    for (int i = 0; i < 4; ++i)
        px[i] = view.worldToPixels.TransformPoint(w[i]).xy();
    Rect uv{sprite->rect.x / float(tex.width()), sprite->rect.y / float(tex.height()),
            sprite->rect.width / float(tex.width()), sprite->rect.height / float(tex.height())};
    painter.DrawQuad(&tex, px, uv, color, false);
}

} // namespace engine
