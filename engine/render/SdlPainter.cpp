#include "engine/render/SdlPainter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Compositor.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

constexpr uint64_t kEvictAfterFrames = 120;

Uint8 Byte(float v) {
    return Uint8(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
}

SDL_Color ToSdl(Color c) {
    return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
}

/// Larger turned pictures are mapped back per pixel on every draw instead of cached.
constexpr int kMaxTurnedSide = 256;

bool Near(float a, float b) {
    return std::fabs(a - b) < 0.01f;
}

/// Desaturated copy for the grey material (luma weights of Rec. 601).
void GreyPixels(const std::vector<uint32_t>& src, std::vector<uint32_t>& out) {
    out.resize(src.size());
    for (size_t i = 0; i < src.size(); ++i) {
        uint32_t p = src[i];
        uint32_t r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
        uint32_t y = (r * 299 + g * 587 + b * 114 + 500) / 1000;
        out[i] = (p & 0xff000000u) | y << 16 | y << 8 | y;
    }
}

/// The grey material turns the tint grey too, so a tinted picture stays without colour.
Color GreyOf(Color c) {
    float y = c.r * 0.299f + c.g * 0.587f + c.b * 0.114f;
    return {y, y, y, c.a};
}

} // namespace

SdlPainter::SdlPainter(Compositor& compositor)
    : m_compositor(compositor) {}

SdlPainter::~SdlPainter() {
    ReleaseTextures();
}

void SdlPainter::SetTarget(SDL_Renderer* renderer, int width, int height) {
    m_renderer = renderer;
    m_width = width;
    m_height = height;
}

void SdlPainter::ReleaseTextures() {
    for (auto& [k, e] : m_textures)
        SDL_DestroyTexture(e.texture);
    m_textures.clear();
}

void SdlPainter::NextFrame() {
    if (++m_frame % 60 != 0) return;
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        if (m_frame - it->second.lastUsed > kEvictAfterFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
}

SDL_Texture* SdlPainter::TextureFor(const Texture2D& t, bool grey) {
    if (t.width() <= 0 || t.height() <= 0) return nullptr;
    uint64_t key = t.uid() * 2 + (grey ? 1 : 0);
    Entry& e = m_textures[key];
    e.lastUsed = m_frame;
    if (e.texture && e.version == t.version() && e.w == t.width() && e.h == t.height()) return e.texture;
    if (e.texture && (e.w != t.width() || e.h != t.height())) {
        SDL_DestroyTexture(e.texture);
        e.texture = nullptr;
    }
    if (!e.texture) {
        e.texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                      t.width(), t.height());
        if (!e.texture) {
            Log::EngineF(LogLevel::Error, "render", "cannot create a {}x{} texture: {}", t.width(),
                         t.height(), SDL_GetError());
            m_textures.erase(key);
            return nullptr;
        }
        SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
        e.w = t.width();
        e.h = t.height();
    }
    if (grey) {
        GreyPixels(t.pixels(), m_grey);
        SDL_UpdateTexture(e.texture, nullptr, m_grey.data(), t.width() * 4);
    } else {
        SDL_UpdateTexture(e.texture, nullptr, t.pixels().data(), t.width() * 4);
    }
    e.version = t.version();
    ++m_uploads;
    return e.texture;
}

