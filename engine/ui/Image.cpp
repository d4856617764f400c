/*
 * Turns an image's settings into quads or a triangle fan handed to a Painter. DrawGraphic gathers
 * what a draw needs into one ImageDraw, then a function for the image type cuts the element's
 * rectangle into pieces in local coordinates. Quads and fan vertices alike go through Mapper,
 * which makes screen points and texture uv just before the painter call. No result is kept between
 * draws, so a changed field shows on the next one.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Painter.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
// Upper limit on the quads one tiled image may issue; a 64 by 64 grid still fits, and above that
// DrawTiled stretches a single copy instead.
constexpr int kMaxTiles = 4096;

/// Maps rectangle-local points to screen pixels and sprite fractions to texture uv.
struct Mapper {
    Affine2D toScreen;
    Rect spriteUv{0, 0, 1, 1}; // the sprite's part of its texture

    Vector2 Screen(float x, float y) const { return toScreen.TransformPoint({x, y, 0}).xy(); }
    // With a spriteUv starting at x 0.5 and 0.25 wide, the fraction 0.5 becomes u = 0.5 + 0.5 *
    // 0.25 = 0.625.
    Vector2 Uv(float fx, float fy) const {
        return {spriteUv.x + fx * spriteUv.width, spriteUv.y + fy * spriteUv.height};
    }

    /// A local rectangle showing the sprite fractions [u0,u1] × [v0,v1].
    void Quad(Painter& p, const Texture2D* tex, float x0, float y0, float x1, float y1, float u0, float v0,
              float u1, float v1, Color c, bool grey) const {
        // Callers rely on this to drop empty pieces, such as the column of a nine-slice whose
        // border is 0.
        if (x1 - x0 <= 0 || y1 - y0 <= 0) return;
        // The order is bottom-left, top-left, top-right, bottom-right in local space, and the uv
        // rectangle below must match it.
        Vector2 corners[4] = {Screen(x0, y0), Screen(x0, y1), Screen(x1, y1), Screen(x1, y0)};
        Vector2 a = Uv(u0, v0), b = Uv(u1, v1);
        p.DrawQuad(tex, corners, Rect{a.x, a.y, b.x - a.x, b.y - a.y}, c, grey);
    }
};

/// Point on the square [-1,1]² in the direction `angle` (radians).
Vector2 OnSquare(float angle) {
    float dx = std::cos(angle), dy = std::sin(angle);
    // Scaling by the larger component puts that one at 1 or -1. At 45 degrees both are about
    // 0.707, so t is about 1.414 and the result is (1, 1). The larger one is at least 0.707, so
    // this never divides by zero.
    float t = 1.f / std::max(std::fabs(dx), std::fabs(dy));
    return {dx * t, dy * t};
}

} // namespace

// Uses the same pixels-per-unit ratio as drawing: 64 sprite pixels at 200 per unit against a
// reference of 100 give factor 2 and a width of 32 canvas units.
void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || !sprite) return;
    float ref = 100;
    if (Canvas* c = canvas())
        if (auto* s = c->rootCanvas()->gameObject()->GetComponent<CanvasScaler>())
            ref = s->referencePixelsPerUnit;
    float factor = sprite->pixelsPerUnit / ref;
    // With both anchors at one point, sizeDelta is the size itself rather than a difference from
    // the parent's size.
    rt->anchorMax = rt->anchorMin;
    rt->sizeDelta = {sprite->rect.width / factor, sprite->rect.height / factor};
}

namespace {

/// What every image type draws with: where, in which colour, and the sprite's scale.
struct ImageDraw {
    // Borrowed, like the pointers below, so an ImageDraw must not outlive the DrawGraphic call
    // that builds it.
    Painter& painter;
    Mapper map;
    const Texture2D* tex;
    const Sprite* sprite; // nullptr: a flat rectangle
    Rect r;               // the element's rectangle, local
    Color color;
    bool grey;
    float ppuFactor; // sprite pixels per canvas unit

    void Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1) const {
        map.Quad(painter, tex, x0, y0, x1, y1, u0, v0, u1, v1, color, grey);
    }
    void Whole(float x0, float y0, float x1, float y1) const { Quad(x0, y0, x1, y1, 0, 0, 1, 1); }
};

void DrawSimple(const ImageDraw& d, bool preserveAspect, Vector2 pivot) {
    const Rect& r = d.r;
    float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    // Without a sprite there is no aspect to keep, and a zero sprite side would spoil the ratios
    // below.
    if (preserveAspect && d.sprite && d.sprite->rect.width > 0 && d.sprite->rect.height > 0) {
        float sa = d.sprite->rect.width / d.sprite->rect.height, ra = r.width / r.height;
        // A relatively wider sprite keeps the full width and gives up height, otherwise the
        // reverse. A square sprite in a 200 by 100 rectangle has sa 1 and ra 2, so w is 100; a
        // pivot.x of 0.5 moves x0 by 50, which centres it.
        if (sa > ra) {
            float h = r.width / sa;
            y0 += (r.height - h) * pivot.y;
            y1 = y0 + h;
        } else {
            float w = r.height * sa;
            x0 += (r.width - w) * pivot.x;
            x1 = x0 + w;
        }
    }
    d.Whole(x0, y0, x1, y1);
}

// Needs a sprite; DrawGraphic comes here only when there is a texture, which implies one.
void DrawSliced(const ImageDraw& d, bool fillCenter) {
    const Rect& r = d.r;
    const SpriteBorder& b = d.sprite->border;
    float sw = d.sprite->rect.width, sh = d.sprite->rect.height;
    float L = b.left / d.ppuFactor, R = b.right / d.ppuFactor, B = b.bottom / d.ppuFactor,
          T = b.top / d.ppuFactor;
    // Borders wider than the rectangle shrink together.
    if (L + R > r.width && L + R > 0) {
        // Borders of 30 and 30 in a width of 40 give k = 2/3, so each becomes 20 and no middle
        // column remains.
        float k = r.width / (L + R);
        L *= k;
        R *= k;
    }
    if (B + T > r.height && B + T > 0) {
        float k = r.height / (B + T);
        B *= k;
        T *= k;
    }
    const float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    float xs[4] = {x0, x0 + L, x1 - R, x1}, ys[4] = {y0, y0 + B, y1 - T, y1};
    // The uv cuts use the unscaled border, so a shrunk border still shows all of its art, only
    // squeezed.
    float us[4] = {0, b.left / sw, 1 - b.right / sw, 1}, vs[4] = {0, b.bottom / sh, 1 - b.top / sh, 1};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !fillCenter) continue;
            d.Quad(xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j], us[i + 1], vs[j + 1]);
        }
}

void DrawTiled(const ImageDraw& d) {
    const Rect& r = d.r;
    const float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    float tw = d.sprite->rect.width / d.ppuFactor, th = d.sprite->rect.height / d.ppuFactor;
    if (tw <= 0 || th <= 0) return;
    // Rounded up so that a partial tile covers the remainder. A width of 100 with 32-unit tiles
    // gives 4 columns; the last starts at 96, is clipped to 4 units and shows 4 / 32 = 0.125 of
    // the sprite.
    int nx = int(std::ceil(r.width / tw)), ny = int(std::ceil(r.height / th));
    if (nx * ny > kMaxTiles) {
        d.Whole(x0, y0, x1, y1);
        return;
    }
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            float ax = x0 + float(i) * tw, ay = y0 + float(j) * th;
            float bx = std::min(x1, ax + tw), by = std::min(y1, ay + th);
            d.Quad(ax, ay, bx, by, 0, 0, (bx - ax) / tw, (by - ay) / th);
        }
}

/// A fan from the centre over the part of the square the sweep covers.
void DrawRadial(const ImageDraw& d, float f, int fillOrigin, bool fillClockwise) {
    const Rect& r = d.r;
    // Start angles indexed by fillOrigin, in radians counterclockwise from the right; a clockwise
    // fill therefore walks them with dir -1.
    const float origins[4] = {-kPi / 2, 0, kPi / 2, kPi};
    float start = origins[std::clamp(fillOrigin, 0, 3)];
    float dir = fillClockwise ? -1.f : 1.f;
    float sweep = f * 2 * kPi;
    // The centre, both ends of the sweep and at most the four corners it passes.
    std::array<float, 6> offsets{0, sweep};
    int count = 2;
    for (float corner : {kPi / 4, 3 * kPi / 4, 5 * kPi / 4, 7 * kPi / 4}) {
        // How far along the sweep the corner lies, in 0 to 2 pi. The added 4 pi keeps the value
        // positive, since fmod keeps the sign and the difference can reach -9/4 pi. From the
        // bottom going clockwise, the corner at 5/4 pi gives 9/4 pi, which wraps to pi / 4.
        float off = std::fmod((corner - start) * dir + 4 * kPi, 2 * kPi);
        if (off > 0 && off < sweep) offsets[size_t(count++)] = off;
    }
    // The fan needs its rim points in sweep order, but the end of the sweep was stored before the
    // corners.
    for (int i = 1; i < count; ++i) // a handful: sorted in place
        for (int j = i; j > 0 && offsets[size_t(j)] < offsets[size_t(j - 1)]; --j)
            std::swap(offsets[size_t(j)], offsets[size_t(j - 1)]);
    // Room for the centre and six rim points, which make at most five triangles of three indices.
    std::array<PaintVertex, 7> v;
    std::array<int, 15> idx;
    size_t nv = 0, ni = 0;
    auto vertex = [&](Vector2 sq) {
        // The same fractions place the vertex and choose its uv, so the fill cuts the picture
        // without warping it.
        float fx = (sq.x + 1) / 2, fy = (sq.y + 1) / 2;
        v[nv++] = {d.map.Screen(r.x + fx * r.width, r.y + fy * r.height), d.color, d.map.Uv(fx, fy)};
    };
    vertex({0, 0});
    for (int i = 0; i < count; ++i)
        vertex(OnSquare(start + dir * offsets[size_t(i)]));
    // Each triangle joins the centre to two neighbouring rim points. A half fill from the bottom
    // has two ends and two corners, hence three triangles.
    for (int i = 1; i + 1 < int(nv); ++i) {
        idx[ni++] = 0;
        idx[ni++] = i;
        idx[ni++] = i + 1;
    }
    d.painter.DrawTriangles(d.tex, std::span(v.data(), nv), std::span(idx.data(), ni), d.grey);
}

void DrawFilled(const ImageDraw& d, FillMethod method, float amount, int fillOrigin, bool fillClockwise) {
    const Rect& r = d.r;
    const float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    float f = std::clamp(amount, 0.f, 1.f);
    if (f <= 0) return;
    // Straight fills crop the picture along with the rectangle. Horizontal from the right at 0.25
    // draws the right quarter with u from 0.75 to 1.
    if (method == FillMethod::Horizontal) {
        if (fillOrigin == 1)
            d.Quad(x1 - f * r.width, y0, x1, y1, 1 - f, 0, 1, 1);
        else
            d.Quad(x0, y0, x0 + f * r.width, y1, 0, 0, f, 1);
        return;
    }
    if (method == FillMethod::Vertical) {
        if (fillOrigin == 1)
            d.Quad(x0, y1 - f * r.height, x1, y1, 0, 1 - f, 1, 1);
        else
            d.Quad(x0, y0, x1, y0 + f * r.height, 0, 0, 1, f);
        return;
    }
    // A full circle is the whole rectangle, so it takes one quad and DrawRadial only sees amounts
    // below 1.
    if (f >= 1)
        d.Whole(x0, y0, x1, y1);
    else
        DrawRadial(d, f, fillOrigin, fillClockwise);
}

} // namespace

void Image::DrawGraphic(Painter& painter) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Color c = drawColor();
    if (c.a <= 0) return;
    Rect r = rt->rect();
    // The type functions divide by the width or height, so empty rectangles must stop here.
    if (r.width <= 0 || r.height <= 0) return;
    const Texture2D* tex = sprite && sprite->texture() ? sprite->texture().get() : nullptr;
    if (sprite && !tex) return; // a sprite without pixels draws nothing
    ImageDraw d{painter, Mapper{rt->localToWorld()}, tex, sprite.get(), r, c, isGrey(), 1};
    // The sprite's rectangle is in texture pixels; dividing by the texture size turns it into uv.
    if (tex && tex->width() > 0 && tex->height() > 0)
        d.map.spriteUv = {sprite->rect.x / float(tex->width()), sprite->rect.y / float(tex->height()),
                          sprite->rect.width / float(tex->width()),
                          sprite->rect.height / float(tex->height())};
    float ref = 100;
    if (Canvas* cv = canvas())
        if (auto* s = cv->rootCanvas()->gameObject()->GetComponent<CanvasScaler>())
            ref = s->referencePixelsPerUnit;
    if (sprite) d.ppuFactor = sprite->pixelsPerUnit / ref;
    // Sliced and tiled drawing divide by this factor, so it must be positive.
    if (d.ppuFactor <= 0) d.ppuFactor = 1;

    // Without a texture there is no border or tile size to use, so those types become a flat
    // rectangle; Filled needs only the rectangle and still works.
    switch (tex ? type : (type == ImageType::Filled ? ImageType::Filled : ImageType::Simple)) {
    case ImageType::Simple:
        DrawSimple(d, preserveAspect, rt->pivot);
        break;
    case ImageType::Sliced:
        DrawSliced(d, fillCenter);
        break;
    case ImageType::Tiled:
        DrawTiled(d);
        break;
    case ImageType::Filled:
        DrawFilled(d, fillMethod, fillAmount, fillOrigin, fillClockwise);
        break;
    }
}

} // namespace engine
