/*
 * Draws a string as one textured quad in the world. Each draw works out the pixel size for the
 * current view, asks TextRasterizer for a new picture only if the text or style differs from the
 * last one, and scales that picture back to world units around the anchor.
 */
#include "engine/render/TextMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Painter.h"
#include "engine/render/TextRasterizer.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {
TextAnchor LineAlignment(TextAlignment a) {
    return a == TextAlignment::Left    ? TextAnchor::UpperLeft
           : a == TextAlignment::Right ? TextAnchor::UpperRight
                                       : TextAnchor::UpperCenter;
}
} // namespace

TextMesh::TextMesh() = default;
TextMesh::~TextMesh() = default;

void TextMesh::DrawWorld(Painter& painter, const CameraView& view) {
    if (text.empty() || color.a <= 0) return;
    // With fontSize 0 and characterSize 1 this is 1.3 world units, or 130 pixels at 100 pixels per
    // unit.
    float em = float(fontSize > 0 ? fontSize : 13) * characterSize / 10.f;
    if (em <= 0) return;
    // Rasterized at the size it shows on screen, whatever the object's scale does.
    int pixelSize = std::clamp(int(std::lround(em * view.pixelsPerUnit)), 1, 512);
    TextStyle st;
    st.font = font;
    st.pixelSize = pixelSize;
    st.fontStyle = fontStyle;
    // Alpha is applied when the quad is drawn, so a fade does not rasterize again.
    st.color = {color.r, color.g, color.b, 1};
    st.alignment = LineAlignment(alignment);
    st.lineSpacing = lineSpacing;
    st.richText = richText;
    if (!m_image || m_text != text || !(m_style == st)) {
        m_image = TextRasterizer::Rasterize(text, st);
        m_text = text;
        m_style = st;
        ++m_rasterizeCount;
    }
    if (!m_image->texture) return;
    // Taken from the clamped size, so the text keeps its world size even when the pixel size stops
    // at 512.
    float wpp = em / float(pixelSize);
    float bw = float(m_image->width) * wpp, bh = float(m_image->height) * wpp;
    // The picture can be wider than the text block because of padding. Anchoring uses the block's
    // width, and the padding sticks out to the right.
    float qw = float(m_image->texture->width()) * wpp;
    float x0 = -AnchorX(anchor) * bw;
    float yTop = (1 - AnchorY(anchor)) * bh;
    float y0 = yTop - bh;
    Affine2D m = transform()->localToWorld();
    Vector3 local[4] = {{x0, y0, 0}, {x0, yTop, 0}, {x0 + qw, yTop, 0}, {x0 + qw, y0, 0}};
    Vector2 px[4];
    for (int i = 0; i < 4; ++i)
        px[i] = view.worldToPixels.TransformPoint(m.TransformPoint(local[i])).xy();
    painter.DrawQuad(m_image->texture.get(), px, Rect{0, 0, 1, 1}, Color{1, 1, 1, color.a}, false);
}

} // namespace engine
