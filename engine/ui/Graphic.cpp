/*
 * Connects a graphic to its RectTransform and canvas, and answers where it lies on screen and
 * whether a point hits it. Without a RectTransform there are no corners, the rectangle is empty
 * and nothing is hit.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace engine {

void Graphic::SetMaterialGrey(bool grey) {
    material = grey ? Material::Create(Material::kGreyShader) : nullptr;
}

RectTransform* Graphic::rectTransform() const {
    Transform* t = transform();
    return t && t->IsRect() ? static_cast<RectTransform*>(t) : nullptr;
}

Canvas* Graphic::canvas() const {
    return gameObject() ? gameObject()->GetComponentInParent<Canvas>() : nullptr;
}

float Graphic::canvasScale() const {
    Canvas* c = canvas();
    return c ? c->scaleFactor() : 1.f;
}

bool Graphic::ScreenCorners(Vector2 out[4]) const {
    RectTransform* rt = rectTransform();
    if (!rt) return false;
    Vector3 w[4];
    rt->GetWorldCorners(w);
    // Below a root canvas world units are screen pixels, so dropping z is the whole conversion.
    for (int i = 0; i < 4; ++i)
        out[i] = w[i].xy();
    return true;
}

Rect Graphic::ScreenRect() const {
    Vector2 c[4];
    if (!ScreenCorners(c)) return {};
    // Takes the extremes of all four corners because rotation can make any of them the outermost.
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Graphic::Raycast(Vector2 screenPoint) const {
    RectTransform* rt = rectTransform();
    if (!rt) return false;
    // Testing in local space follows rotation and scale, so the empty corners of a rotated
    // element's bounding box do not count as hits.
    Vector3 local = rt->InverseTransformPoint({screenPoint.x, screenPoint.y, 0});
    return rt->rect().Contains(local.xy());
}

} // namespace engine
