// An NPC facing the knight while it is inside the NPC's trigger, re-checked every 0.2 s,
// keeping its last facing once the knight has left; other objects change nothing.
#include <gtest/gtest.h>

#include "GameplayFixture.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "gameplay/NPCDirection.h"
#include "gameplay/PlayerController.h"

using gameplaytest::GameplayTest;

namespace {

// An x scale of -1 means facing left: the NPC stands at x = 5, so a knight at x = 3 gives this
// scale and one at x = 7 gives kNormal.
const engine::Vector3 kMirrored{-1, 1, 1};
const engine::Vector3 kNormal{1, 1, 1};

class NPCDirectionTest : public GameplayTest {
protected:
    NPCDirectionTest() {
        InstallPhysics();
        // The NPC at x = 5 with a trigger reaching from x = 2 to x = 8.
        engine::GameObject* go = engine::GameObject::Create("WeaponNpc");
        go->transform()->SetPosition({5, 0, 0});
        auto* box = go->AddComponent<engine::BoxCollider2D>();
        box->size = {6, 2};
        box->isTrigger = true;
        npc = go->AddComponent<NPCDirection>();
        auto* anim = go->AddComponent<engine::Animator>();
        // Hurt lasts 0.3 s and then returns to Idle.
        anim->controller = gameplaytest::Controller({{"Idle"}, {"Hurt", 0.3f, {}, "Idle"}});
        npc->mAnimator = anim;

        knight = Walker("Player", {-10, 0, 0});
        pc = knight->AddComponent<PlayerController>();
        gm = StartManager([&](GameManager& m) { m.playerCtrl = pc; });
    }

    // Makes a body that can set off the trigger. Without gravity it stays at the height where a
    // test puts it instead of falling out of the trigger between frames.
    engine::GameObject* Walker(const std::string& name, engine::Vector3 pos) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetPosition(pos);
        auto* rb = go->AddComponent<engine::Rigidbody2D>();
        rb->gravityScale = 0;
        go->AddComponent<engine::BoxCollider2D>()->size = {1, 1};
        return go;
    }

    // Jumps to the place without passing through the points between. The 1 unit wide box spans 2.5
    // to 3.5 at x = 3, inside the trigger, and lies well outside it at x = -10.
    void MoveTo(engine::GameObject* go, float x) { go->transform()->SetPosition({x, 0, 0}); }
    engine::Vector3 Facing() const { return npc->transform()->localScale(); }

    NPCDirection* npc = nullptr;
    engine::GameObject* knight = nullptr;
    PlayerController* pc = nullptr;
    GameManager* gm = nullptr;
};

} // namespace

TEST_F(NPCDirectionTest, TheNpcTurnsToTheKnightWithinAFifthOfASecondAndKeepsItsFacingAfterItLeaves) {
    engine::LogCapture log;
    MoveTo(knight, 3);
    // One frame is enough here: entering turns the NPC at once, without waiting for the first 0.2
    // s re-check.
    engine.StepFrames(1);
    EXPECT_TRUE(npc->InTrigger());
    EXPECT_EQ(Facing(), kMirrored);
    EXPECT_TRUE(log.Contains("trigger enter + Player"));

    MoveTo(knight, 7);
    engine.StepFrames(7); // 0.23 s
    EXPECT_EQ(Facing(), kNormal);
    MoveTo(knight, 3);
    engine.StepFrames(7);
    EXPECT_EQ(Facing(), kMirrored);
    // The knight ends on the right before it leaves to the left, so a facing that was kept
    // (normal) differs from one that still followed the knight (mirrored).
    MoveTo(knight, 7);
    engine.StepFrames(7);
    EXPECT_EQ(Facing(), kNormal);

    MoveTo(knight, -10); // out, on the NPC's left
    engine.StepFrames(2);
    EXPECT_FALSE(npc->InTrigger());
    EXPECT_TRUE(log.Contains("trigger exit + Player"));
    // 30 frames are 1 s, time for five re-checks if the chain were still running.
    engine.StepFrames(30);
    EXPECT_EQ(Facing(), kNormal);
    EXPECT_FALSE(npc->IsInvoking("ChangeDirection"));
}

TEST_F(NPCDirectionTest, ComingBackQuicklyKeepsOneRecheckChain) {
    // A visit and the absence after it take 4 frames, about 0.13 s, less than the 0.2 s period. A
    // re-check left over from one visit can therefore still be pending when the next begins, and
    // an entry that simply started another chain would add to it.
    for (int i = 0; i < 3; ++i) {
        MoveTo(knight, 3);
        engine.StepFrames(2);
        MoveTo(knight, -10);
        engine.StepFrames(2);
    }
    MoveTo(knight, 3);
    engine.StepFrames(2);
    // Each re-check turns the NPC back to the knight: one chain does it five times a second.
    int rechecks = 0;
    for (int frame = 0; frame < 30; ++frame) {
        // Undoes the facing before each frame, so a mirrored NPC after the frame means that a
        // re-check ran in it.
        npc->transform()->SetLocalScale(kNormal);
        engine.StepFrames(1);
        if (Facing() == kMirrored) ++rechecks;
    }
    // 30 frames are 1 s, and one chain with a period of 0.2 s gives about 5 turns; the margin of
    // one either way covers where the period starts.
    EXPECT_GE(rechecks, 4);
    EXPECT_LE(rechecks, 6);
}

TEST_F(NPCDirectionTest, AnotherObjectEnteringChangesNothing) {
    // Starts 2 units above the waiting knight, so the two 1 × 1 boxes do not overlap.
    engine::GameObject* other = Walker("Enemy", {-10, 2, 0});
    engine::LogCapture log;
    other->transform()->SetPosition({3, 0, 0});
    engine.StepFrames(10);
    // The logged entry proves that the contact reached the NPC, so the unchanged facing below is
    // not just a missed trigger.
    EXPECT_TRUE(log.Contains("trigger enter + Enemy"));
    EXPECT_FALSE(npc->InTrigger());
    EXPECT_EQ(Facing(), kNormal);
    // Without a name the question covers any scheduled call, not just ChangeDirection.
    EXPECT_FALSE(npc->IsInvoking());
}

TEST_F(NPCDirectionTest, AStruckNpcFlinches) {
    npc->Hurt();
    // No frame is stepped, so Hurt has to switch the state within the call.
    EXPECT_EQ(npc->mAnimator->currentState(), "Hurt");
}
