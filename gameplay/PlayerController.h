#pragma once
// The knight: walks by the held direction (keys A/D or the play screen's walking buttons),
// faces the way it walks, swings its weapon on request and shows the impact when a swing
// lands on the cave. Its collider's object is named "Player".
//
// Scene wiring: `mAnimator` runs a controller with the states of PlayerAnimatorState (Idle,
// Walking, Attacking), a float parameter "AttackingSpeed" as the speed parameter of
// Attacking, a transition out of Attacking at its end, and an event "OnAttackEvent" at the
// landing frame (received by PlayerAnimationEvent on the animator's object).
#include <memory>

#include "engine/core/Component.h"
#include "gameplay/PlayerAnimatorState.h"

namespace engine {
class Animator;
class GameObject;
class Rigidbody2D;
class Sprite;
class SpriteRenderer;
class Transform;
} // namespace engine

class PlayerController : public engine::Behaviour {
public:
    float speed = 6;       // base walking speed, world units per second
    int moveDirection = 0; // -1 left, 0 standing, 1 right

private:
    float moveSpeed = 0; // signed horizontal velocity applied at every physics step

public:
    engine::Ref<engine::Animator> mAnimator; // its object is mirrored to face the walking direction
    engine::Ref<engine::Rigidbody2D> Rig;
    engine::Ref<engine::SpriteRenderer> weaponSprite; // the weapon in the knight's hand
    engine::Ref<engine::GameObject> impactPrefab;
    engine::Ref<engine::Transform> impactRoot;

    float MoveSpeed() const { return moveSpeed; }

    /// Per frame: direction from the held inputs (left wins), then Walking or Idle, unless a
    /// swing is playing.
    void UpdateAnim();
    /// Mirrors the animator's object for walking left.
    void Flip();
    /// Starts a swing at the attack-speed bonus; nothing while one is playing.
    void DoAttack();
    /// A new impact effect under impactRoot (it removes itself), with the sound Attack.
    void CreateImpact();
    void ChangeWeapon(std::shared_ptr<engine::Sprite> sp);

    void Update() override;
    void FixedUpdate() override;

    static void Reflect(engine::TypeBuilder<PlayerController>& t);

private:
    bool IsAttacking() const;
    void PlayState(PlayerAnimatorState state);
};
