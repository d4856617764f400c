/*
 * Draws the texture as one quad over the element's screen corners, or nothing when it is fully
 * transparent or has no corners.
 */
#include "engine/ui/RawImage.h"

#include "engine/core/Transform.h"
#include "engine/render/Painter.h"

namespace engine {

void RawImage::DrawGraphic(Painter& painter) {
    Vector2 c[4];
    Color k = drawColor();
    if (k.a <= 0 || !ScreenCorners(c)) return;
    painter.DrawQuad(texture.get(), c, uvRect, k, isGrey());
}

} // namespace engine
