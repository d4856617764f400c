/*
 * Turns an NPC towards the knight through trigger events and a delayed call that renews itself.
 * Entry of the object named targetName sets inTrigger and runs ChangeDirection, which schedules
 * its own next run. Exit only clears the flag, so the pending run finds it false and ends the
 * chain.
 */
#include "gameplay/NPCDirection.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "gameplay/GameManager.h"
#include "gameplay/PlayerController.h"

namespace {
constexpr float kRecheckTime = 0.2f;
}

void NPCDirection::OnTriggerEnter2D(engine::Collider2D* other) {
    const std::string& name = other->gameObject()->name();
    engine::Log::Info("trigger enter + " + name);
    if (name != targetName) return;
    inTrigger = true;
    m_entered = other->transform();
    // One re-check chain at a time, even when the knight comes back within 0.2 s.
    CancelInvoke("ChangeDirection");
    // Called directly, so the NPC turns on entry and not 0.2 s later.
    ChangeDirection();
}

void NPCDirection::OnTriggerExit2D(engine::Collider2D* other) {
    const std::string& name = other->gameObject()->name();
    engine::Log::Info("trigger exit + " + name);
    if (name == targetName) inTrigger = false;
}

void NPCDirection::ChangeDirection() {
    if (!inTrigger) return;
    if (engine::Transform* knight = Knight()) {
        // NPC at x 5, knight at x 3: 5 > 3, so the mirrored scale is used. At equal x the NPC is
        // unmirrored.
        bool knightOnLeft = transform()->position().x > knight->position().x;
        transform()->SetLocalScale(knightOnLeft ? leftV3 : engine::Vector3::One());
    }
    // Renewed even if no knight was found, so turning resumes once there is one.
    Invoke("ChangeDirection", kRecheckTime);
}

void NPCDirection::Hurt() {
    if (engine::Animator* anim = mAnimator.Get()) anim->Play("Hurt");
}

engine::Transform* NPCDirection::Knight() const {
    if (PlayerController* pc = GameManager::Instance()->playerCtrl.Get()) return pc->transform();
    return m_entered.Get();
}

void NPCDirection::Reflect(engine::TypeBuilder<NPCDirection>& t) {
    Behaviour::Reflect(t);
    t.State("targetName", &NPCDirection::targetName);
    t.State("inTrigger", &NPCDirection::inTrigger);
    t.State("leftV3", &NPCDirection::leftV3);
    t.Field("mAnimator", &NPCDirection::mAnimator);
    t.Op("ChangeDirection", &NPCDirection::ChangeDirection);
    t.Op("Hurt", &NPCDirection::Hurt);
}
