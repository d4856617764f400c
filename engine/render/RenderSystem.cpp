/*
 * Draws the engine's picture in software into one ARGB surface. A frame goes from EnsureTarget,
 * which matches the surface to the screen size, through Collect, which picks and sorts listed
 * components, to one CameraPass per camera and then the overlays. PresentImage puts a single
 * picture on the same surface instead, and RenderCamera draws one camera into a surface of its
 * own. All of them share the compositor in Impl, so Target must point it at the right surface
 * before anything is drawn. The asset loaders for sprites, textures and fonts are registered here
 * too.
 */
#include "engine/render/RenderSystem.h"

#include <SDL.h>

#include <algorithm>
#include <array>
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
#include "engine/render/RenderLists.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlPainter.h"
#include "engine/render/Sprite.h"
#include "engine/render/SvgCache.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

/// Where a component stands in scene order (the order of a walk over the loaded scenes,
/// roots, children, an object's components before its children's): a path of indices
/// compared lexicographically.
struct SceneOrder {
    static constexpr int kMaxDepth = 32;
    std::array<int, kMaxDepth> path;
    int depth = 0;
    // Only the first depth entries count; the rest of the array is left unset.
    bool operator<(const SceneOrder& o) const {
        return std::lexicographical_compare(path.begin(), path.begin() + depth, o.path.begin(),
                                            o.path.begin() + o.depth);
    }
};

struct Collected {
    struct Item {
        Renderer* renderer;
        int layer;
        int order;
        float z;
        // An index stays valid while keys grows, where a pointer into the vector would not, and it
        // keeps the items small to swap while sorting.
        uint32_t key; // into keys
    };
    std::vector<std::pair<Camera*, uint32_t>> cameras;
    std::vector<Item> renderers;
    std::vector<std::pair<OverlayRenderer*, uint32_t>> overlays;
    std::vector<SceneOrder> keys;
    std::vector<Scene*> scenes; // loaded, in scene order
};

// A file that cannot be opened yields an empty string and no error of its own.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

