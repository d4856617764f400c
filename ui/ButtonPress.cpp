/*
 * Keeps two flags that outlive the pointer callbacks for different lengths of time. A press sets
 * both and starts a coroutine that lowers isDown at the end of the frame, while isPress stays up
 * for LateUpdate to read until Release or OnDisable clears it.
 */
#include "ui/ButtonPress.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

void ButtonPress::OnPointerDown(engine::PointerEventData&) {
    isDown = true;
    isPress = true;
    StartCoroutine(ClearAtEndOfFrame());
    // Raised after both flags are set, so a listener that reads IsDown or IsPress already sees the
    // press.
    OnDownEvent.Invoke();
}

void ButtonPress::OnPointerUp(engine::PointerEventData&) {
    Release();
}

void ButtonPress::OnPointerExit(engine::PointerEventData&) {
    Release();
}

void ButtonPress::LateUpdate() {
    if (isPress) m_voidEvent.Invoke();
}

void ButtonPress::OnDisable() {
    // Its end-of-frame step stops with it; a walking button must not stay held.
    isDown = false;
    isPress = false;
}

// Leaves isDown to the coroutine, so a press and release within one frame still reads as down
// until that frame ends.
void ButtonPress::Release() {
    isPress = false;
    m_ExitEvent.Invoke();
}

engine::Routine ButtonPress::ClearAtEndOfFrame() {
    co_await engine::EndOfFrame{};
    isDown = false;
}

void ButtonPress::Reflect(engine::TypeBuilder<ButtonPress>& t) {
    Behaviour::Reflect(t);
    t.Field("m_voidEvent", &ButtonPress::m_voidEvent);
    t.Field("m_ExitEvent", &ButtonPress::m_ExitEvent);
    t.Field("OnDownEvent", &ButtonPress::OnDownEvent);
    t.State("isDown", &ButtonPress::isDown);
    t.State("isPress", &ButtonPress::isPress);
    t.Property("IsDown", &ButtonPress::IsDown, &ButtonPress::SetIsDown, engine::kState);
    t.Property("IsPress", &ButtonPress::IsPress, &ButtonPress::SetIsPress, engine::kState);
}
