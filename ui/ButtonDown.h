#pragma once
// Turns pointer presses into a one-frame press flag and an event raised on every press.
// `isButtonDown` is set by a press that follows a release (or the first one) and cleared at
// the end of that frame or on release; `onButtonDown` is raised on every press.
#include "engine/core/Component.h"
#include "engine/core/Events.h"
#include "engine/core/Routine.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"

class ButtonDown : public engine::Behaviour,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler {
public:
    engine::VoidEvent onButtonDown;
    bool isButtonDown = false; // true from a press until the end of that frame

private:
    bool isButtonUp = true;

public:
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    /// A hidden button gets no release: it starts over as released.
    void OnDisable() override;

    static void Reflect(engine::TypeBuilder<ButtonDown>& t);

private:
    engine::Routine ClearAtEndOfFrame();
};
