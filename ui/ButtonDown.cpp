/*
 * Turns pointer events into a press flag that lasts until the end of the frame, plus an event.
 * isButtonUp arms the flag: a press consumes it, and a release or disabling restores it.
 */
#include "ui/ButtonDown.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

void ButtonDown::OnPointerDown(engine::PointerEventData&) {
    engine::Log::Info("OnPointerDown");
    if (isButtonUp) {
        isButtonDown = true;
        isButtonUp = false;
        StartCoroutine(ClearAtEndOfFrame());
    }
    // Outside the check, so a second press before any release still raises the event, though it
    // leaves the flag alone.
    onButtonDown.Invoke();
}

void ButtonDown::OnPointerUp(engine::PointerEventData&) {
    isButtonDown = false;
    isButtonUp = true;
}

void ButtonDown::OnDisable() {
    // Its end-of-frame step stops with it, and the release would go nowhere.
    isButtonDown = false;
    isButtonUp = true;
}

engine::Routine ButtonDown::ClearAtEndOfFrame() {
    co_await engine::EndOfFrame{};
    isButtonDown = false;
}

void ButtonDown::Reflect(engine::TypeBuilder<ButtonDown>& t) {
    Behaviour::Reflect(t);
    t.Field("onButtonDown", &ButtonDown::onButtonDown);
    t.Field("isButtonDown", &ButtonDown::isButtonDown);
    t.State("isButtonUp", &ButtonDown::isButtonUp);
}
