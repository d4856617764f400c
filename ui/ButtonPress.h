#pragma once
// Turns pointer presses into a held state (IsPress, from press to release or until the
// pointer leaves), a one-frame press flag (IsDown, cleared at the end of the press frame)
// and events: OnDownEvent on press, m_voidEvent once per frame while held (after every
// ordinary update), m_ExitEvent on release and on leaving.
#include "engine/core/Component.h"
#include "engine/core/Events.h"
#include "engine/core/Routine.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/IPointerUpHandler.h"

class ButtonPress : public engine::Behaviour,
                    public engine::IPointerDownHandler,
                    public engine::IPointerUpHandler,
                    public engine::IPointerExitHandler {
public:
    engine::VoidEvent m_voidEvent; // once per frame while held
    engine::VoidEvent m_ExitEvent; // on release or when the pointer leaves
    engine::VoidEvent OnDownEvent; // on press

private:
    bool isDown = false;
    bool isPress = false;

public:
    bool IsDown() const { return isDown; }
    void SetIsDown(bool v) { isDown = v; }
    bool IsPress() const { return isPress; }
    void SetIsPress(bool v) { isPress = v; }

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;
    void LateUpdate() override;
    /// A hidden button gets no release or exit: it stops being held (no event is raised).
    void OnDisable() override;

    static void Reflect(engine::TypeBuilder<ButtonPress>& t);

private:
    void Release();
    engine::Routine ClearAtEndOfFrame();
};
