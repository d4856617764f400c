/*
 * Lays text out in screen pixels, caches the rasterized picture and draws it as one quad in canvas
 * units. CurrentStyle collects the inputs that affect the picture, and EnsureImage compares them
 * with the cached ones before doing any work. Drawing and hit testing both go through EnsureImage
 * and BlockOrigin, so they agree on where the glyphs are.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Painter.h"
#include "engine/render/Texture2D.h"

namespace engine {

Text::Text() = default;
Text::~Text() = default;

TextStyle Text::CurrentStyle() const {
    float scale = canvasScale();
    RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect{};
    TextStyle st;
    st.font = font;
    // Rasterized at the final pixel size: font size 14 at scale 1.5 gives 21. Never below 1.
    st.pixelSize = std::max(1, int(std::lround(float(fontSize) * scale)));
    st.fontStyle = fontStyle;
    // Alpha is fixed at 1 here and applied in DrawGraphic, so a fade leaves the style equal and
    // the cache valid.
    st.color = {color.r, color.g, color.b, 1};
    st.alignment = alignment;
    // At least 1, because 0 means no wrapping.
    st.wrapWidth = horizontalOverflow == HorizontalWrapMode::Wrap ? std::max(1.f, r.width * scale) : 0;
    st.maxHeight = verticalOverflow == VerticalWrapMode::Truncate ? std::max(0.f, r.height * scale) : 0;
    st.lineSpacing = lineSpacing;
    st.richText = supportRichText;
    return st;
}

const TextImage* Text::EnsureImage() {
    TextStyle st = CurrentStyle();
    bool layoutChanged = !m_hasRaster || text != m_rasterText || !(st == m_layoutStyle);
    if (layoutChanged) {
        m_layoutStyle = st;
        m_rasterText = text;
        m_hasRaster = true;
        // Must run before CollectColorRanges, so that ranges rebuilt for the new text are the ones
        // collected.
        OnLayout();
    }
    // Added after the layout style was stored; changed ranges alone cause a new picture but no new
    // layout.
    CollectColorRanges(st.ranges);
    if (layoutChanged || !(st == m_rasterStyle) || !m_image) {
        m_rasterStyle = st;
        if (text.empty()) {
            m_image = std::make_shared<TextImage>();
        } else {
            m_image = TextRasterizer::Rasterize(text, st);
            ++m_rasterizeCount;
        }
    }
    return m_image.get();
}

Vector2 Text::BlockOrigin(const TextImage& img, float scale) const {
    Rect r = rectTransform()->rect();
    float bw = float(img.width) / scale, bh = float(img.height) / scale;
    // The anchor factors share out the free space: a block 60 wide in a width of 100 with factor
    // 0.5 starts 20 units in.
    return {r.x + (r.width - bw) * AnchorX(alignment), r.y + (r.height - bh) * AnchorY(alignment)};
}

void Text::DrawGraphic(Painter& painter) {
    RectTransform* rt = rectTransform();
    if (!rt || text.empty()) return;
    Color tint = tintColor();
    float alpha = color.a * tint.a;
    if (alpha <= 0) return;
    const TextImage* img = EnsureImage();
    if (!img || !img->texture) return;
    float scale = canvasScale();
    Vector2 o = BlockOrigin(*img, scale);
    float top = o.y + float(img->height) / scale;
    float right = o.x + float(img->texture->width()) / scale;
    Affine2D m = rt->localToWorld();
    Vector2 c[4] = {m.TransformPoint({o.x, o.y, 0}).xy(), m.TransformPoint({o.x, top, 0}).xy(),
                    m.TransformPoint({right, top, 0}).xy(), m.TransformPoint({right, o.y, 0}).xy()};
    painter.DrawQuad(img->texture.get(), c, Rect{0, 0, 1, 1}, Color{tint.r, tint.g, tint.b, alpha}, isGrey());
}

float Text::preferredWidth() const {
    TextStyle st = CurrentStyle();
    // Wrapping and truncation are lifted to get the natural width; preferredHeight keeps the
    // wrapping, so its result depends on the current width.
    st.wrapWidth = 0;
    st.maxHeight = 0;
    return TextRasterizer::Measure(text, st).x / canvasScale();
}

float Text::preferredHeight() const {
    TextStyle st = CurrentStyle();
    st.maxHeight = 0;
    return TextRasterizer::Measure(text, st).y / canvasScale();
}

int Text::CharIndexAt(Vector2 screenPoint) {
    RectTransform* rt = rectTransform();
    if (!rt || text.empty()) return -1;
    const TextImage* img = EnsureImage();
    if (!img || !img->texture) return -1;
    float scale = canvasScale();
    Vector2 o = BlockOrigin(*img, scale);
    float top = o.y + float(img->height) / scale;
    Vector3 local = rt->InverseTransformPoint({screenPoint.x, screenPoint.y, 0});
    // Glyph boxes are in pixels from the top-left with y downwards, hence the flip. At scale 2, a
    // point 10 units right of the origin and 5 below the top becomes (20, 10).
    Vector2 px{(local.x - o.x) * scale, (top - local.y) * scale};
    for (auto& g : img->glyphs)
        if (g.box.Contains(px)) return g.charIndex;
    return -1;
}

} // namespace engine
