#pragma once
// Base of the components that draw in the world (sprites, world texts). The render system
// draws them per camera, ordered by sorting layer, then sortingOrder, then depth (farther
// first), then scene order.
#include <string>

#include "engine/core/Component.h"
#include "engine/render/CameraView.h"

namespace engine {

class Painter;

class Renderer : public Behaviour {
public:
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    /// Joins the frame's list (engine/render/RenderLists.h); a subclass overriding these
    /// calls them.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    ~Renderer() override;

    /// Draws for one camera; called by the render system while the renderer is active and enabled.
    virtual void DrawWorld(Painter& painter, const CameraView& view) = 0;

    template <class Self> static void Reflect(TypeBuilder<Self>& t) {
        Behaviour::Reflect(t);
        t.Field("sortingLayerName", &Renderer::sortingLayerName);
        t.Field("sortingOrder", &Renderer::sortingOrder);
    }
};

} // namespace engine
