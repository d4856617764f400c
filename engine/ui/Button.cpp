/*
 * Reduces pointer events to a pressed and a hovered flag, from which currentState derives the
 * state together with `interactable`. The handlers change the flags first and then call
 * ApplyTransition, which works out the tint from scratch and keeps no memory of the last one.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Button::Awake() {
    if (!targetGraphic.IsSet()) targetGraphic = GetComponent<Graphic>();
    ApplyTransition();
}

void Button::OnEnable() {
    ApplyTransition();
}

void Button::OnDisable() {
    // Dropped so that a button disabled in the middle of a press does not come back pressed or
    // hovered.
    m_pressed = false;
    m_hovered = false;
    if (Graphic* g = targetGraphic.Get(); g && transition == ButtonTransition::ColorTint)
        g->SetTintColor(Color::White());
}

SelectionState Button::currentState() const {
    if (!interactable) return SelectionState::Disabled;
    // Both flags are needed: leaving the button while holding shows Normal, and coming back shows
    // Pressed again.
    if (m_pressed && m_hovered) return SelectionState::Pressed;
    if (m_hovered) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Button::ApplyTransition() {
    if (transition != ButtonTransition::ColorTint) return;
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    Color c = colors.normalColor;
    switch (currentState()) {
    case SelectionState::Disabled:
        c = colors.disabledColor;
        break;
    case SelectionState::Pressed:
        c = colors.pressedColor;
        break;
    case SelectionState::Highlighted:
        c = colors.highlightedColor;
        break;
    case SelectionState::Normal:
        break;
    }
    // The multiplier scales alpha too: an alpha of 0.5 with a multiplier of 2 gives 1.
    float k = colors.colorMultiplier;
    g->SetTintColor({c.r * k, c.g * k, c.b * k, c.a * k});
}

// Catches `interactable` changed by code since the last event.
void Button::LateUpdate() {
    ApplyTransition();
}

void Button::Press() {
    if (!isActiveAndEnabled() || !interactable) return;
    onClick.Invoke();
}

void Button::OnPointerDown(PointerEventData& e) {
    if (e.button != 0) return;
    m_pressed = interactable;
    // Set here as well, or a press with no enter event before it would not show as Pressed.
    m_hovered = true;
    ApplyTransition();
}

void Button::OnPointerUp(PointerEventData& e) {
    if (e.button != 0) return;
    m_pressed = false;
    ApplyTransition();
}

void Button::OnPointerClick(PointerEventData& e) {
    if (e.button != 0) return;
    Press();
}

void Button::OnPointerEnter(PointerEventData&) {
    m_hovered = true;
    ApplyTransition();
}

void Button::OnPointerExit(PointerEventData&) {
    m_hovered = false;
    ApplyTransition();
}

} // namespace engine
