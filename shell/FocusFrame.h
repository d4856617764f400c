#pragma once
// The frame around the control the keyboard's focus is on: a light outline over every canvas,
// drawn only after a focus key moved it (DesktopControls), gone again with the mouse.
#include "engine/render/OverlayRenderer.h"

class DesktopControls;

class FocusFrame : public engine::OverlayRenderer {
public:
    static constexpr const char* kObjectName = "DesktopControls";
    /// Over the canvases, under the ad views and the toasts.
    static constexpr int kOverlayOrder = (1 << 20) - 2;
    static constexpr float kThickness = 4;

    /// Set by DesktopControls when it makes the frame.
    DesktopControls* controls = nullptr;

    int overlayOrder() const override { return kOverlayOrder; }
    void DrawOverlay(engine::Painter& painter) override;

    static void Reflect(engine::TypeBuilder<FocusFrame>& t);
};
