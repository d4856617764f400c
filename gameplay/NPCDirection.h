#pragma once
// An NPC (weapon seller, food seller, king): faces the knight while it is inside the NPC's
// trigger, re-checking every 0.2 s, keeps its last facing once the knight has left, and
// flinches when struck (animator state "Hurt").
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/IContactListener.h"

namespace engine {
class Animator;
class Transform;
} // namespace engine

class NPCDirection : public engine::Behaviour, public engine::IContactListener {
private:
    std::string targetName = "Player"; // the object the NPC watches
    bool inTrigger = false;
    engine::Vector3 leftV3{-1, 1, 1}; // the mirrored scale

public:
    engine::Ref<engine::Animator> mAnimator; // has a state "Hurt"

    bool InTrigger() const { return inTrigger; }

    /// Faces the knight and checks again in 0.2 s while it stays inside; nothing once it left.
    void ChangeDirection();
    /// Flinch: the animator switches to "Hurt".
    void Hurt();

    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;

    static void Reflect(engine::TypeBuilder<NPCDirection>& t);

private:
    /// The knight's transform: the game manager's player, else the object that entered.
    engine::Transform* Knight() const;

    engine::Ref<engine::Transform> m_entered; // the watched object, as it entered
};
