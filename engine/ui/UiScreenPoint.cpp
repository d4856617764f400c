/*
 * Finds an object's screen point by trying the interface layout first and the main camera second.
 */
#include "engine/ui/UiScreenPoint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace engine {

std::optional<Vector2> UiScreenPoint(const GameObject& go) {
    Transform* t = go.transform();
    if (t->IsRect()) {
        if (Canvas* c = go.GetComponentInParent<Canvas>()) {
            // Grids and the canvas size may have changed since the last frame.
            c->rootCanvas()->UpdateLayout();
            // Valid because IsRect was checked above; the layout update must precede reading the
            // rectangle.
            auto* rt = static_cast<RectTransform*>(t);
            Rect r = rt->rect();
            return rt->TransformPoint({r.x + r.width / 2, r.y + r.height / 2, 0}).xy();
        }
    }
    // A rectangle outside any canvas also ends up here.
    if (Camera* cam = Camera::main()) return cam->WorldToScreenPoint(t->position()).xy();
    return std::nullopt;
}

} // namespace engine