/// Reads "<name>.sprite.json" next to an image into the sprite (and the SVG scale).
void ReadSidecar(const std::filesystem::path& image, Sprite& sprite, float& svgScale) {
    std::filesystem::path side = image;
    // "icons/a.png" and "icons/a.svg" both lead to "icons/a.sprite.json".
    side.replace_extension(".sprite.json");
    std::error_code ec;
    // Having no sidecar is normal and is not logged.
    if (!std::filesystem::is_regular_file(side, ec)) return;
    JsonError err;
    auto v = ParseJson(ReadText(side), &err);
    // Only reports: reading goes on with the next key, so one bad entry does not cost the others.
    auto bad = [&](const std::string& what) {
        Log::EngineF(LogLevel::Error, "render", "{}: {}; the sprite keeps its defaults there", side.string(),
                     what);
    };
    if (!v || !v->IsObject()) {
        bad(v ? "expected an object" : err.message);
        return;
    }
    // Checks the whole list before writing to out, so a malformed or missing list leaves all of
    // out as it was.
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
    // Starts from zeros, not from the sprite's own border, so a missing or malformed list sets a
    // zero border.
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

struct RenderSystem::Impl {
    SDL_Surface* frame = nullptr;
    SDL_Renderer* renderer = nullptr;
    // Counts the pictures drawn, snapshots included, and so runs apart from the engine's own frame
    // count.
    uint64_t frameNo = 0;
    uint64_t presentedInFrame = UINT64_MAX; // the engine frame during which PresentImage last ran
    Compositor compositor;
    // Declared after the compositor because it is built from it.
    SdlPainter painter{compositor};
    PremulImage presented; // the last picture given to PresentImage, premultiplied
    // Kept from frame to frame for its capacity: a steady frame allocates nothing.
    Collected collected;

    ~Impl() { Release(); }

    // Works from the user to the used: textures, then the renderer, then the surface it draws
    // into. The pointers are nulled so that a second call, such as the one from the destructor,
    // does nothing.
    void Release() {
        painter.ReleaseTextures(); // before their renderer goes
        if (renderer) SDL_DestroyRenderer(renderer);
        if (frame) SDL_FreeSurface(frame);
        renderer = nullptr;
        frame = nullptr;
    }

    /// Points the compositor and `p` at the surface `r` draws into (frame or snapshot).
    void Target(SdlPainter& p, SDL_Surface* s, SDL_Renderer* r) {
        // Compositor and painter write to the same pixels and must be switched together. After
        // EnsureTarget has made a new surface, the old target is gone and this has to run before
        // any drawing.
        compositor.SetTarget(static_cast<uint32_t*>(s->pixels), s->w, s->h, s->pitch);
        p.SetTarget(r, s->w, s->h);
    }
};

// ---------------------------------------------------------------------------------------
// ---------------------------------------------------------------------------------------

RenderSystem::RenderSystem(Engine& engine, RenderTargetOptions options)
    : m_engine(engine)
    , m_options(std::move(options))
    , m_impl(std::make_unique<Impl>()) {
    // SortingLayerIndex falls back to "Default", so the list must contain it. Put in front, it is
    // drawn behind the named layers: {"Back", "Top"} becomes {"Default", "Back", "Top"}.
    if (std::find(m_options.sortingLayers.begin(), m_options.sortingLayers.end(), "Default") ==
        m_options.sortingLayers.end())
        m_options.sortingLayers.insert(m_options.sortingLayers.begin(), "Default");
}

RenderSystem::~RenderSystem() {
    // The folder belongs to this engine's data directory (a test's may be gone next).
    if (m_ownsSvgCache) svgcache::SetDirectory({});
}

RenderSystem& RenderSystem::Install(Engine& engine, RenderTargetOptions options) {
    auto rs = std::make_unique<RenderSystem>(engine, std::move(options));
    // Taken before the pointer is moved into the engine; the object itself stays where it is on
    // the heap.
    RenderSystem& ref = *rs;
    RegisterLoaders(engine.resources());
    // Rasterised SVGs are kept in the data directory's cache folder for the next start.
    if (!engine.config().dataDir.empty()) {
        svgcache::SetDirectory(engine.config().dataDir / "cache" / "svg");
        ref.m_ownsSvgCache = true;
    }
    engine.AddSystem(std::move(rs));
    ref.BecomeCurrent();
    return ref;
}

void RenderSystem::RegisterLoaders(ResourceCache& resources) {
    resources.RegisterLoader(
        typeid(Sprite), {".png", ".svg"},
        [](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<Asset> {
            auto sprite = std::make_shared<Sprite>();
            float svgScale = 1;
            // The sidecar is read before the image because its svgScale is an input to loading the
            // texture.
            ReadSidecar(file, *sprite, svgScale);
            auto tex = Texture2D::LoadFile(file, error, svgScale);
            if (!tex) return nullptr;
            // Offsets the larger raster: with svgScale 2, 100 pixels per unit become 200, so twice
            // the pixels span the same world size.
            if (file.extension() == ".svg") sprite->pixelsPerUnit *= svgScale;
            // The size has to be read before the texture is moved into the sprite.
            sprite->rect = {0, 0, float(tex->width()), float(tex->height())};
            sprite->SetTexture(std::move(tex));
            return sprite;
        });
    // The same extensions as for sprites, told apart by the requested type; no sidecar is read, so
    // svgScale keeps LoadFile's default.
    resources.RegisterLoader(
        typeid(Texture2D), {".png", ".svg"},
        [](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<Asset> {
            return Texture2D::LoadFile(file, error);
        });
    resources.RegisterLoader(
        typeid(Font), {".ttf", ".otf", ".ttc", ".font"},
        [](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<Asset> {
            // Real font files are not opened here, so a damaged one first shows up as a failure in
            // FontCache::Get.
            if (file.extension() != ".font") return Font::FromFile(file);
            std::string pattern = ReadText(file);
            // Drops the newline an editor leaves at the end. The cast is needed because isspace is
            // undefined for negative char values.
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
    // An unknown layer name counts as "Default", which the constructor guarantees, so the iterator
    // never stays at the end.
    if (it == l.end()) it = std::find(l.begin(), l.end(), "Default");
    return int(it - l.begin());
}

uint64_t RenderSystem::textureUploads() const {
    return m_impl->painter.uploads() + m_impl->compositor.prepared();
}

SDL_Surface* RenderSystem::frameSurface() const {
    return m_impl->frame;
}

void RenderSystem::EnsureTarget() {
    // A screen size of zero or less is drawn as 1, since a surface needs at least one pixel each
    // way.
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
        // A frame without a renderer would pass the size check above and never be retried. With
        // both null, callers see the failure by testing the renderer, and the next call tries
        // again.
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
/// `c`'s place in scene order among `scenes`; false when it is in none of them.
bool SceneOrderOf(const Component& c, const std::vector<Scene*>& scenes, SceneOrder& out) {
    // Builds the path from the component up to its scene, then reverses it. A component of another
    // engine's scenes is turned away here, which matters because the lists are shared by the
    // process.
    const GameObject* go = c.gameObject();
    const auto& comps = go->components();
    const auto own = std::find(comps.begin(), comps.end(), &c);
    // Below every child index: an object's components come before its children.
    int rev[SceneOrder::kMaxDepth];
    int n = 0;
    // The component at index 2 gets 2 - 2^30, below any child index. On root 3 of scene 0 its path
    // is {0, 3, 2 - 2^30}, which sorts before {0, 3, 0, ...} of the first child.
    rev[n++] = int(own - comps.begin()) - (1 << 30);
    const Transform* t = go->transform();
    for (; t->parent(); t = t->parent()) {
        // Leaves room for the root and scene entries added after the loop. With 32 entries in all,
        // a component has a place only if its object has at most 29 ancestors.
        if (n == SceneOrder::kMaxDepth - 2) return false;
        const auto& sib = t->parent()->children();
        rev[n++] = int(std::find(sib.begin(), sib.end(), t) - sib.begin());
    }
    const Scene* scene = t->gameObject()->scene();
    const auto si = std::find(scenes.begin(), scenes.end(), scene);
    if (si == scenes.end()) return false;
    const auto& roots = (*si)->roots();
    const auto ri = std::find(roots.begin(), roots.end(), t);
    if (ri == roots.end()) return false;
    rev[n++] = int(ri - roots.begin());
    rev[n++] = int(si - scenes.begin());
    // Reversed so that the scene is compared first, then the root, and the component last.
    out.depth = n;
    for (int i = 0; i < n; ++i)
        out.path[size_t(i)] = rev[n - 1 - i];
    return true;
}

/// One camera's part of a picture: its viewport cleared as asked (`clear`: nullptr keeps
/// what is there), then every renderer on a layer it sees, in drawing order.
void CameraPass(const CameraView& view, PixelRect viewport, const Color* clear, const Collected& col,
                SdlPainter& painter, Compositor& compositor, SDL_Renderer* renderer) {
    // SDL and the compositor each keep a clip of their own, so both are set here and both are
    // reset at the end.
    SDL_Rect clip{viewport.x, viewport.y, viewport.w, viewport.h};
    SDL_RenderSetClipRect(renderer, &clip);
    compositor.SetClip(viewport);
    if (clear) compositor.Fill(viewport, *clear, true);
    // The items are already sorted, and skipping some keeps their order. Layer 5 is tested against
    // mask bit 1 << 5; the & 31 keeps the shift within the width of an int.
    for (const Collected::Item& item : col.renderers)
        if (view.cullingMask & (1 << (item.renderer->gameObject()->layer() & 31)))
            item.renderer->DrawWorld(painter, view);
    // Back to the whole target, or the next thing drawn, such as an overlay, would be cut to this
    // camera's viewport.
    SDL_RenderSetClipRect(renderer, nullptr);
    compositor.SetClip({0, 0, painter.width(), painter.height()});
}

/// The picture as a texture, every pixel opaque (rows top to bottom, as drawn).
std::shared_ptr<Texture2D> OpaqueCopy(SDL_Surface* s) {
    auto tex = std::make_shared<Texture2D>(s->w, s->h);
    auto& px = tex->mutablePixels();
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        // The pitch is in bytes and may exceed 4 * w, so each source row is found through it,
        // while the texture's rows follow one another without gaps.
        auto* row = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        uint32_t* out = px.data() + size_t(y) * size_t(s->w);
        for (int x = 0; x < s->w; ++x)
            out[x] = row[x] | 0xff000000u;
    }
    SDL_UnlockSurface(s);
    // Must follow the pixel writes, which go straight into the texture's array.
    tex->Apply();
    return tex;
}
} // namespace

void RenderSystem::Collect() {
    Collected& col = m_impl->collected;
    // clear() keeps the capacity, which is what lets a steady frame go without allocating.
    col.cameras.clear();
    col.renderers.clear();
    col.overlays.clear();
    col.keys.clear();
    m_engine.scenes().LoadedScenes(col.scenes);
    const std::vector<Scene*>& scenes = col.scenes;
    // Listed components of this engine's loaded scenes, each with its place in scene order.
    auto keyOf = [&](const Behaviour& c, uint32_t& key) {
        if (!c.isActiveAndEnabled()) return false;
        SceneOrder order;
        if (!SceneOrderOf(c, scenes, order)) return false;
        key = uint32_t(col.keys.size());
        col.keys.push_back(order);
        return true;
    };
    uint32_t key = 0;
    for (Camera* cam : renderlists::Cameras())
        if (keyOf(*cam, key)) col.cameras.push_back({cam, key});
    for (Renderer* r : renderlists::Renderers())
        if (keyOf(*r, key))
            col.renderers.push_back({r, SortingLayerIndex(r->sortingLayerName), r->sortingOrder,
                                     r->transform()->position().z, key});
    for (OverlayRenderer* o : renderlists::Overlays())
        if (o->isRootOverlay() && keyOf(*o, key)) col.overlays.push_back({o, key});
    const auto& keys = col.keys;
    // Lower depth is drawn first, so a camera of higher depth paints over it. The last comparison
    // settles ties by scene order, which std::sort would otherwise leave arbitrary; the lists
    // themselves are in the order of enabling.
    std::sort(col.cameras.begin(), col.cameras.end(), [&](const auto& a, const auto& b) {
        if (a.first->depth != b.first->depth) return a.first->depth < b.first->depth;
        return keys[a.second] < keys[b.second];
    });
    // The keys in falling weight: sorting layer, order in the layer, z, scene order. With equal
    // layer and order, an item at z 5 is drawn before one at z 2, which then covers it.
    std::sort(col.renderers.begin(), col.renderers.end(),
              [&](const Collected::Item& a, const Collected::Item& b) {
                  if (a.layer != b.layer) return a.layer < b.layer;
                  if (a.order != b.order) return a.order < b.order;
                  if (a.z != b.z) return a.z > b.z; // farther from the camera first
                  return keys[a.key] < keys[b.key];
              });
    std::sort(col.overlays.begin(), col.overlays.end(), [&](const auto& a, const auto& b) {
        const int oa = a.first->overlayOrder(), ob = b.first->overlayOrder();
        if (oa != ob) return oa < ob;
        return keys[a.second] < keys[b.second];
    });
}

void RenderSystem::DrawScene() {
    // The painter's target must be set by now, since the width and height below are taken from it.
    Collect();
    const Collected& col = m_impl->collected;
    SdlPainter& painter = m_impl->painter;
    const int W = painter.width(), H = painter.height();
    // Black where no camera clears; skipped when the first camera covers the screen (a
    // full-screen pass costs about 0.4 ms at 1334 × 750).
    const Camera* first = col.cameras.empty() ? nullptr : col.cameras.front().first;
    // True for a clearing camera with rect {0, 0, 1, 1}; one starting at x 0.1 leaves a strip
    // uncovered, so the black fill is needed.
    bool covered = first && first->clearFlags == CameraClearFlags::SolidColor && first->rect.x <= 0 &&
                   first->rect.y <= 0 && first->rect.x + first->rect.width >= 1 &&
                   first->rect.y + first->rect.height >= 1;
    if (!covered) m_impl->compositor.Fill({0, 0, W, H}, Color::Black(), true);
    for (auto [cam, unused] : col.cameras) {
        // The camera's rect counts y from the bottom, the viewport from the top. On a
        // 750-pixel-high target, y 0 with height 0.5 gives a top of 375 and a height of 375, the
        // lower half.
        PixelRect viewport{int(cam->rect.x * float(W)), int((1 - cam->rect.y - cam->rect.height) * float(H)),
                           int(cam->rect.width * float(W)), int(cam->rect.height * float(H))};
        // A camera that does not clear draws over what earlier cameras left, which is how pictures
        // are layered.
        const bool clears = cam->clearFlags == CameraClearFlags::SolidColor;
        CameraPass(cam->ViewFor(W, H), viewport, clears ? &cam->backgroundColor : nullptr, col, painter,
                   m_impl->compositor, m_impl->renderer);
    }
    for (auto& [overlay, unused] : col.overlays)
        overlay->DrawOverlay(painter);
}

void RenderSystem::DrawFrame() {
    EnsureTarget();
    if (!m_impl->renderer) return;
    // Advanced once the target is known to exist, so a failed attempt does not count as a frame.
    ++m_impl->frameNo;
    m_impl->Target(m_impl->painter, m_impl->frame, m_impl->renderer);
    m_impl->painter.NextFrame();
    m_impl->compositor.NextFrame(m_impl->frameNo);
    // Everything drawn for the frame must fall between BeginFrame and EndFrame, whose result
    // decides whether the picture counts as changed.
    m_impl->compositor.BeginFrame();
    DrawScene();
    if (m_impl->compositor.EndFrame()) {
        ++m_frameChanges;
        const PixelRect rows = m_impl->compositor.changedRows();
        // Stored as first row and one past the last: y 100 with height 50 becomes {100, 150}. An
        // unchanged frame leaves the previous range in place, so read it together with
        // m_frameChanges.
        m_changedRows = {rows.y, rows.y + rows.h};
    }
    // SDL may queue drawing commands; flushing carries out what is pending before the surface is
    // read.
    SDL_RenderFlush(m_impl->renderer);
    ++m_framesDrawn;
    m_drawnThisFrame = true;
    // The scene has now replaced any presented picture.
    m_showingImage = false;
}

int RenderSystem::screenWidth() const {
    return std::max(1, m_engine.screen().width);
}

int RenderSystem::screenHeight() const {
    return std::max(1, m_engine.screen().height);
}

void RenderSystem::PresentImage(const uint8_t* rgba, int width, int height, Color background, Rect dest) {
    EnsureTarget();
    if (!m_impl->renderer) return;
    SDL_Surface* f = m_impl->frame;
    m_impl->Target(m_impl->painter, f, m_impl->renderer);
    Compositor& comp = m_impl->compositor;
    // The background is filled and the change recorded before the picture is looked at, so a null
    // or empty picture still gives a plain screen that counts as presented.
    comp.Fill({0, 0, f->w, f->h}, background, true);
    // This path does not go through BeginFrame and EndFrame, so the change is counted by hand and
    // all rows are marked.
    ++m_frameChanges;
    m_changedRows = {0, f->h};
    m_showingImage = true;
    m_impl->presentedInFrame = m_engine.time().frameCount;
    if (!rgba || width <= 0 || height <= 0) return;
    // Edges rounded as for sprites; rows counted from the top.
    const float H = float(f->h);
    // Turns bottom-up into top-down: with H 750, y 50 and height 600, the top is 750 - 50 - 600 =
    // 100 and the bottom 750 - 50 = 700.
    PixelRect dst{int(std::lround(dest.x)), int(std::lround(H - dest.y - dest.height)), 0, 0};
    // The size comes from the rounded edges, not from rounding the width, so adjoining rectangles
    // meet. With x 10.4 and width 20.3, the edges are 10 and 31 and the width is 21.
    dst.w = int(std::lround(dest.x + dest.width)) - dst.x;
    dst.h = int(std::lround(H - dest.y)) - dst.y;
    if (dst.w <= 0 || dst.h <= 0) return;
    PremulImage& img = m_impl->presented;
    img.w = width;
    img.h = height;
    img.px.resize(size_t(width) * size_t(height));
    // Input bytes are R, G, B, A; the result is one premultiplied ARGB word per pixel, so rgba
    // must hold width * height * 4 bytes without row padding.
    for (size_t i = 0; i < img.px.size(); ++i) {
        const uint8_t* p = rgba + i * 4;
        uint32_t a = p[3];
        if (a == 255) {
            img.px[i] = 0xff000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
        } else {
            // Adding 127 makes the division round to nearest: c 200 at alpha 128 gives (25600 +
            // 127) / 255 = 100. At alpha 255 the formula returns c itself, hence the shortcut
            // above.
            auto pre = [a](uint32_t c) { return (c * a + 127) / 255; };
            img.px[i] = a << 24 | pre(p[0]) << 16 | pre(p[1]) << 8 | pre(p[2]);
        }
    }
    comp.Stretch(img, dst);
}

std::shared_ptr<Texture2D> RenderSystem::CaptureFrame() {
    // Draws only if the surface may be out of date: on demand, or before the first frame. A
    // presented picture is copied as it stands, since drawing the scene would overwrite it.
    if ((!m_options.drawEveryFrame || !m_impl->frame) && !m_showingImage) DrawFrame();
    return m_impl->frame ? OpaqueCopy(m_impl->frame) : nullptr;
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
    // A picture of its own with a renderer of its own: SDL textures belong to one renderer, so
    // the snapshot gets a painter of its own too, dropped with them afterwards.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) {
        Log::EngineF(LogLevel::Error, "render", "cannot create a {}x{} picture: {}", width, height,
                     SDL_GetError());
        if (surface) SDL_FreeSurface(surface);
        return nullptr;
    }
    std::shared_ptr<Texture2D> tex;
    {
        // The inner scope ends this painter's life before its renderer is destroyed below.
        SdlPainter painter(m_impl->compositor);
        m_impl->Target(painter, surface, renderer);
        ++m_impl->frameNo;
        m_impl->compositor.NextFrame(m_impl->frameNo);
        // Refills the same lists DrawScene walks, so this method must not be called from within a
        // DrawWorld or DrawOverlay.
        Collect();
        // The camera's viewport spans the whole picture.
        Camera& cam = const_cast<Camera&>(camera);
        // The rect is changed only while the view is computed and is put back before anything is
        // drawn, so the camera looks untouched to the renderers.
        Rect saved = cam.rect;
        cam.rect = {0, 0, 1, 1};
        CameraView view = cam.ViewFor(width, height);
        cam.rect = saved;
        // A new surface holds no earlier picture to keep, so a camera that does not clear gets
        // black here. Overlays are not part of the snapshot.
        const Color clear =
            camera.clearFlags == CameraClearFlags::SolidColor ? camera.backgroundColor : Color::Black();
        CameraPass(view, {0, 0, width, height}, &clear, m_impl->collected, painter, m_impl->compositor,
                   renderer);
        SDL_RenderFlush(renderer);
        tex = OpaqueCopy(surface);
        // SDL textures must go while the renderer that made them still exists.
        painter.ReleaseTextures();
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    // The compositor is shared with the screen's frame and would otherwise keep pointing at the
    // surface just freed.
    if (m_impl->frame) m_impl->Target(m_impl->painter, m_impl->frame, m_impl->renderer);
    return tex;
}

} // namespace engine
