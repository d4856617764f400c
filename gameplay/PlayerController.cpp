/*
 * Turns held input into a direction, an animator state and a horizontal speed, and hands that
 * speed to the body at physics steps. moveSpeed links the two sides: UpdateAnim and DoAttack write
 * it, FixedUpdate reads it. No flag records a swing; IsAttacking asks the animator, and while that
 * reports Attacking neither walking nor a second swing starts.
 */
#include "gameplay/PlayerController.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/UConst.h"
#include "gameplay/GameManager.h"
#include "shell/SoundManager.h"
#include "shell/SoundType.h"
#include "ui/ButtonPress.h"
#include "ui/PlayPanel.h"

namespace {

constexpr float kBaseAttackSpeed = 0.38f; // the swing's speed without an attack-speed bonus

// A missing button counts as not held, so the keys work without the play screen.
bool Pressed(const engine::Ref<ButtonPress>& button) {
    const ButtonPress* b = button.Get();
    return b && b->IsPress();
}

} // namespace

void PlayerController::Update() {
    UpdateAnim();
}

void PlayerController::FixedUpdate() {
    // Only x is driven; the vertical velocity stays with the physics.
    if (engine::Rigidbody2D* rig = Rig.Get()) rig->SetVelocity({moveSpeed, rig->velocity().y});
}

void PlayerController::UpdateAnim() {
    GameManager* gm = GameManager::Instance();
    const PlayPanel* panel = gm->playPanel.Get();
    bool left = engine::Input::GetKey(engine::KeyCode::A) || (panel && Pressed(panel->moveLeftBtn));
    bool right = engine::Input::GetKey(engine::KeyCode::D) || (panel && Pressed(panel->moveRightBtn));
    if (left) {
        moveDirection = -1;
    } else if (right) {
        moveDirection = 1;
    } else {
        moveDirection = 0;
        moveSpeed = 0;
    }
    // Walking or Idle would cut the swing short. The direction is already updated, but speed and
    // facing wait until the swing is over.
    if (IsAttacking()) return;
    if (moveDirection != 0) {
        PlayState(PlayerAnimatorState::Walking);
        // Speed 6 without a bonus, walking left: (6 + 0) * -1 = -6.
        moveSpeed =
            (speed + gm->playerAttributeData.moveSpeed * UConst::MoveSpeedRate) * float(moveDirection);
        Flip();
    } else {
        PlayState(PlayerAnimatorState::Idle);
    }
}

void PlayerController::Flip() {
    // UpdateAnim calls this only with -1 or 1. A direction of 0 would set the x scale to 0 and
    // flatten the picture.
    if (engine::Animator* anim = mAnimator.Get())
        anim->transform()->SetLocalScale({float(moveDirection), 1, 1});
}

void PlayerController::DoAttack() {
    if (IsAttacking()) return;
    // Stops the knight for the swing; UpdateAnim does not raise the speed again while Attacking
    // plays.
    moveSpeed = 0;
    if (engine::Animator* anim = mAnimator.Get())
        anim->SetFloat("AttackingSpeed",
                       GameManager::Instance()->playerAttributeData.attackSpeed * UConst::AttackSpeedRate +
                           kBaseAttackSpeed);
    // Entered after the speed parameter is set, so the swing runs at the current bonus from its
    // start. With a bonus of 0 that speed is 0.38.
    PlayState(PlayerAnimatorState::Attacking);
    SoundManager::PlaySound(SoundType::AttackF);
}

void PlayerController::CreateImpact() {
    if (engine::GameObject* prefab = impactPrefab.Get()) {
        if (engine::GameObject* impact = engine::Instantiate(prefab, impactRoot.Get(), false)) {
            engine::Transform* tsf = impact->transform();
            // Position, scale and rotation are reset so the effect sits exactly on impactRoot,
            // whatever the prefab's own values are. It is activated only once placed.
            tsf->SetLocalPosition({0, 0, 0});
            tsf->SetLocalScale(engine::Vector3::One());
            tsf->SetLocalRotation(0);
            impact->SetActive(true);
        }
    }
    // Played even when no effect could be made.
    SoundManager::PlaySound(SoundType::Attack);
}

void PlayerController::ChangeWeapon(std::shared_ptr<engine::Sprite> sp) {
    if (engine::SpriteRenderer* sr = weaponSprite.Get()) sr->sprite = std::move(sp);
}

bool PlayerController::IsAttacking() const {
    const engine::Animator* anim = mAnimator.Get();
    // Looks at animator layer 0. Without an animator the answer is false, so walking still works
    // but swings are not held apart.
    return anim &&
           anim->GetCurrentAnimatorStateInfo(0).IsName(engine::EnumName(PlayerAnimatorState::Attacking));
}

void PlayerController::PlayState(PlayerAnimatorState state) {
    // The enum value's name is the state name, so renaming a value requires the same change in the
    // controller.
    if (engine::Animator* anim = mAnimator.Get()) anim->Play(std::string(engine::EnumName(state)));
}

void PlayerController::Reflect(engine::TypeBuilder<PlayerController>& t) {
    Behaviour::Reflect(t);
    t.Field("speed", &PlayerController::speed);
    t.Field("moveDirection", &PlayerController::moveDirection);
    t.State("moveSpeed", &PlayerController::moveSpeed);
    t.Field("mAnimator", &PlayerController::mAnimator);
    t.Field("Rig", &PlayerController::Rig);
    t.Field("weaponSprite", &PlayerController::weaponSprite);
    t.Field("impactPrefab", &PlayerController::impactPrefab);
    t.Field("impactRoot", &PlayerController::impactRoot);
    t.Op("UpdateAnim", &PlayerController::UpdateAnim);
    t.Op("Flip", &PlayerController::Flip);
    t.Op("DoAttack", &PlayerController::DoAttack);
    t.Op("CreateImpact", &PlayerController::CreateImpact);
    t.Op("ChangeWeapon", &PlayerController::ChangeWeapon);
}
