#pragma once
// Base of what draws over the world after every camera: the interface canvases. The render
// system draws the active ones in increasing overlayOrder(), ties in scene order.
#include "engine/core/Component.h"

namespace engine {

class Painter;

class OverlayRenderer : public Behaviour {
public:
    virtual int overlayOrder() const = 0;
    /// False for overlays nested in another one, which draws them as part of itself.
    virtual bool isRootOverlay() const { return true; }
    virtual void DrawOverlay(Painter& painter) = 0;
    /// Joins the frame's list (engine/render/RenderLists.h); a subclass overriding these
    /// calls them.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    ~OverlayRenderer() override;
};

} // namespace engine
