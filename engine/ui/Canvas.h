#pragma once
// A screen-space overlay: the root of an interface tree, drawn over the world after every
// camera, canvases in increasing sortingOrder. The root canvas's rectangle is kept at the
// screen's size divided by its scale (CanvasScaler on the same object) and placed so that
// world coordinates below it are screen pixels (origin bottom-left). Elements draw in scene
// order (later siblings on top). A canvas nested in another draws as part of it.
#include <vector>

#include "engine/render/OverlayRenderer.h"

namespace engine {

class RectTransform;

class Canvas : public OverlayRenderer {
public:
    int sortingOrder = 0;

    /// Canvas units -> screen pixels.
    float scaleFactor() const;
    bool isRootCanvas() const;
    /// The outermost canvas above (or this one).
    Canvas* rootCanvas();
    RectTransform* rectTransform() const;

    /// Fits the root rectangle to the screen and lays out the grids below it.
    void UpdateLayout();
    /// UpdateLayout of every active root canvas of the loaded scenes.
    static void ForceUpdateCanvases();
    /// Active, enabled root canvases of the current engine's loaded scenes, in scene order.
    static std::vector<Canvas*> ActiveRootCanvases();

    int overlayOrder() const override { return sortingOrder; }
    bool isRootOverlay() const override { return isRootCanvas(); }
    void DrawOverlay(Painter& painter) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    ~Canvas() override;

    template <class Self> static void Reflect(TypeBuilder<Self>& t) {
        Behaviour::Reflect(t);
        t.Field("sortingOrder", &Canvas::sortingOrder);
        t.Getter("scaleFactor", &Canvas::scaleFactor);
    }

private:
    bool m_warned = false;
};

} // namespace engine
