#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Painter.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kMaxTiles = 4096;

/// Maps rectangle-local points to screen pixels and sprite fractions to texture uv.
struct Mapper {
    Affine2D toScreen;
    Rect spriteUv{0, 0, 1, 1}; // the sprite's part of its texture

    Vector2 Screen(float x, float y) const { return toScreen.TransformPoint({x, y, 0}).xy(); }
    Vector2 Uv(float fx, float fy) const {
        return {spriteUv.x + fx * spriteUv.width, spriteUv.y + fy * spriteUv.height};
    }

    /// A local rectangle showing the sprite fractions [u0,u1] × [v0,v1].
    void Quad(Painter& p, const Texture2D* tex, float x0, float y0, float x1, float y1, float u0, float v0,
              float u1, float v1, Color c, bool grey) const {
        if (x1 - x0 <= 0 || y1 - y0 <= 0) return;
        Vector2 corners[4] = {Screen(x0, y0), Screen(x0, y1), Screen(x1, y1), Screen(x1, y0)};
        Vector2 a = Uv(u0, v0), b = Uv(u1, v1);
        p.DrawQuad(tex, corners, Rect{a.x, a.y, b.x - a.x, b.y - a.y}, c, grey);
    }
};

/// Point on the square [-1,1]² in the direction `angle` (radians).
Vector2 OnSquare(float angle) {
    float dx = std::cos(angle), dy = std::sin(angle);
    float t = 1.f / std::max(std::fabs(dx), std::fabs(dy));
    return {dx * t, dy * t};
}

} // namespace

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || !sprite) return;
    float ref = 100;
    if (Canvas* c = canvas())
        if (auto* s = c->rootCanvas()->gameObject()->GetComponent<CanvasScaler>())
            ref = s->referencePixelsPerUnit;
    float factor = sprite->pixelsPerUnit / ref;
    rt->anchorMax = rt->anchorMin;
    rt->sizeDelta = {sprite->rect.width / factor, sprite->rect.height / factor};
}

