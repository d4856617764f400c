#include "engine/render/RenderSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/ResourceCache.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Compositor.h"
#include "engine/render/Font.h"
#include "engine/render/OverlayRenderer.h"
#include "engine/render/Painter.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SvgCache.h"
#include "engine/render/Texture2D.h"
#include "engine/video/MoviePlayer.h"

namespace engine {

namespace {

constexpr uint64_t kEvictAfterFrames = 120;

/// The render system whose PresentImage the movie player calls (the last one installed).
RenderSystem* g_moviePresenter = nullptr;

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
std::vector<uint32_t> GreyPixels(const std::vector<uint32_t>& src) {
    std::vector<uint32_t> out(src.size());
    for (size_t i = 0; i < src.size(); ++i) {
        uint32_t p = src[i];
        uint32_t r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
        uint32_t y = (r * 299 + g * 587 + b * 114 + 500) / 1000;
        out[i] = (p & 0xff000000u) | y << 16 | y << 8 | y;
    }
    return out;
}

/// The grey material turns the tint grey too, so a tinted picture stays without colour.
Color GreyOf(Color c) {
    float y = c.r * 0.299f + c.g * 0.587f + c.b * 0.114f;
    return {y, y, y, c.a};
}

struct Collected {
    std::vector<Camera*> cameras;
    struct Item {
        Renderer* renderer;
        int layer;
        int order;
        float z;
        size_t sequence;
    };
    std::vector<Item> renderers;
    std::vector<std::pair<OverlayRenderer*, size_t>> overlays;
};

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

/// Reads "<name>.sprite.json" next to an image into the sprite (and the SVG scale).
void ReadSidecar(const std::filesystem::path& image, Sprite& sprite, float& svgScale) {
    std::filesystem::path side = image;
    side.replace_extension(".sprite.json");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(side, ec)) return;
    JsonError err;
    auto v = ParseJson(ReadText(side), &err);
    auto bad = [&](const std::string& what) {
        Log::EngineF(LogLevel::Error, "render", "{}: {}; the sprite keeps its defaults there", side.string(),
                     what);
    };
    if (!v || !v->IsObject()) {
        bad(v ? "expected an object" : err.message);
        return;
    }
    auto numbers = [&](const char* key, size_t n, float* out) {
        const Value* a = v->Find(key);
        if (!a) return;
        if (!a->IsArray() || a->AsArray().size() != n) {
            bad(std::string("\"") + key + "\" must be a list of " + std::to_string(n) + " numbers");
            return;
        }
        for (size_t i = 0; i < n; ++i) {
            if (!a->AsArray()[i].IsNumber()) {
                bad(std::string("\"") + key + "\" must hold numbers");
                return;
            }
        }
        for (size_t i = 0; i < n; ++i)
            out[i] = float(a->AsArray()[i].AsDouble());
    };
    float pivot[2] = {sprite.pivot.x, sprite.pivot.y};
    numbers("pivot", 2, pivot);
    sprite.pivot = {pivot[0], pivot[1]};
    float border[4] = {0, 0, 0, 0};
    numbers("border", 4, border);
    sprite.border = {border[0], border[1], border[2], border[3]};
    if (const Value* p = v->Find("pixelsPerUnit")) {
        if (p->IsNumber() && p->AsDouble() > 0)
            sprite.pixelsPerUnit = float(p->AsDouble());
        else
            bad("\"pixelsPerUnit\" must be a positive number");
    }
    if (const Value* s = v->Find("svgScale")) {
        if (s->IsNumber() && s->AsDouble() > 0)
            svgScale = float(s->AsDouble());
        else
            bad("\"svgScale\" must be a positive number");
    }
}

} // namespace

// ---------------------------------------------------------------------------------------

struct RenderSystem::Impl {
    SDL_Surface* frame = nullptr;
    SDL_Renderer* renderer = nullptr;
    int width = 0, height = 0; // of the current target
    uint64_t frameNo = 0;
    uint64_t uploads = 0;
    uint64_t presentedInFrame = UINT64_MAX; // the engine frame during which PresentImage last ran

