#pragma once
// The camera's framing on a portrait screen. There the view is about 10 units wide and 18
// high, too narrow for the landscape framing: in the menu the resting knight and the cave
// would stand outside it, and in play the ore, which lands 3 to 7 units left of the cave's
// mouth, would fall beyond its left edge while the knight mines. Put on the camera's object;
// on a screen higher than wide it moves the camera to `menuCameraPosition`, makes that the
// game manager's menu place (so the play view, which follows the knight sideways only, keeps
// its height too), aims the follow rig `followOffset` from the knight and moves the menu's
// resting knight to `menuKnightPosition` (local), beside the cave. Other screens get the
// scene's framing, taken when it starts. Decided at start and again on Fit (the desktop window
// calls it after a change of shape).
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
    /// Frames for the screen's shape now, when it is not framed for that shape already. In
    /// play only the camera's height moves at once (the follow rig glides sideways to its new
    /// aim); the knight stays where he is. Before Start it does nothing (Start frames).
    void Fit();

    void Start() override;

    static void Reflect(engine::TypeBuilder<PortraitFraming>& t);

private:
    struct Framing {
        engine::Vector3 menuCamera; // also the camera's height in play
        engine::Vector2 followOffset;
        engine::Vector3 menuKnight; // local
    };
    Framing PortraitFrame() const;
    void Frame(const Framing& f);

    Framing m_scene;           // the scene's own framing, taken at start
    int m_framedPortrait = -1; // the shape framed for: 1 portrait, 0 landscape, -1 not yet
};
