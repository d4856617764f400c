/*
 * Resizes and anchors a picture's rectangle against the root canvas. Awake and Start look up the
 * picture, canvas and image, and Start then runs the first fit through SetImageSize, which does
 * all the arithmetic. The fit is computed once per call, so a canvas that changes size later needs
 * another call.
 */
#include "ui/BackgroundFitter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "ui/UIManager.h"

void BackgroundFitter::Awake() {
    m_painting = dynamic_cast<engine::RectTransform*>(transform());
}

void BackgroundFitter::Start() {
    if (!m_painting.Exists()) m_painting = dynamic_cast<engine::RectTransform*>(transform());
    engine::RectTransform* painting = m_painting.Get();
    if (!painting) return;
    engine::RectTransform* canvas = UIManager::Instance()->GetRectTransform();
    if (!canvas)
        if (engine::GameObject* root = engine::GameObject::Find("UIRootCanvas"))
            canvas = dynamic_cast<engine::RectTransform*>(root->transform());
    if (!canvas) return;
    m_uiCanvasRect = canvas;
    m_image = painting->gameObject()->GetComponent<engine::Image>();
    // A null sprite keeps the picture already on the image and only fits it.
    SetImageSize(nullptr);
}

void BackgroundFitter::SetImageSize(std::shared_ptr<engine::Sprite> _sprite) {
    engine::Image* image = m_image.Get();
    engine::RectTransform* painting = m_painting.Get();
    engine::RectTransform* canvas = m_uiCanvasRect.Get();
    if (!image || !painting || !canvas) return;
    if (_sprite) image->sprite = std::move(_sprite);
    // Must come before the sizes are read: an earlier fit left its own size on the rectangle, and
    // the ratios below need the sprite's.
    image->SetNativeSize();

    const float a = painting->rect().width, b = painting->rect().height;
    const float c = canvas->rect().width, d = canvas->rect().height;
    if (a <= 0 || b <= 0) {
        // No picture size to keep (no sprite, or an empty one): ratios would divide by zero.
        engine::Log::Error("BackgroundFitter " + std::string(name()) + ": the picture has no size to fit");
        return;
    }
    const engine::Vector2 centre{0.5f, 0.5f};
    // On a 1920x1080 canvas a 2400x1000 picture (2.4 against 1.78) becomes 2592x1080, so 336 units
    // hang over on each side.
    if (c > d && a / b > c / d) {
        painting->anchorMin = painting->anchorMax = painting->pivot = centre;
        painting->sizeDelta = {a * d / b, d};
    } else if (c > d) {
        // A 1000x1000 picture on the same canvas becomes 1920x1920 and its lower 840 units fall
        // below the edge.
        const engine::Vector2 topCentre{0.5f, 1.f};
        painting->anchorMin = painting->anchorMax = painting->pivot = topCentre;
        painting->anchoredPosition = {0, 0};
        painting->sizeDelta = {c, b * c / a};
    } else {
        // Here the height simply follows the width: on a 1080x1920 canvas, 1000x1500 becomes
        // 1080x1620.
        painting->anchorMin = painting->anchorMax = painting->pivot = centre;
        painting->sizeDelta = {c, b * c / a};
    }
}

void BackgroundFitter::Reflect(engine::TypeBuilder<BackgroundFitter>& t) {
    Behaviour::Reflect(t);
    t.State("m_uiCanvasRect", &BackgroundFitter::m_uiCanvasRect);
    t.State("m_painting", &BackgroundFitter::m_painting);
    t.State("m_image", &BackgroundFitter::m_image);
    t.Op("SetImageSize", &BackgroundFitter::SetImageSize);
}
