/*
 * Polls the windows in every LateUpdate and gives the targets the opposite state. Nothing is
 * remembered between frames, so a window may be opened, closed or destroyed by other code without
 * telling this component.
 */
#include "ui/HideUnderWindows.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

bool HideUnderWindows::AnyWindowOpen() const {
    for (const auto& w : windows)
        if (const engine::GameObject* go = w.Get(); go && go->activeInHierarchy()) return true;
    return false;
}

void HideUnderWindows::LateUpdate() {
    ShowTargets(!AnyWindowOpen());
}

// LateUpdate no longer runs once disabled, so targets hidden at that moment would otherwise stay
// hidden.
void HideUnderWindows::OnDisable() {
    ShowTargets(true);
}

void HideUnderWindows::ShowTargets(bool shown) {
    for (const auto& t : targets)
        if (engine::GameObject* go = t.Get(); go && go->activeSelf() != shown) go->SetActive(shown);
}

void HideUnderWindows::Reflect(engine::TypeBuilder<HideUnderWindows>& t) {
    Behaviour::Reflect(t);
    t.Field("windows", &HideUnderWindows::windows);
    t.Field("targets", &HideUnderWindows::targets);
    t.Getter("AnyWindowOpen", &HideUnderWindows::AnyWindowOpen);
}
