#pragma once
// A clickable element. A click (pointer up over the button that took the press) raises
// onClick while `interactable`; with the ColorTint transition the target graphic (by
// default the graphic on the same object) is tinted normal / highlighted (hovered) /
// pressed / disabled.
#include "engine/core/Component.h"
#include "engine/core/Events.h"
#include "engine/ui/ColorBlock.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/IPointerUpHandler.h"

namespace engine {

class Graphic;

enum class ButtonTransition { None, ColorTint };
enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

class Button : public Behaviour,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler,
               public IPointerEnterHandler,
               public IPointerExitHandler {
public:
    VoidEvent onClick;
    bool interactable = true;
    ButtonTransition transition = ButtonTransition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic; // unset: the graphic on the button's object

    SelectionState currentState() const;
    bool isPressed() const { return m_pressed; }
    bool isHovered() const { return m_hovered; }
    /// Raises onClick as a click would (nothing when not interactable).
    void Press();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

    template <class Self> static void Reflect(TypeBuilder<Self>& t) {
        Behaviour::Reflect(t);
        t.Field("onClick", &Button::onClick);
        t.Field("interactable", &Button::interactable);
        t.Field("transition", &Button::transition);
        t.Field("colors", &Button::colors);
        t.Field("targetGraphic", &Button::targetGraphic);
        t.State("m_pressed", &Button::m_pressed);
        t.State("m_hovered", &Button::m_hovered);
        t.Op("Press", &Button::Press);
    }

    /// Applies the tint of the current state to the target graphic.
    void ApplyTransition();

private:
    bool m_pressed = false;
    bool m_hovered = false;
};

} // namespace engine

SD_REFLECT_ENUM(engine::ButtonTransition, None, ColorTint)
SD_REFLECT_ENUM(engine::SelectionState, Normal, Highlighted, Pressed, Disabled)
