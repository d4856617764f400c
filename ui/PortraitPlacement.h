#pragma once
// A second place for an interface element on portrait screens. The interface is laid out for
// a 1334 × 750 landscape canvas; on a portrait one (750 × 1334 or higher) a few elements need
// another place to keep clear of each other: the windows sit higher so that tips fit under
// them, the food box moves beside the coin balance, the menu's play button above the scenery.
// While the screen is higher than wide the element's anchored position is `portraitPosition`;
// otherwise it is where the scene put it. Decided when the element is created and again on
// Fit (the desktop window calls it after a change of shape). On an object that is not an
// interface element it does nothing.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class PortraitPlacement : public engine::Behaviour {
public:
    engine::Vector2 portraitPosition;

    /// The screen is higher than it is wide (the panel manager's portrait rule).
    static bool IsPortraitScreen();
    /// Puts the element at its portrait place or back at the scene's, by the screen's shape
    /// now. Before the element was created it does nothing (creation fits it).
    void Fit();

    void Awake() override;

    static void Reflect(engine::TypeBuilder<PortraitPlacement>& t);

private:
    engine::Vector2 m_scenePosition; // the anchored position of the scene file, taken when created
};