    struct Entry {
        SDL_Texture* texture = nullptr;
        uint64_t version = 0;
        uint64_t lastUsed = 0;
        int w = 0, h = 0;
    };
    std::unordered_map<uint64_t, Entry> textures; // for rotated quads and triangles only
    Compositor compositor;
    PremulImage presented; // the last picture given to PresentImage, premultiplied
    // Kept from frame to frame for their capacity: a steady frame allocates nothing.
    Collected collected;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;

    /// Points the compositor at the surface SDL draws into (frame or snapshot target).
    void Target(SDL_Surface* s) {
        compositor.SetTarget(static_cast<uint32_t*>(s->pixels), s->w, s->h, s->pitch);
    }

    ~Impl() { Release(); }

    void Release() {
        for (auto& [k, e] : textures)
            SDL_DestroyTexture(e.texture);
        textures.clear();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (frame) SDL_FreeSurface(frame);
        renderer = nullptr;
        frame = nullptr;
    }

    SDL_Texture* TextureFor(const Texture2D& t, bool grey) {
        if (t.width() <= 0 || t.height() <= 0) return nullptr;
        uint64_t key = t.uid() * 2 + (grey ? 1 : 0);
        Entry& e = textures[key];
        e.lastUsed = frameNo;
        if (e.texture && e.version == t.version() && e.w == t.width() && e.h == t.height()) return e.texture;
        if (e.texture && (e.w != t.width() || e.h != t.height())) {
            SDL_DestroyTexture(e.texture);
            e.texture = nullptr;
        }
        if (!e.texture) {
            e.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                          t.width(), t.height());
            if (!e.texture) {
                Log::EngineF(LogLevel::Error, "render", "cannot create a {}x{} texture: {}", t.width(),
                             t.height(), SDL_GetError());
                textures.erase(key);
                return nullptr;
            }
            SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
            e.w = t.width();
            e.h = t.height();
        }
        if (grey) {
            auto px = GreyPixels(t.pixels());
            SDL_UpdateTexture(e.texture, nullptr, px.data(), t.width() * 4);
        } else {
            SDL_UpdateTexture(e.texture, nullptr, t.pixels().data(), t.width() * 4);
        }
        e.version = t.version();
        ++uploads;
        return e.texture;
    }

    void EvictUnused() {
        for (auto it = textures.begin(); it != textures.end();) {
            if (frameNo - it->second.lastUsed > kEvictAfterFrames) {
                SDL_DestroyTexture(it->second.texture);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
    }
};

/// Painter over the SDL software renderer; flips y (painter: origin bottom-left).
class SdlPainter final : public Painter {
public:
    explicit SdlPainter(RenderSystem::Impl& impl)
        : m_impl(impl) {}
    int width() const override { return m_impl.width; }
    int height() const override { return m_impl.height; }

    void DrawQuad(const Texture2D* texture, const Vector2 c[4], Rect uv, Color color, bool grey) override {
        if (color.a <= 0) return;
        if (grey) color = GreyOf(color);
        const float H = float(m_impl.height);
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
                m_impl.compositor.Fill(dst, color);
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
            if (double(dst.w) * dst.h <= 4.0 * m_impl.width * m_impl.height) {
                const PremulImage& img = m_impl.compositor.Scaled(*texture, src, dst.w, dst.h, grey, turned);
                m_impl.compositor.Blit(img, dst.x, dst.y, flipH, flipV, color);
                return;
            }
            if (upright) {
                // Far larger than the target: SDL clips before it scales, no cached copy is kept.
                SDL_Texture* t = m_impl.TextureFor(*texture, grey);
                if (!t) return;
                m_impl.compositor.FlushBatch(); // SDL draws into the same pixels
                SDL_Rect s{src.x, src.y, src.w, src.h}, d{dst.x, dst.y, dst.w, dst.h};
                int flip = (flipH ? SDL_FLIP_HORIZONTAL : 0) | (flipV ? SDL_FLIP_VERTICAL : 0);
                SDL_Color k = ToSdl(color);
                SDL_SetTextureColorMod(t, k.r, k.g, k.b);
                SDL_SetTextureAlphaMod(t, k.a);
                SDL_RenderCopyEx(m_impl.renderer, t, &s, &d, 0, nullptr, SDL_RendererFlip(flip));
                SDL_RenderFlush(m_impl.renderer);
                return;
            }
            // Turned and far larger than the target: mapped back per pixel below.
        }
        if (texture && DrawTurned(*texture, c, uv, color, grey)) return;
        SDL_Texture* t = texture ? m_impl.TextureFor(*texture, grey) : nullptr;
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

    void DrawTriangles(const Texture2D* texture, std::span<const PaintVertex> vertices,
                       std::span<const int> indices, bool grey) override {
        if (vertices.empty() || indices.size() < 3) return;
        SDL_Texture* t = texture ? m_impl.TextureFor(*texture, grey) : nullptr;
        if (texture && !t) return;
        const float H = float(m_impl.height);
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

private:
    /// A picture at any angle (a parallelogram on screen) through the compositor: the copy
    /// scaled to the lengths of its sides, mapped back per target pixel. False when the quad
    /// is no parallelogram.
    bool DrawTurned(const Texture2D& texture, const Vector2 c[4], Rect uv, Color color, bool grey) {
        const Vector2 ex{c[3].x - c[0].x, c[3].y - c[0].y}, ey{c[1].x - c[0].x, c[1].y - c[0].y};
        if (std::fabs(c[2].x - c[1].x - ex.x) > 0.25f || std::fabs(c[2].y - c[1].y - ex.y) > 0.25f)
            return false;
        float tw = float(texture.width()), th = float(texture.height());
        int sx0 = int(std::lround(uv.x * tw)), sx1 = int(std::lround((uv.x + uv.width) * tw));
        int sy0 = int(std::lround((1 - uv.y - uv.height) * th)), sy1 = int(std::lround((1 - uv.y) * th));
        PixelRect src{std::min(sx0, sx1), std::min(sy0, sy1), std::abs(sx1 - sx0), std::abs(sy1 - sy0)};
        if (src.w <= 0 || src.h <= 0) return true;
        const float lu = std::hypot(ex.x, ex.y), lv = std::hypot(ey.x, ey.y);
        if (lu < 0.5f || lv < 0.5f) return true;
        int w = std::max(1, int(std::lround(lu))), h = std::max(1, int(std::lround(lv)));
        // Far larger than the target: the picture's own pixels, magnified while sampling.
        const bool huge = double(w) * h > 4.0 * m_impl.width * m_impl.height;
        if (huge) w = src.w, h = src.h;
        // Small and neither skewed nor reversed: a cached copy turned to the nearest step, so
        // the draw is a plain blit (placed to the nearest pixel).
        const float dot = ex.x * ey.x + ex.y * ey.y, cross = ex.x * ey.y - ex.y * ey.x;
        if (!huge && w <= kMaxTurnedSide && h <= kMaxTurnedSide && sx0 < sx1 && sy0 < sy1 &&
            std::fabs(dot) < 0.01f * lu * lv) {
            const double turn = std::atan2(-double(ex.y), double(ex.x)) * Compositor::kTurnSteps / (2 * M_PI);
            const PremulImage& img =
                m_impl.compositor.Rotated(texture, src, w, h, grey, int(std::lround(turn)), cross < 0);
            const float H = float(m_impl.height);
            const float cx = c[0].x + (ex.x + ey.x) / 2, cy = H - (c[0].y + (ex.y + ey.y) / 2);
            m_impl.compositor.Blit(img, int(std::lround(cx - img.w / 2.f)),
                                   int(std::lround(cy - img.h / 2.f)), false, false, color);
            return true;
        }
        const PremulImage& img = m_impl.compositor.Scaled(texture, src, w, h, grey);
        // Picture pixel (x, y), rows from the top, lies at u = au·x + bu, v = av·y + bv.
        const float au = sx1 < sx0 ? -1.f / float(img.w) : 1.f / float(img.w), bu = sx1 < sx0 ? 1.f : 0.f;
        const float av = sy1 < sy0 ? 1.f / float(img.h) : -1.f / float(img.h), bv = sy1 < sy0 ? 0.f : 1.f;
        const float H = float(m_impl.height);
        const float m[6] = {ex.x * au,  ey.x * av,  c[0].x + ex.x * bu + ey.x * bv,
                            -ex.y * au, -ey.y * av, H - c[0].y - ex.y * bu - ey.y * bv};
        m_impl.compositor.BlitAffine(img, m, color);
        return true;
    }

    /// Draws m_vertices as triangles, three vertices each. None shares a vertex: SDL's
    /// software renderer draws two triangles sharing an edge and forming an axis-aligned
    /// rectangle as an upright copy of the texture, wrong for a turned picture.
    void Geometry(SDL_Texture* t) {
        m_impl.compositor.FlushBatch(); // SDL draws into the same pixels
        m_indices.resize(m_vertices.size());
        for (size_t i = 0; i < m_indices.size(); ++i)
            m_indices[i] = int(i);
        if (t) {
            SDL_SetTextureColorMod(t, 255, 255, 255);
            SDL_SetTextureAlphaMod(t, 255);
        }
        SDL_RenderGeometry(m_impl.renderer, t, m_vertices.data(), int(m_vertices.size()), m_indices.data(),
                           int(m_indices.size()));
        // Later direct drawing must land on top of it.
        SDL_RenderFlush(m_impl.renderer);
    }

    RenderSystem::Impl& m_impl;
    std::vector<SDL_Vertex>& m_vertices = m_impl.vertices;
    std::vector<int>& m_indices = m_impl.indices;
};

// ---------------------------------------------------------------------------------------

RenderSystem::RenderSystem(Engine& engine, RenderTargetOptions options)
    : m_engine(engine)
    , m_options(std::move(options))
    , m_impl(std::make_unique<Impl>()) {
    if (std::find(m_options.sortingLayers.begin(), m_options.sortingLayers.end(), "Default") ==
        m_options.sortingLayers.end())
        m_options.sortingLayers.insert(m_options.sortingLayers.begin(), "Default");
}

RenderSystem::~RenderSystem() {
    // The folder belongs to this engine's data directory (a test's may be gone next).
    if (m_ownsSvgCache) svgcache::SetDirectory({});
    if (g_moviePresenter != this) return;
    g_moviePresenter = nullptr;
    MoviePlayer::SetPresenter({});
}

RenderSystem& RenderSystem::Install(Engine& engine, RenderTargetOptions options) {
    auto rs = std::make_unique<RenderSystem>(engine, std::move(options));
    RenderSystem& ref = *rs;
    RegisterLoaders(engine.resources());
    // Rasterised SVGs are kept in the data directory's cache folder for the next start.
    if (!engine.config().dataDir.empty()) {
        svgcache::SetDirectory(engine.config().dataDir / "cache" / "svg");
        ref.m_ownsSvgCache = true;
    }
    engine.AddSystem(std::move(rs));
    g_moviePresenter = &ref;
    MoviePlayer::SetPresenter([&ref](const uint8_t* rgba, int w, int h, Color background,
                                     MovieScalingMode mode) {
        const ScreenState& screen = ref.m_engine.screen();
        ref.PresentImage(rgba, w, h, background,
                         MovieDestination(w, h, std::max(1, screen.width), std::max(1, screen.height), mode));
    });
    return ref;
}

void RenderSystem::RegisterLoaders(ResourceCache& resources) {
    resources.RegisterLoader(
        typeid(Sprite), {".png", ".svg"},
        [](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<Asset> {
            auto sprite = std::make_shared<Sprite>();
            float svgScale = 1;
            ReadSidecar(file, *sprite, svgScale);
            auto tex = Texture2D::LoadFile(file, error, svgScale);
            if (!tex) return nullptr;
            if (file.extension() == ".svg") sprite->pixelsPerUnit *= svgScale;
            sprite->rect = {0, 0, float(tex->width()), float(tex->height())};
            sprite->SetTexture(std::move(tex));
            return sprite;
        });
    resources.RegisterLoader(
        typeid(Texture2D), {".png", ".svg"},
        [](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<Asset> {
            return Texture2D::LoadFile(file, error);
        });
    resources.RegisterLoader(
        typeid(Font), {".ttf", ".otf", ".ttc", ".font"},
        [](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<Asset> {
            if (file.extension() != ".font") return Font::FromFile(file);
            std::string pattern = ReadText(file);
            while (!pattern.empty() && std::isspace(static_cast<unsigned char>(pattern.back())))
                pattern.pop_back();
            auto f = Font::FindSystem(pattern);
            if (!f) error = file.string() + ": no system font matches \"" + pattern + "\"";
            return f;
        });
}

int RenderSystem::SortingLayerIndex(const std::string& name) const {
    auto& l = m_options.sortingLayers;
    auto it = std::find(l.begin(), l.end(), name);
    if (it == l.end()) it = std::find(l.begin(), l.end(), "Default");
    return int(it - l.begin());
}

uint64_t RenderSystem::textureUploads() const {
    return m_impl->uploads + m_impl->compositor.prepared();
}

SDL_Surface* RenderSystem::frameSurface() const {
    return m_impl->frame;
}

void RenderSystem::EnsureTarget() {
    int w = std::max(1, m_engine.screen().width), h = std::max(1, m_engine.screen().height);
    if (m_impl->frame && m_impl->frame->w == w && m_impl->frame->h == h) return;
    // A new size needs a new surface, and textures belong to the renderer drawing into it.
    m_impl->Release();
    m_impl->frame = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!m_impl->frame) {
        Log::EngineF(LogLevel::Error, "render", "cannot create a {}x{} frame: {}", w, h, SDL_GetError());
        return;
    }
    m_impl->renderer = SDL_CreateSoftwareRenderer(m_impl->frame);
    if (!m_impl->renderer) {
        Log::EngineF(LogLevel::Error, "render", "cannot create the software renderer: {}", SDL_GetError());
        SDL_FreeSurface(m_impl->frame);
        m_impl->frame = nullptr;
    }
}

void RenderSystem::Render() {
    m_drawnThisFrame = false;
    // Drawing on demand (headless), a picture presented during this frame (the full-screen
    // movie's last frame) stays what the screen shows until the next frame, so that a
    // screenshot taken between the two sees it.
    const bool keepPicture =
        !m_options.drawEveryFrame && m_impl->presentedInFrame == m_engine.time().frameCount;
    if (!keepPicture) m_showingImage = false;
    if (m_options.drawEveryFrame) DrawFrame();
}

namespace {
void CollectTree(GameObject* go, Collected& out, size_t& seq, const RenderSystem& rs) {
    if (!go->activeInHierarchy()) return;
    for (auto& c : go->components()) {
        Component* comp = c.get();
        if (auto* r = dynamic_cast<Renderer*>(comp)) {
            if (r->isActiveAndEnabled())
                out.renderers.push_back({r, rs.SortingLayerIndex(r->sortingLayerName), r->sortingOrder,
                                         go->transform()->position().z, seq++});
        } else if (auto* cam = dynamic_cast<Camera*>(comp)) {
            if (cam->isActiveAndEnabled()) out.cameras.push_back(cam);
        } else if (auto* o = dynamic_cast<OverlayRenderer*>(comp)) {
            if (o->isActiveAndEnabled() && o->isRootOverlay()) out.overlays.push_back({o, seq++});
        }
    }
    for (Transform* child : go->transform()->children())
        CollectTree(child->gameObject(), out, seq, rs);
}

/// Stable, in place, without allocating.
template <class T, class Less> void InsertionSort(std::vector<T>& v, Less less) {
    for (size_t i = 1; i < v.size(); ++i)
        for (size_t j = i; j > 0 && less(v[j], v[j - 1]); --j)
            std::swap(v[j], v[j - 1]);
}

void SortRenderers(Collected& col) {
    std::sort(col.renderers.begin(), col.renderers.end(),
              [](const Collected::Item& a, const Collected::Item& b) {
                  if (a.layer != b.layer) return a.layer < b.layer;
                  if (a.order != b.order) return a.order < b.order;
                  if (a.z != b.z) return a.z > b.z; // farther from the camera first
                  return a.sequence < b.sequence;
              });
}
} // namespace

void RenderSystem::DrawScene() {
    Collected& col = m_impl->collected;
    col.cameras.clear();
    col.renderers.clear();
    col.overlays.clear();
    size_t seq = 0;
    for (Scene* s : m_engine.scenes().loadedScenes())
        for (Transform* root : s->roots())
            CollectTree(root->gameObject(), col, seq, *this);
    // Stable sorts of a handful of entries; std::stable_sort would take a buffer each frame.
    InsertionSort(col.cameras, [](Camera* a, Camera* b) { return a->depth < b->depth; });
    SortRenderers(col);
    InsertionSort(col.overlays,
                  [](auto& a, auto& b) { return a.first->overlayOrder() < b.first->overlayOrder(); });

    SDL_Renderer* r = m_impl->renderer;
    SdlPainter painter(*m_impl);
    // Black where no camera clears; skipped when the first camera covers the screen (a
    // full-screen pass costs about 0.4 ms at 1334 × 750).
    const Camera* first = col.cameras.empty() ? nullptr : col.cameras.front();
    bool covered = first && first->clearFlags == CameraClearFlags::SolidColor && first->rect.x <= 0 &&
                   first->rect.y <= 0 && first->rect.x + first->rect.width >= 1 &&
                   first->rect.y + first->rect.height >= 1;
    if (!covered) m_impl->compositor.Fill({0, 0, m_impl->width, m_impl->height}, Color::Black(), true);
    for (Camera* cam : col.cameras) {
        CameraView view = cam->ViewFor(m_impl->width, m_impl->height);
        SDL_Rect clip{int(cam->rect.x * float(m_impl->width)),
                      int((1 - cam->rect.y - cam->rect.height) * float(m_impl->height)),
                      int(cam->rect.width * float(m_impl->width)),
                      int(cam->rect.height * float(m_impl->height))};
        SDL_RenderSetClipRect(r, &clip);
        m_impl->compositor.SetClip({clip.x, clip.y, clip.w, clip.h});
        if (cam->clearFlags == CameraClearFlags::SolidColor)
            m_impl->compositor.Fill({clip.x, clip.y, clip.w, clip.h}, cam->backgroundColor, true);
        for (auto& item : col.renderers) {
            if (!(view.cullingMask & (1 << (item.renderer->gameObject()->layer() & 31)))) continue;
            item.renderer->DrawWorld(painter, view);
        }
    }
    SDL_RenderSetClipRect(r, nullptr);
    m_impl->compositor.SetClip({0, 0, m_impl->width, m_impl->height});
    for (auto& [overlay, unused] : col.overlays)
        overlay->DrawOverlay(painter);
}

void RenderSystem::DrawFrame() {
    EnsureTarget();
    if (!m_impl->renderer) return;
    ++m_impl->frameNo;
    m_impl->width = m_impl->frame->w;
    m_impl->height = m_impl->frame->h;
    m_impl->Target(m_impl->frame);
    m_impl->compositor.NextFrame(m_impl->frameNo);
    m_impl->compositor.BeginBatch();
    DrawScene();
    m_impl->compositor.EndBatch();
    SDL_RenderFlush(m_impl->renderer);
    if (m_impl->frameNo % 60 == 0) m_impl->EvictUnused();
    ++m_framesDrawn;
    m_drawnThisFrame = true;
    m_showingImage = false;
}

void RenderSystem::PresentImage(const uint8_t* rgba, int width, int height, Color background, Rect dest) {
    EnsureTarget();
    if (!m_impl->renderer) return;
    SDL_Surface* f = m_impl->frame;
    m_impl->width = f->w;
    m_impl->height = f->h;
    m_impl->Target(f);
    Compositor& comp = m_impl->compositor;
    comp.Fill({0, 0, f->w, f->h}, background, true);
    m_showingImage = true;
    m_impl->presentedInFrame = m_engine.time().frameCount;
    if (!rgba || width <= 0 || height <= 0) return;
    // Edges rounded as for sprites; rows counted from the top.
    const float H = float(f->h);
    PixelRect dst{int(std::lround(dest.x)), int(std::lround(H - dest.y - dest.height)), 0, 0};
    dst.w = int(std::lround(dest.x + dest.width)) - dst.x;
    dst.h = int(std::lround(H - dest.y)) - dst.y;
    if (dst.w <= 0 || dst.h <= 0) return;
    PremulImage& img = m_impl->presented;
    img.w = width;
    img.h = height;
    img.px.resize(size_t(width) * size_t(height));
    for (size_t i = 0; i < img.px.size(); ++i) {
        const uint8_t* p = rgba + i * 4;
        uint32_t a = p[3];
        if (a == 255) {
            img.px[i] = 0xff000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
        } else {
            auto pre = [a](uint32_t c) { return (c * a + 127) / 255; };
            img.px[i] = a << 24 | pre(p[0]) << 16 | pre(p[1]) << 8 | pre(p[2]);
        }
    }
    comp.Stretch(img, dst);
}

std::shared_ptr<Texture2D> RenderSystem::CaptureFrame() {
    if ((!m_options.drawEveryFrame || !m_impl->frame) && !m_showingImage) DrawFrame();
    SDL_Surface* f = m_impl->frame;
    if (!f) return nullptr;
    auto tex = std::make_shared<Texture2D>(f->w, f->h);
    auto& px = tex->mutablePixels();
    SDL_LockSurface(f);
    for (int y = 0; y < f->h; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(f->pixels) + y * f->pitch);
        for (int x = 0; x < f->w; ++x)
            px[size_t(y) * size_t(f->w) + size_t(x)] = row[x] | 0xff000000u;
    }
    SDL_UnlockSurface(f);
    tex->Apply();
    return tex;
}

bool RenderSystem::SaveScreenshot(const std::filesystem::path& png) {
    auto frame = CaptureFrame();
    if (!frame) {
        Log::EngineF(LogLevel::Error, "render", "no frame to save as {}", png.string());
        return false;
    }
    return frame->SavePng(png);
}

std::shared_ptr<Texture2D> RenderSystem::RenderCamera(const Camera& camera, int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    EnsureTarget();
    if (!m_impl->renderer) return nullptr;
    // A picture of its own with a renderer of its own; SDL textures belong to one renderer,
    // so the snapshot gets its own (dropped afterwards) while the frame's wait aside.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) {
        Log::EngineF(LogLevel::Error, "render", "cannot create a {}x{} picture: {}", width, height,
                     SDL_GetError());
        if (surface) SDL_FreeSurface(surface);
        return nullptr;
    }
    SDL_Surface* savedFrame = m_impl->frame;
    SDL_Renderer* savedRenderer = m_impl->renderer;
    auto savedTextures = std::move(m_impl->textures);
    m_impl->textures.clear();
    m_impl->frame = surface;
    m_impl->renderer = renderer;
    m_impl->width = width;
    m_impl->height = height;
    m_impl->Target(surface);
    ++m_impl->frameNo;
    m_impl->compositor.NextFrame(m_impl->frameNo);
    Color bg = camera.clearFlags == CameraClearFlags::SolidColor ? camera.backgroundColor : Color::Black();
    m_impl->compositor.Fill({0, 0, width, height}, bg, true);

    Collected col;
    size_t seq = 0;
    for (Scene* s : m_engine.scenes().loadedScenes())
        for (Transform* root : s->roots())
            CollectTree(root->gameObject(), col, seq, *this);
    SortRenderers(col);
    // The camera's viewport spans the whole picture.
    Camera& cam = const_cast<Camera&>(camera);
    Rect saved = cam.rect;
    cam.rect = {0, 0, 1, 1};
    CameraView view = cam.ViewFor(width, height);
    cam.rect = saved;
    {
        SdlPainter painter(*m_impl);
        for (auto& item : col.renderers)
            if (view.cullingMask & (1 << (item.renderer->gameObject()->layer() & 31)))
                item.renderer->DrawWorld(painter, view);
    }
    SDL_RenderFlush(renderer);

    auto tex = std::make_shared<Texture2D>(width, height);
    auto& px = tex->mutablePixels();
    for (int y = 0; y < height; ++y) {
        auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < width; ++x)
            px[size_t(y) * size_t(width) + size_t(x)] = row[x] | 0xff000000u;
    }
    tex->Apply();

    for (auto& [k, e] : m_impl->textures)
        SDL_DestroyTexture(e.texture);
    m_impl->textures = std::move(savedTextures);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    m_impl->frame = savedFrame;
    m_impl->renderer = savedRenderer;
    if (savedFrame) {
        m_impl->width = savedFrame->w;
        m_impl->height = savedFrame->h;
        m_impl->Target(savedFrame);
    }
    return tex;
}

} // namespace engine
