/*
 * Keeps one list of enabled canvases, fits root canvases to the screen, and lays out and draws the
 * objects below them. DrawOverlay runs UpdateLayout before DrawTree, so what is drawn has the
 * sizes of the current screen. The enable, disable, destroy and destructor hooks keep the list in
 * step with the objects, and ActiveRootCanvases filters it and sorts it by scene order.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GridLayoutGroup.h"

namespace engine {

namespace {
// Enabled canvases on active objects, so that a frame need not scan every object.
std::vector<Canvas*>& Registry() {
    // The pointers do not own their canvases, so each canvas has to take itself out before it
    // dies.
    static std::vector<Canvas*> canvases;
    return canvases;
}

void Unregister(Canvas* c) {
    std::erase(Registry(), c);
}

// Position in scene order: scene, then root, then child indices down to the object.
std::vector<int> SceneOrderKey(const Canvas* c, const std::vector<Scene*>& scenes) {
    std::vector<int> key;
    const Transform* t = c->transform();
    for (; t->parent(); t = t->parent()) {
        const auto& sib = t->parent()->children();
        key.push_back(int(std::find(sib.begin(), sib.end(), t) - sib.begin()));
    }
    Scene* s = t->gameObject()->scene();
    auto si = std::find(scenes.begin(), scenes.end(), s);
    // An empty key marks a canvas outside the loaded scenes or their roots; ActiveRootCanvases
    // leaves it out.
    if (si == scenes.end()) return {};
    const auto& roots = s->roots();
    auto ri = std::find(roots.begin(), roots.end(), t);
    if (ri == roots.end()) return {};
    key.push_back(int(ri - roots.begin()));
    key.push_back(int(si - scenes.begin()));
    // Collected from the object upwards, then turned round: child 1 of root 2 in scene 0 is pushed
    // as 1, 2, 0 and becomes {0, 2, 1}, which compares scene first.
    std::reverse(key.begin(), key.end());
    return key;
}

void LayoutTree(GameObject* go) {
    if (!go->activeInHierarchy()) return;
    // Parents first, so that a grid inside a grid cell sees its final cell size.
    for (auto* g : go->GetComponents<GridLayoutGroup>())
        if (g->isActiveAndEnabled()) g->SetLayout();
    for (Transform* c : go->transform()->children())
        LayoutTree(c->gameObject());
}

// An object's graphics are drawn before those of its children, and siblings in child order. An
// inactive object cuts off its whole branch.
void DrawTree(GameObject* go, Painter& painter) {
    if (!go->activeInHierarchy()) return;
    for (Component* c : go->components())
        if (auto* g = dynamic_cast<Graphic*>(c); g && g->isActiveAndEnabled()) g->DrawGraphic(painter);
    for (Transform* c : go->transform()->children())
        DrawTree(c->gameObject(), painter);
}
} // namespace

RectTransform* Canvas::rectTransform() const {
    Transform* t = transform();
    // The IsRect test is what makes the static_cast valid; a plain Transform gives nullptr.
    return t && t->IsRect() ? static_cast<RectTransform*>(t) : nullptr;
}

bool Canvas::isRootCanvas() const {
    for (Transform* p = transform()->parent(); p; p = p->parent())
        for (auto* c : p->gameObject()->GetComponents<Canvas>())
            if (c->enabled()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    // Does not stop at the first match, so the outermost enabled canvas wins; with none above, the
    // canvas is its own root.
    for (Transform* p = transform()->parent(); p; p = p->parent())
        for (auto* c : p->gameObject()->GetComponents<Canvas>())
            if (c->enabled()) root = c;
    return root;
}

float Canvas::scaleFactor() const {
    // A nested canvas takes its factor from the root's scaler, not from one on its own object.
    const Canvas* root = const_cast<Canvas*>(this)->rootCanvas();
    auto* scaler = root->gameObject()->GetComponent<CanvasScaler>();
    if (!scaler || !scaler->enabled() || !Engine::HasCurrent()) return 1;
    auto& s = Engine::Current().screen();
    return scaler->ScaleFor(s.width, s.height);
}

void Canvas::UpdateLayout() {
    if (isRootCanvas()) {
        RectTransform* rt = rectTransform();
        if (!rt) {
            // Layout runs on every draw, so the flag limits the error to one per canvas.
            if (!m_warned)
                Log::EngineF(LogLevel::Error, "ui",
                             "canvas {} needs a RectTransform; its elements are not placed",
                             gameObject()->Path());
            m_warned = true;
        } else if (Engine::HasCurrent()) {
            auto& screen = Engine::Current().screen();
            float s = scaleFactor();
            rt->pivot = {0.5f, 0.5f};
            rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
            // At 1920 x 1080 with a factor of 2 the canvas measures 960 x 540 units, and the local
            // scale below brings it back to full screen size.
            rt->sizeDelta = {float(screen.width) / s, float(screen.height) / s};
            rt->SetLocalRotation(0);
            // World units under the canvas are screen pixels, whatever holds the canvas.
            Vector3 ps = rt->parent() ? rt->parent()->lossyScale() : Vector3::One();
            // Dividing cancels the parent's scale: a factor of 2 under a parent scaled by 4 gives
            // a local 0.5. A parent scale of almost 0 leaves the factor undivided instead of
            // yielding infinity.
            auto safe = [](float a, float b) { return std::fabs(b) < 1e-12f ? a : a / b; };
            rt->SetLocalScale({safe(s, ps.x), safe(s, ps.y), 1});
            rt->SetPosition({float(screen.width) / 2, float(screen.height) / 2, rt->position().z});
        }
    }
    // Runs after the root's rectangle is set, so grids measure against its new size. A nested
    // canvas comes straight here and lays out only its own branch.
    LayoutTree(gameObject());
}

std::vector<Canvas*> Canvas::ActiveRootCanvases() {
    if (!Engine::HasCurrent()) return {};
    const std::vector<Scene*> scenes = Engine::Current().scenes().loadedScenes();
    std::vector<std::pair<std::vector<int>, Canvas*>> keyed;
    for (Canvas* c : Registry()) {
        if (!c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
        auto key = SceneOrderKey(c, scenes);
        if (!key.empty()) keyed.emplace_back(std::move(key), c);
    }
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Canvas*> out;
    out.reserve(keyed.size());
    for (auto& k : keyed)
        out.push_back(k.second);
    return out;
}

// The list is taken once, so a canvas enabled by a layout during this call waits for a later one,
// while one that gets disabled is skipped.
void Canvas::ForceUpdateCanvases() {
    // A layout may enable or disable canvases, so walk a copy.
    for (Canvas* c : ActiveRootCanvases())
        if (c->isActiveAndEnabled()) c->UpdateLayout();
}

void Canvas::Awake() {
    // Gives the canvas its size before the first draw, for code that reads it earlier.
    UpdateLayout();
}

void Canvas::OnEnable() {
    OverlayRenderer::OnEnable();
    // The search prevents a second entry, which would make ActiveRootCanvases return the canvas
    // twice.
    if (std::find(Registry().begin(), Registry().end(), this) == Registry().end()) Registry().push_back(this);
}

void Canvas::OnDisable() {
    OverlayRenderer::OnDisable();
    Unregister(this);
}

void Canvas::OnDestroy() {
    OverlayRenderer::OnDestroy();
    Unregister(this);
}

// Objects that go without OnDisable (an engine shutting down) must not stay listed.
Canvas::~Canvas() {
    Unregister(this);
}

void Canvas::DrawOverlay(Painter& painter) {
    UpdateLayout();
    DrawTree(gameObject(), painter);
}

} // namespace engine