void SdlPainter::DrawQuad(const Texture2D* texture, const Vector2 c[4], Rect uv, Color color, bool grey) {
    if (color.a <= 0) return;
    if (grey) color = GreyOf(color);
    const float H = float(m_height);
    // Upright: the picture's sides (c0→c3 along u, c0→c1 along v) run along x and y;
    // turned: a quarter turn, u along y and v along x. Both are ours to draw: SDL's
    // software renderer draws any two triangles forming an axis-aligned rectangle as a
    // plain upright copy, which would show a turned picture unturned and squashed.
    bool upright =
        Near(c[0].x, c[1].x) && Near(c[2].x, c[3].x) && Near(c[0].y, c[3].y) && Near(c[1].y, c[2].y);
    bool turned = !upright && Near(c[0].y, c[1].y) && Near(c[2].y, c[3].y) && Near(c[0].x, c[3].x) &&
                  Near(c[1].x, c[2].x);
    if (upright || turned) {
        float left = std::min({c[0].x, c[1].x, c[2].x, c[3].x}),
              right = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
        float bottom = std::min({c[0].y, c[1].y, c[2].y, c[3].y}),
              top = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
        // Edges rounded, not sizes truncated: a picture drawn at its own size stays sharp.
        PixelRect dst{int(std::lround(left)), int(std::lround(H - top)), 0, 0};
        dst.w = int(std::lround(right)) - dst.x;
        dst.h = int(std::lround(H - bottom)) - dst.y;
        if (dst.w <= 0 || dst.h <= 0) return;
        if (!texture) {
            m_compositor.Fill(dst, color);
            return;
        }
        float tw = float(texture->width()), th = float(texture->height());
        int sx0 = int(std::lround(uv.x * tw)), sx1 = int(std::lround((uv.x + uv.width) * tw));
        int sy0 = int(std::lround((1 - uv.y - uv.height) * th)), sy1 = int(std::lround((1 - uv.y) * th));
        PixelRect src{std::min(sx0, sx1), std::min(sy0, sy1), std::abs(sx1 - sx0), std::abs(sy1 - sy0)};
        if (src.w <= 0 || src.h <= 0) return;
        // A turned picture is kept transposed: its columns run down the screen, so its
        // top (v) lies right when v grows rightwards and its left (u) low when u grows upwards.
        bool flipH = upright ? c[3].x < c[0].x : c[1].x > c[0].x;
        bool flipV = upright ? c[1].y < c[0].y : c[3].y > c[0].y;
        const double area = double(dst.w) * dst.h, screen = double(m_width) * m_height;
        if (upright && area > screen && area <= 4.0 * screen) {
            // Larger than the target: only the part on it is kept (the sky behind the camera).
            const int x0 = std::max(dst.x, 0), y0 = std::max(dst.y, 0);
            const int x1 = std::min(dst.x + dst.w, m_width), y1 = std::min(dst.y + dst.h, m_height);
            if (x0 >= x1 || y0 >= y1) return;
            // Mirrored, the picture's first column lies at the right.
            PixelRect part{flipH ? dst.x + dst.w - x1 : x0 - dst.x, flipV ? dst.y + dst.h - y1 : y0 - dst.y,
                           x1 - x0, y1 - y0};
            const PremulImage& img =
                m_compositor.Scaled(*texture, src, dst.w, dst.h, grey, false, true, part);
            m_compositor.Blit(img, x0, y0, flipH, flipV, color);
            return;
        }
        if (area <= 4.0 * screen) {
            const PremulImage& img = m_compositor.Scaled(*texture, src, dst.w, dst.h, grey, turned, true);
            m_compositor.Blit(img, dst.x, dst.y, flipH, flipV, color);
            return;
        }
        if (upright) {
            // Far larger than the target: SDL clips before it scales, no cached copy is kept.
            SDL_Texture* t = TextureFor(*texture, grey);
            if (!t) return;
            m_compositor.FlushBatch(); // SDL draws into the same pixels
            SDL_Rect s{src.x, src.y, src.w, src.h}, d{dst.x, dst.y, dst.w, dst.h};
            int flip = (flipH ? SDL_FLIP_HORIZONTAL : 0) | (flipV ? SDL_FLIP_VERTICAL : 0);
            SDL_Color k = ToSdl(color);
            SDL_SetTextureColorMod(t, k.r, k.g, k.b);
            SDL_SetTextureAlphaMod(t, k.a);
            SDL_RenderCopyEx(m_renderer, t, &s, &d, 0, nullptr, SDL_RendererFlip(flip));
            SDL_RenderFlush(m_renderer);
            return;
        }
        // Turned and far larger than the target: mapped back per pixel below.
    }
    if (texture && DrawTurned(*texture, c, uv, color, grey)) return;
    SDL_Texture* t = texture ? TextureFor(*texture, grey) : nullptr;
    if (texture && !t) return;
    const float us[4] = {0, 0, 1, 1}, vs[4] = {0, 1, 1, 0};
    const int corner[6] = {0, 1, 2, 0, 2, 3};
    SDL_Color k = ToSdl(color);
    m_vertices.resize(6);
    for (int i = 0; i < 6; ++i) {
        int j = corner[i];
        m_vertices[size_t(i)].position = {c[j].x, H - c[j].y};
        m_vertices[size_t(i)].color = k;
        m_vertices[size_t(i)].tex_coord = {uv.x + us[j] * uv.width, 1 - (uv.y + vs[j] * uv.height)};
    }
    Geometry(t);
}

void SdlPainter::DrawTriangles(const Texture2D* texture, std::span<const PaintVertex> vertices,
                               std::span<const int> indices, bool grey) {
    if (vertices.empty() || indices.size() < 3) return;
    SDL_Texture* t = texture ? TextureFor(*texture, grey) : nullptr;
    if (texture && !t) return;
    const float H = float(m_height);
    const size_t n = indices.size() / 3 * 3;
    m_vertices.resize(n);
    for (size_t i = 0; i < n; ++i) {
        int k = indices[i];
        if (k < 0 || size_t(k) >= vertices.size()) return;
        const PaintVertex& pv = vertices[size_t(k)];
        m_vertices[i].position = {pv.position.x, H - pv.position.y};
        m_vertices[i].color = ToSdl(grey ? GreyOf(pv.color) : pv.color);
        m_vertices[i].tex_coord = {pv.uv.x, 1 - pv.uv.y};
    }
    Geometry(t);
}

