#pragma once
// An orthographic camera: it shows 2 × orthographicSize world units of height around its
// position, the width following the aspect of its target. Screen points are pixels with
// the origin at the bottom-left; their z is the distance in front of the camera (world z
// minus the camera's z).
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/CameraView.h"

namespace engine {

class Texture2D;

enum class CameraClearFlags { SolidColor, Depth, Nothing };

class Camera : public Behaviour {
public:
    float orthographicSize = 5; // half the view height, world units
    Color backgroundColor{0.192f, 0.302f, 0.475f, 1};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    float depth = 0;       // cameras draw in increasing depth
    int cullingMask = -1;  // bit per object layer
    Rect rect{0, 0, 1, 1}; // viewport, fractions of the target

    /// Joins the frame's list (engine/render/RenderLists.h); a subclass overriding these
    /// calls them.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    ~Camera() override;

    /// The enabled camera tagged "MainCamera" (or else the first enabled camera); nullptr when none.
    static Camera* main();
    /// Enabled cameras of the loaded scenes in drawing order.
    static std::vector<Camera*> allCameras();

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    /// Viewport point: 0..1 across the camera's rectangle.
    Vector3 WorldToViewportPoint(Vector3 world) const;
    /// Width / height of the camera's pixel rectangle.
    float aspect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    /// Renders this camera once into a new picture of `width` × `height` pixels (its
    /// viewport spans the whole picture). nullptr when no render system is running.
    std::shared_ptr<Texture2D> RenderToTexture(int width, int height) const;

    /// The projection onto a target of the given size (viewport applied).
    CameraView ViewFor(int targetWidth, int targetHeight) const;

    template <class Self> static void Reflect(TypeBuilder<Self>& t) {
        Behaviour::Reflect(t);
        t.Field("orthographicSize", &Camera::orthographicSize);
        t.Field("backgroundColor", &Camera::backgroundColor);
        t.Field("clearFlags", &Camera::clearFlags);
        t.Field("depth", &Camera::depth);
        t.Field("cullingMask", &Camera::cullingMask);
        t.Field("rect", &Camera::rect);
        t.Getter("aspect", &Camera::aspect);
        t.Getter("pixelWidth", &Camera::pixelWidth);
        t.Getter("pixelHeight", &Camera::pixelHeight);
        t.Op("WorldToScreenPoint", &Camera::WorldToScreenPoint);
        t.Op("ScreenToWorldPoint", &Camera::ScreenToWorldPoint);
    }

private:
    void ScreenSize(int& w, int& h) const;
};

} // namespace engine

SD_REFLECT_ENUM(engine::CameraClearFlags, SolidColor, Depth, Nothing)
