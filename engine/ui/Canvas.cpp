#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GridLayoutGroup.h"

namespace engine {

namespace {
void LayoutTree(GameObject* go) {
    if (!go->activeInHierarchy()) return;
    // Parents first, so that a grid inside a grid cell sees its final cell size.
    for (auto* g : go->GetComponents<GridLayoutGroup>())
        if (g->isActiveAndEnabled()) g->SetLayout();
    for (Transform* c : go->transform()->children())
        LayoutTree(c->gameObject());
}

void DrawTree(GameObject* go, Painter& painter) {
    if (!go->activeInHierarchy()) return;
    for (auto& c : go->components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->isActiveAndEnabled()) g->DrawGraphic(painter);
    for (Transform* c : go->transform()->children())
        DrawTree(c->gameObject(), painter);
}
} // namespace

RectTransform* Canvas::rectTransform() const {
    Transform* t = transform();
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
    for (Transform* p = transform()->parent(); p; p = p->parent())
        for (auto* c : p->gameObject()->GetComponents<Canvas>())
            if (c->enabled()) root = c;
    return root;
}

float Canvas::scaleFactor() const {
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
            rt->sizeDelta = {float(screen.width) / s, float(screen.height) / s};
            rt->SetLocalRotation(0);
            // World units under the canvas are screen pixels, whatever holds the canvas.
            Vector3 ps = rt->parent() ? rt->parent()->lossyScale() : Vector3::One();
            auto safe = [](float a, float b) { return std::fabs(b) < 1e-12f ? a : a / b; };
            rt->SetLocalScale({safe(s, ps.x), safe(s, ps.y), 1});
            rt->SetPosition({float(screen.width) / 2, float(screen.height) / 2, rt->position().z});
        }
    }
    LayoutTree(gameObject());
}

void Canvas::ForceUpdateCanvases() {
    if (!Engine::HasCurrent()) return;
    for (Canvas* c : Engine::Current().FindObjectsOfType<Canvas>())
        if (c->isActiveAndEnabled() && c->isRootCanvas()) c->UpdateLayout();
}

void Canvas::Awake() {
    UpdateLayout();
}

void Canvas::DrawOverlay(Painter& painter) {
    UpdateLayout();
    DrawTree(gameObject(), painter);
}

} // namespace engine