/// A picture at any angle (a parallelogram on screen) through the compositor: the copy
/// scaled to the lengths of its sides, mapped back per target pixel. False when the quad
/// is no parallelogram.
bool SdlPainter::DrawTurned(const Texture2D& texture, const Vector2 c[4], Rect uv, Color color, bool grey) {
    const Vector2 ex{c[3].x - c[0].x, c[3].y - c[0].y}, ey{c[1].x - c[0].x, c[1].y - c[0].y};
    if (std::fabs(c[2].x - c[1].x - ex.x) > 0.25f || std::fabs(c[2].y - c[1].y - ex.y) > 0.25f) return false;
    float tw = float(texture.width()), th = float(texture.height());
    int sx0 = int(std::lround(uv.x * tw)), sx1 = int(std::lround((uv.x + uv.width) * tw));
    int sy0 = int(std::lround((1 - uv.y - uv.height) * th)), sy1 = int(std::lround((1 - uv.y) * th));
    PixelRect src{std::min(sx0, sx1), std::min(sy0, sy1), std::abs(sx1 - sx0), std::abs(sy1 - sy0)};
    if (src.w <= 0 || src.h <= 0) return true;
    const float lu = std::hypot(ex.x, ex.y), lv = std::hypot(ey.x, ey.y);
    if (lu < 0.5f || lv < 0.5f) return true;
    int w = std::max(1, int(std::lround(lu))), h = std::max(1, int(std::lround(lv)));
    // Far larger than the target: the picture's own pixels, magnified while sampling.
    const bool huge = double(w) * h > 4.0 * m_width * m_height;
    if (huge) w = src.w, h = src.h;
    // Small and neither skewed nor reversed: a cached copy turned to the nearest step, so
    // the draw is a plain blit (placed to the nearest pixel).
    const float dot = ex.x * ey.x + ex.y * ey.y, cross = ex.x * ey.y - ex.y * ey.x;
    if (!huge && w <= kMaxTurnedSide && h <= kMaxTurnedSide && sx0 < sx1 && sy0 < sy1 &&
        std::fabs(dot) < 0.01f * lu * lv) {
        const double turn = std::atan2(-double(ex.y), double(ex.x)) * Compositor::kTurnSteps / (2 * M_PI);
        const PremulImage& img =
            m_compositor.Rotated(texture, src, w, h, grey, int(std::lround(turn)), cross < 0);
        const float H = float(m_height);
        const float cx = c[0].x + (ex.x + ey.x) / 2, cy = H - (c[0].y + (ex.y + ey.y) / 2);
        m_compositor.Blit(img, int(std::lround(cx - img.w / 2.f)), int(std::lround(cy - img.h / 2.f)), false,
                          false, color);
        return true;
    }
    const PremulImage& img = m_compositor.Scaled(texture, src, w, h, grey);
    // Picture pixel (x, y), rows from the top, lies at u = au·x + bu, v = av·y + bv.
    const float au = sx1 < sx0 ? -1.f / float(img.w) : 1.f / float(img.w), bu = sx1 < sx0 ? 1.f : 0.f;
    const float av = sy1 < sy0 ? 1.f / float(img.h) : -1.f / float(img.h), bv = sy1 < sy0 ? 0.f : 1.f;
    const float H = float(m_height);
    const float m[6] = {ex.x * au,  ey.x * av,  c[0].x + ex.x * bu + ey.x * bv,
                        -ex.y * au, -ey.y * av, H - c[0].y - ex.y * bu - ey.y * bv};
    m_compositor.BlitAffine(img, m, color);
    return true;
}

/// Draws m_vertices as triangles, three vertices each. None shares a vertex: SDL's
/// software renderer draws two triangles sharing an edge and forming an axis-aligned
/// rectangle as an upright copy of the texture, wrong for a turned picture.
void SdlPainter::Geometry(SDL_Texture* t) {
    m_compositor.FlushBatch(); // SDL draws into the same pixels
    m_indices.resize(m_vertices.size());
    for (size_t i = 0; i < m_indices.size(); ++i)
        m_indices[i] = int(i);
    if (t) {
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
    }
    SDL_RenderGeometry(m_renderer, t, m_vertices.data(), int(m_vertices.size()), m_indices.data(),
                       int(m_indices.size()));
    // Later direct drawing must land on top of it.
    SDL_RenderFlush(m_renderer);
}

} // namespace engine
