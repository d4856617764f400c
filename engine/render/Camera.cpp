/*
 * Finds the enabled cameras of the running engine and converts points between world units, screen
 * pixels and viewport fractions. The conversions share one path: ScreenSize gives the target,
 * ViewFor turns rect, size and transform into a world-to-pixels map, and the point goes through it
 * or its inverse. The view is rebuilt for each conversion, so a moved camera counts at once.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"

namespace engine {

Camera* Camera::main() {
    if (!Engine::HasCurrent()) return nullptr;
    Camera* first = nullptr;
    for (Camera* c : Engine::Current().FindObjectsOfType<Camera>()) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->gameObject()->tag() == "MainCamera") return c;
        // Only a fallback: the search goes on, since a tagged camera later in the list still wins.
        if (!first) first = c;
    }
    return first;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    if (!Engine::HasCurrent()) return out;
    for (Camera* c : Engine::Current().FindObjectsOfType<Camera>())
        if (c->isActiveAndEnabled()) out.push_back(c);
    // Stable, so cameras of equal depth stay in the order the engine listed them.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

void Camera::ScreenSize(int& w, int& h) const {
    w = 1334;
    h = 750;
    if (Engine::HasCurrent()) {
        w = Engine::Current().screen().width;
        h = Engine::Current().screen().height;
    }
}

CameraView Camera::ViewFor(int targetWidth, int targetHeight) const {
    CameraView v;
    float vx = rect.x * float(targetWidth), vy = rect.y * float(targetHeight);
    float vw = rect.width * float(targetWidth), vh = rect.height * float(targetHeight);
    // A zero or negative size would divide by zero or flip the picture below.
    float size = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
    // A full viewport 750 pixels high at size 5 gives 750 / 10 = 75, used for both axes.
    v.pixelsPerUnit = vh / (2 * size);
    Vector3 p = transform()->position();
    // Scale is fixed at one so that scaling the camera's object does not zoom the view.
    Affine2D camToWorld = Affine2D::TRS({p.x, p.y, 0}, transform()->rotation(), Vector3::One());
    Affine2D toPixels{v.pixelsPerUnit, 0, 0, v.pixelsPerUnit, vx + vw / 2, vy + vh / 2, 0};
    v.worldToPixels = toPixels * camToWorld.Inverse();
    v.cameraZ = p.z;
    v.cullingMask = cullingMask;
    v.targetWidth = targetWidth;
    v.targetHeight = targetHeight;
    return v;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    int w, h;
    ScreenSize(w, h);
    CameraView v = ViewFor(w, h);
    Vector3 s = v.worldToPixels.TransformPoint({world.x, world.y, 0});
    return {s.x, s.y, world.z - v.cameraZ};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    int w, h;
    ScreenSize(w, h);
    CameraView v = ViewFor(w, h);
    Vector3 p = v.worldToPixels.Inverse().TransformPoint({screen.x, screen.y, 0});
    return {p.x, p.y, v.cameraZ + screen.z};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 s = WorldToScreenPoint(world);
    int w, h;
    ScreenSize(w, h);
    // At least one pixel, so an empty rect does not divide by zero.
    float pw = std::max(1.f, rect.width * float(w)), ph = std::max(1.f, rect.height * float(h));
    return {(s.x - rect.x * float(w)) / pw, (s.y - rect.y * float(h)) / ph, s.z};
}

int Camera::pixelWidth() const {
    int w, h;
    ScreenSize(w, h);
    return int(rect.width * float(w));
}

int Camera::pixelHeight() const {
    int w, h;
    ScreenSize(w, h);
    return int(rect.height * float(h));
}

float Camera::aspect() const {
    int ph = pixelHeight();
    // A viewport under one pixel high truncates to 0 and gets 1 here.
    return ph > 0 ? float(pixelWidth()) / float(ph) : 1.f;
}

std::shared_ptr<Texture2D> Camera::RenderToTexture(int width, int height) const {
    if (!Engine::HasCurrent()) return nullptr;
    RenderSystem* rs = Engine::Current().GetSystem<RenderSystem>();
    return rs ? rs->RenderCamera(*this, width, height) : nullptr;
}

} // namespace engine
