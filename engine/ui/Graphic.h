#pragma once
// Base of the interface elements that draw (images, labels). A graphic draws inside its
// RectTransform when it is active and enabled and sits under a Canvas; its colour is
// multiplied by the tint a selectable (button) gives it. raycastTarget graphics receive
// pointer events.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace engine {

class Canvas;
class Painter;
class RectTransform;

class Graphic : public Behaviour {
public:
    Color color = Color::White();
    bool raycastTarget = true;
    std::shared_ptr<Material> material; // nullptr: the default material

    /// Gives the graphic a fresh grey material ("UI/Default Grey"), or clears its material.
    virtual void SetMaterialGrey(bool grey);
    bool isGrey() const { return material && material->IsGrey(); }

    /// Set by button transitions; multiplied with `color` when drawing.
    Color tintColor() const { return m_tint; }
    void SetTintColor(Color c) { m_tint = c; }
    Color drawColor() const { return color * m_tint; }

    /// The RectTransform of its object; nullptr when the object has a plain Transform.
    RectTransform* rectTransform() const;
    /// The nearest Canvas at or above its object; nullptr outside any canvas.
    Canvas* canvas() const;
    /// Scale from canvas units to screen pixels (1 outside a canvas).
    float canvasScale() const;

    /// Draws the graphic; called by its canvas in scene order.
    virtual void DrawGraphic(Painter& painter) = 0;
    /// Whether a screen point (pixels, origin bottom-left) hits it; default: inside its rectangle.
    virtual bool Raycast(Vector2 screenPoint) const;
    /// Its rectangle's bounding box in screen pixels.
    Rect ScreenRect() const;

    template <class Self> static void Reflect(TypeBuilder<Self>& t) {
        Behaviour::Reflect(t);
        t.Field("color", &Graphic::color);
        t.Field("raycastTarget", &Graphic::raycastTarget);
        t.Field("material", &Graphic::material);
        t.Op("SetMaterialGrey", &Graphic::SetMaterialGrey);
    }

protected:
    /// Bottom-left, top-left, top-right, bottom-right corners in screen pixels.
    bool ScreenCorners(Vector2 out[4]) const;

private:
    Color m_tint = Color::White();
};

} // namespace engine
