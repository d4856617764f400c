/*
 * Switches an interface element between its scene position, remembered in Awake, and its portrait
 * position, with Fit choosing by the current screen shape.
 */
#include "ui/PortraitPlacement.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace {
engine::RectTransform* RectOf(engine::Component& c) {
    return dynamic_cast<engine::RectTransform*>(c.transform());
}
} // namespace

// A square screen counts as landscape.
bool PortraitPlacement::IsPortraitScreen() {
    return engine::Screen::height() > engine::Screen::width();
}

void PortraitPlacement::Awake() {
    // Taken before Fit, which may overwrite anchoredPosition; the scene's value could not be
    // restored afterwards.
    if (engine::RectTransform* rect = RectOf(*this)) m_scenePosition = rect->anchoredPosition;
    Fit();
}

void PortraitPlacement::Fit() {
    engine::RectTransform* rect = RectOf(*this);
    // Before Awake there is no remembered scene position to go back to.
    if (!isAwake() || !rect) return;
    rect->anchoredPosition = IsPortraitScreen() ? portraitPosition : m_scenePosition;
}

void PortraitPlacement::Reflect(engine::TypeBuilder<PortraitPlacement>& t) {
    Behaviour::Reflect(t);
    t.Field("portraitPosition", &PortraitPlacement::portraitPosition);
    t.State("scenePosition", &PortraitPlacement::m_scenePosition);
    t.Op("Fit", &PortraitPlacement::Fit);
}
