#pragma once
// The camera's framing on a portrait screen. There the view is about 10 units wide and 18
// high, too narrow for the landscape framing: in the menu the resting knight and the cave
// would stand outside it, and in play the ore, which lands 3 to 7 units left of the cave's
// mouth, would fall beyond its left edge while the knight mines. Put on the camera's object;
// when it starts on a screen higher than wide it moves the camera to `menuCameraPosition`,
// makes that the game manager's menu place (so the play view, which follows the knight
// sideways only, keeps its height too), aims the follow rig `followOffset` from the knight
// and moves the menu's resting knight to `menuKnightPosition` (local), beside the cave. Other
// screens keep the scene's framing; like the camera's zoom it is decided once.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Transform;
}
class GameManager;

class PortraitFraming : public engine::Behaviour {
public:
    engine::Ref<GameManager> gameManager;
    engine::Vector3 menuCameraPosition;
    engine::Vector2 followOffset;
    engine::Ref<engine::Transform> menuKnight;
    engine::Vector3 menuKnightPosition;

    /// Applies the portrait framing whatever the screen.
    void Apply();

    void Start() override;

    static void Reflect(engine::TypeBuilder<PortraitFraming>& t);
};
