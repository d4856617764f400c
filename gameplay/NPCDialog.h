#pragma once
// An NPC's speech bubble on the play screen (under a screen-space canvas). While shown it
// follows the main camera's screen point of `followTsf`, the point above the NPC. A line
// replaces the previous one; an empty line (a language without the text) leaves it as it is.
#include "engine/core/Component.h"
#include "gameplay/GameData.h"

namespace engine {
class Text;
class Transform;
} // namespace engine

class NPCDialog : public engine::Behaviour {
public:
    engine::Ref<engine::Text> dialogText;
    PlayerActionType npcType = PlayerActionType::None; // Weapon, Food or King
    engine::Ref<engine::Transform> followTsf;

    /// Shows one of the NPC's normal lines (scene-wired, e.g. to the NPC's zone relay).
    void ShowRandomDialog();
    /// Shows one of the NPC's lines for being struck.
    void ShowOnAttackDialog();
    void HideDialog();
    /// Puts the bubble at the main camera's screen point of followTsf.
    void FollowTarget();

    void Update() override;

    static void Reflect(engine::TypeBuilder<NPCDialog>& t);

private:
    void Show(const std::string& line);
};