void Image::DrawGraphic(Painter& painter) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Color c = drawColor();
    if (c.a <= 0) return;
    Rect r = rt->rect();
    if (r.width <= 0 || r.height <= 0) return;
    Mapper m{rt->localToWorld()};
    const Texture2D* tex = sprite && sprite->texture() ? sprite->texture().get() : nullptr;
    if (sprite && !tex) return; // a sprite without pixels draws nothing
    bool grey = isGrey();
    if (tex && tex->width() > 0 && tex->height() > 0)
        m.spriteUv = {sprite->rect.x / float(tex->width()), sprite->rect.y / float(tex->height()),
                      sprite->rect.width / float(tex->width()), sprite->rect.height / float(tex->height())};

    float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    ImageType kind = tex ? type : (type == ImageType::Filled ? ImageType::Filled : ImageType::Simple);
    float ref = 100;
    if (Canvas* cv = canvas())
        if (auto* s = cv->rootCanvas()->gameObject()->GetComponent<CanvasScaler>())
            ref = s->referencePixelsPerUnit;
    float ppuFactor = sprite ? sprite->pixelsPerUnit / ref : 1;
    if (ppuFactor <= 0) ppuFactor = 1;

    switch (kind) {
    case ImageType::Simple: {
        if (preserveAspect && sprite && sprite->rect.width > 0 && sprite->rect.height > 0) {
            float sa = sprite->rect.width / sprite->rect.height, ra = r.width / r.height;
            if (sa > ra) {
                float h = r.width / sa;
                y0 += (r.height - h) * rt->pivot.y;
                y1 = y0 + h;
            } else {
                float w = r.height * sa;
                x0 += (r.width - w) * rt->pivot.x;
                x1 = x0 + w;
            }
        }
        m.Quad(painter, tex, x0, y0, x1, y1, 0, 0, 1, 1, c, grey);
        break;
    }
    case ImageType::Sliced: {
        const SpriteBorder& b = sprite->border;
        float sw = sprite->rect.width, sh = sprite->rect.height;
        float L = b.left / ppuFactor, R = b.right / ppuFactor, B = b.bottom / ppuFactor,
              T = b.top / ppuFactor;
        // Borders wider than the rectangle shrink together.
        if (L + R > r.width && L + R > 0) {
            float k = r.width / (L + R);
            L *= k;
            R *= k;
        }
        if (B + T > r.height && B + T > 0) {
            float k = r.height / (B + T);
            B *= k;
            T *= k;
        }
        float xs[4] = {x0, x0 + L, x1 - R, x1}, ys[4] = {y0, y0 + B, y1 - T, y1};
        float us[4] = {0, b.left / sw, 1 - b.right / sw, 1}, vs[4] = {0, b.bottom / sh, 1 - b.top / sh, 1};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                if (i == 1 && j == 1 && !fillCenter) continue;
                m.Quad(painter, tex, xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j], us[i + 1], vs[j + 1],
                       c, grey);
            }
        break;
    }
    case ImageType::Tiled: {
        float tw = sprite->rect.width / ppuFactor, th = sprite->rect.height / ppuFactor;
        if (tw <= 0 || th <= 0) break;
        int nx = int(std::ceil(r.width / tw)), ny = int(std::ceil(r.height / th));
        if (nx * ny > kMaxTiles) {
            m.Quad(painter, tex, x0, y0, x1, y1, 0, 0, 1, 1, c, grey);
            break;
        }
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                float ax = x0 + float(i) * tw, ay = y0 + float(j) * th;
                float bx = std::min(x1, ax + tw), by = std::min(y1, ay + th);
                m.Quad(painter, tex, ax, ay, bx, by, 0, 0, (bx - ax) / tw, (by - ay) / th, c, grey);
            }
        break;
    }
    case ImageType::Filled: {
        float f = std::clamp(fillAmount, 0.f, 1.f);
        if (f <= 0) break;
        if (fillMethod == FillMethod::Horizontal) {
            if (fillOrigin == 1)
                m.Quad(painter, tex, x1 - f * r.width, y0, x1, y1, 1 - f, 0, 1, 1, c, grey);
            else
                m.Quad(painter, tex, x0, y0, x0 + f * r.width, y1, 0, 0, f, 1, c, grey);
            break;
        }
        if (fillMethod == FillMethod::Vertical) {
            if (fillOrigin == 1)
                m.Quad(painter, tex, x0, y1 - f * r.height, x1, y1, 0, 1 - f, 1, 1, c, grey);
            else
                m.Quad(painter, tex, x0, y0, x1, y0 + f * r.height, 0, 0, 1, f, c, grey);
            break;
        }
        if (f >= 1) {
            m.Quad(painter, tex, x0, y0, x1, y1, 0, 0, 1, 1, c, grey);
            break;
        }
        // Radial: a fan from the centre over the part of the square the sweep covers.
        const float origins[4] = {-kPi / 2, 0, kPi / 2, kPi};
        float start = origins[std::clamp(fillOrigin, 0, 3)];
        float dir = fillClockwise ? -1.f : 1.f;
        float sweep = f * 2 * kPi;
        std::vector<float> offsets{0, sweep};
        for (float corner : {kPi / 4, 3 * kPi / 4, 5 * kPi / 4, 7 * kPi / 4}) {
            float off = std::fmod((corner - start) * dir + 4 * kPi, 2 * kPi);
            if (off > 0 && off < sweep) offsets.push_back(off);
        }
        std::sort(offsets.begin(), offsets.end());
        std::vector<PaintVertex> v;
        std::vector<int> idx;
        auto vertex = [&](Vector2 sq) {
            float fx = (sq.x + 1) / 2, fy = (sq.y + 1) / 2;
            v.push_back({m.Screen(x0 + fx * r.width, y0 + fy * r.height), c, m.Uv(fx, fy)});
        };
        vertex({0, 0});
        for (float off : offsets)
            vertex(OnSquare(start + dir * off));
        for (int i = 1; i + 1 < int(v.size()); ++i)
            idx.insert(idx.end(), {0, i, i + 1});
        painter.DrawTriangles(tex, v, idx, grey);
        break;
    }
    }
}

} // namespace engine
