// The knight: walking velocity from keys and the play screen's buttons (left wins), facing,
// the swing that cannot be restarted, its speed parameter, standing still during a swing,
// and the landing frame handing one blow to the game manager.
#include <gtest/gtest.h>

#include "GameplayFixture.h"
#include "engine/anim/Animator.h"
#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/MineCave.h"
#include "gameplay/PlayerAnimationEvent.h"
#include "gameplay/PlayerController.h"
#include "gameplay/SpriteAnimation.h"
#include "ui/ButtonPress.h"
#include "ui/PlayPanel.h"

using engine::KeyCode;
using gameplaytest::GameplayTest;

namespace {

// Authored length of the swing; at the base speed 0.38 it plays for 1 s.
constexpr float kSwingLength = 0.38f;

// Builds a knight with physics, an animated body, and a play screen with two buttons, all handed
// to the game manager. Input goes in through keys or buttons, and results are read from the rigid
// body, the animator and the manager's data.
class PlayerControllerTest : public GameplayTest {
protected:
    PlayerControllerTest() {
        InstallPhysics();
        InstallAnimation();
        engine::GameObject* panelObject = engine::GameObject::CreateUI("PlayPanel");
        engine::GameObject* panelRoot =
            engine::GameObject::CreateUI("PlayPanelRoot", panelObject->transform());
        panel = panelObject->AddComponent<PlayPanel>();
        panel->rootRect = dynamic_cast<engine::RectTransform*>(panelRoot->transform());
        leftBtn = engine::GameObject::CreateUI("Left", panelRoot->transform())->AddComponent<ButtonPress>();
        rightBtn = engine::GameObject::CreateUI("Right", panelRoot->transform())->AddComponent<ButtonPress>();
        panel->moveLeftBtn = leftBtn;
        panel->moveRightBtn = rightBtn;

        engine::GameObject* knight = engine::GameObject::Create("Player");
        knight->transform()->SetPosition({0, 2, 0});
        rig = knight->AddComponent<engine::Rigidbody2D>();
        // Without gravity the vertical velocity stays as a test sets it, so a change made by the
        // walking code would show.
        rig->gravityScale = 0;
        rig->freezeRotation = true;
        knight->AddComponent<engine::BoxCollider2D>()->size = {1, 2};
        pc = knight->AddComponent<PlayerController>();
        pc->Rig = rig;
        // The animator sits on a child, and turning the knight mirrors this child's scale;
        // ScaleX() therefore reads the animator's transform, not the knight's.
        engine::GameObject* body = gameplaytest::ChildObject("Body", knight->transform());
        anim = body->AddComponent<engine::Animator>();
        // The swing carries one event at half its length, so at the base speed the blow lands
        // after 0.5 s. It then returns to Idle by itself, and the AttackingSpeed parameter scales
        // how fast it plays.
        anim->controller = gameplaytest::Controller(
            {{"Idle"},
             {"Walking", 0.5f, {}, {}, {}, true},
             {"Attacking", kSwingLength, {{kSwingLength / 2, "OnAttackEvent"}}, "Idle", "AttackingSpeed"},
             {"Taunt"}},
            {"AttackingSpeed"});
        // Sits beside the Animator to take the OnAttackEvent of the swing; without it the landing
        // frame would deal no damage.
        body->AddComponent<PlayerAnimationEvent>();
        pc->mAnimator = anim;

        gm = StartManager([&](GameManager& m) {
            m.playerCtrl = pc;
            m.playPanel = panel;
        });
    }

    void Key(KeyCode k, bool held) { engine.input().SetKey(k, held); }
    // Changes the inputs only. The knight reacts in the frames after it, so a test has to step
    // before it looks for a stop.
    void ReleaseAll() {
        Key(KeyCode::A, false);
        Key(KeyCode::D, false);
        leftBtn->SetIsPress(false);
        rightBtn->SetIsPress(false);
    }
    float ScaleX() const { return anim->transform()->localScale().x; }

    PlayPanel* panel = nullptr;
    ButtonPress* leftBtn = nullptr;
    ButtonPress* rightBtn = nullptr;
    engine::Rigidbody2D* rig = nullptr;
    PlayerController* pc = nullptr;
    engine::Animator* anim = nullptr;
    GameManager* gm = nullptr;
};

} // namespace

TEST_F(PlayerControllerTest, HeldDirectionsGiveTheWalkingVelocityAndLeftWins) {
    struct Case {
        const char* name;
        bool keyA, keyD, btnLeft, btnRight;
        int direction;
    };
    // Covers each source alone and the conflicts, including one between a button and a key: left
    // wins whichever device it comes from.
    const Case cases[] = {
        {"D", false, true, false, false, 1},
        {"A", true, false, false, false, -1},
        {"A and D", true, true, false, false, -1},
        {"right button", false, false, false, true, 1},
        {"left button", false, false, true, false, -1},
        {"left button and D", false, true, true, false, -1},
        {"both buttons", false, false, true, true, -1},
        {"nothing", false, false, false, false, 0},
    };
    // With a moveSpeed of 10 the knight walks at 9; the tests that leave the attribute alone see
    // 6.
    gm->playerAttributeData.moveSpeed = 10;
    for (const Case& c : cases) {
        Key(KeyCode::A, c.keyA);
        Key(KeyCode::D, c.keyD);
        leftBtn->SetIsPress(c.btnLeft);
        rightBtn->SetIsPress(c.btnRight);
        // The update reads the input and a later physics step applies the velocity, so one frame
        // would not be enough.
        engine.StepFrames(3);
        EXPECT_EQ(pc->moveDirection, c.direction) << c.name;
        EXPECT_NEAR(rig->velocity().x, 9.f * float(c.direction), 1e-4) << c.name;
        EXPECT_EQ(anim->currentState(), c.direction ? "Walking" : "Idle") << c.name;
        // When nothing is held the facing is not checked, because the knight keeps the one from
        // the case before.
        if (c.direction) {
            EXPECT_EQ(anim->transform()->localScale(), (engine::Vector3{float(c.direction), 1, 1})) << c.name;
        }
        ReleaseAll();
        // Brings the knight back to rest, so that the next case does not pass on leftover
        // movement.
        engine.StepFrames(2);
    }
}

TEST_F(PlayerControllerTest, StoppingKeepsTheLastFacingAndTheVerticalVelocity) {
    Key(KeyCode::A, true);
    engine.StepFrames(3);
    ASSERT_NEAR(rig->velocity().x, -6, 1e-4);
    // Adds a vertical speed to the walk. Stopping may clear only x; writing a whole zero vector
    // would lose the 3 checked below.
    rig->SetVelocity({rig->velocity().x, 3});
    ReleaseAll();
    engine.StepFrames(1); // its update sees the release
    engine.StepFrames(1); // its physics step applies it
    EXPECT_NEAR(rig->velocity().x, 0, 1e-5);
    EXPECT_NEAR(rig->velocity().y, 3, 1e-4);
    EXPECT_FLOAT_EQ(pc->MoveSpeed(), 0);
    EXPECT_EQ(anim->currentState(), "Idle");
    // A direction of 0 must not be used as the scale: the knight still faces left after stopping.
    EXPECT_FLOAT_EQ(ScaleX(), -1);
}

TEST_F(PlayerControllerTest, TheSwingSpeedFollowsTheAttackSpeedBonus) {
    // Each point of bonus adds 0.2 to the base 0.38: for a bonus of 3 that is 0.38 + 0.6 = 0.98,
    // and for 10 it is 2.38.
    const std::pair<float, float> cases[] = {{0, 0.38f}, {1, 0.58f}, {3, 0.98f}, {10, 2.38f}};
    for (auto [bonus, swingSpeed] : cases) {
        gm->playerAttributeData.attackSpeed = bonus;
        pc->DoAttack();
        EXPECT_EQ(anim->currentState(), "Attacking");
        EXPECT_NEAR(anim->GetFloat("AttackingSpeed"), swingSpeed, 1e-5) << bonus;
        // Checks the playing state as well as the parameter, so that a value which is set but not
        // used by the swing would show.
        EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).speed, swingSpeed, 1e-5) << bonus;
        // 40 frames are about 1.33 s. The swing has to be over before the next case, since a press
        // during it would be ignored and the new bonus would not be taken up.
        engine.StepFrames(40); // the slowest swing ends after 1 s
        EXPECT_EQ(anim->currentState(), "Idle") << bonus;
    }
}

TEST_F(PlayerControllerTest, ASecondPressDuringTheSwingDoesNothingAndTheSwingLandsOneBlow) {
    engine::GameObject* caveObject = engine::GameObject::Create("MineCave");
    auto* cave = caveObject->AddComponent<MineCave>();
    gm->mineCave = cave;
    // The current action decides who takes the blow; with Mine the damage goes to the cave, where
    // totalDamage can be read.
    gm->curPlayerActionType = PlayerActionType::Mine;
    gm->playerAttributeData.damage = 4;

    pc->DoAttack();
    EXPECT_EQ(PlayingEffects(), (std::vector<std::string>{"AttackF"}));
    engine.StepFrames(6); // 0.2 s into the 1 s swing
    float reached = anim->normalizedTime();
    // The raised bonus makes an accepted second press visible: the speed would become 0.38 + 5 ×
    // 0.2 = 1.38 instead of staying at 0.38.
    gm->playerAttributeData.attackSpeed = 5;
    pc->DoAttack();
    EXPECT_EQ(anim->currentState(), "Attacking");
    EXPECT_NEAR(anim->GetFloat("AttackingSpeed"), 0.38f, 1e-5);
    // No frame passes between the two readings, so a swing that began again would show as a
    // progress of 0.
    EXPECT_FLOAT_EQ(anim->normalizedTime(), reached);
    EXPECT_EQ(PlayingEffects(), (std::vector<std::string>{"AttackF"}));

    // Together with the first 6 frames this makes 1.2 s, past the end of the swing and its single
    // event; a second blow would bring the damage to 8.
    engine.StepFrames(30);
    EXPECT_EQ(anim->currentState(), "Idle");
    EXPECT_FLOAT_EQ(cave->totalDamage, 4); // one landing frame, one blow
}

TEST_F(PlayerControllerTest, HoldingADirectionDuringASwingNeitherMovesNorTurnsTheKnight) {
    Key(KeyCode::A, true);
    engine.StepFrames(3);
    ASSERT_FLOAT_EQ(ScaleX(), -1);
    // The direction changes and the attack starts before another frame runs, so the knight enters
    // the swing still moving left at 6 and facing left.
    ReleaseAll();
    Key(KeyCode::D, true);
    pc->DoAttack();
    for (int frame = 0; frame < 27; ++frame) { // 0.9 s of the 1 s swing
        engine.StepFrames(1);
        ASSERT_EQ(anim->currentState(), "Attacking") << frame;
        // Already holds in the first frame, so the attack has to clear the walking speed before
        // the next physics step instead of letting it run on.
        EXPECT_NEAR(rig->velocity().x, 0, 1e-5) << frame;
        EXPECT_FLOAT_EQ(ScaleX(), -1) << frame;
    }
    // 33 frames are 1.1 s, just past the swing. D has been held throughout, so walking right
    // resumes without a new press.
    engine.StepFrames(6);
    EXPECT_EQ(anim->currentState(), "Walking");
    EXPECT_NEAR(rig->velocity().x, 6, 1e-4);
    EXPECT_FLOAT_EQ(ScaleX(), 1);
}

TEST_F(PlayerControllerTest, WithoutAnimatorTheKnightStillWalks) {
    // An empty reference stands for a knight with no animator assigned; both walking and attacking
    // have to cope with it.
    pc->mAnimator = engine::Ref<engine::Animator>();
    Key(KeyCode::D, true);
    engine.StepFrames(3);
    EXPECT_NEAR(rig->velocity().x, 6, 1e-4);
    pc->DoAttack(); // no swing to play: it only stops the knight for a step
    // The swing's sound does not depend on the animator.
    EXPECT_EQ(PlayingEffects(), (std::vector<std::string>{"AttackF"}));
}

TEST_F(PlayerControllerTest, TheImpactAppearsAtItsRootAndAPlayOnceEffectRemovesItself) {
    engine::GameObject* tpl = engine::GameObject::Create("Impact");
    // Position, scale and rotation all differ from the defaults, so a copy that kept any of the
    // template's values would fail the checks below.
    tpl->transform()->SetLocalPosition({3, 3, 0});
    tpl->transform()->SetLocalScale({2, 2, 1});
    tpl->transform()->SetLocalRotation(30);
    tpl->AddComponent<engine::SpriteRenderer>();
    auto* effect = tpl->AddComponent<SpriteAnimation>();
    // Two frames of 0.1 s each make the effect last about 0.2 s.
    effect->sprites = {std::make_shared<engine::Sprite>(), std::make_shared<engine::Sprite>()};
    effect->rate = 0.1f;
    effect->destoryPlayOnce = true;
    // The template stays inactive, so the copy has to be switched on by CreateImpact itself.
    tpl->SetActive(false);
    engine::GameObject* root = engine::GameObject::Create("ImpactRoot");
    root->transform()->SetPosition({5, 1, 0});
    pc->impactPrefab = tpl;
    pc->impactRoot = root->transform();

    pc->CreateImpact();
    ASSERT_EQ(root->transform()->childCount(), 1);
    engine::Transform* copy = root->transform()->GetChild(0);
    // The Ref can still be asked whether the object exists after it has been destroyed; a plain
    // pointer would dangle by then.
    engine::Ref<engine::GameObject> copyObject(copy->gameObject());
    EXPECT_TRUE(copyObject->activeSelf());
    EXPECT_EQ(copy->localPosition(), (engine::Vector3{0, 0, 0}));
    EXPECT_EQ(copy->localScale(), engine::Vector3::One());
    EXPECT_FLOAT_EQ(copy->localRotation(), 0);
    EXPECT_EQ(PlayingEffects(), (std::vector<std::string>{"Attack"}));

    // After 0.1 s the effect is still playing; the 6 frames that follow bring it to 0.3 s, past
    // its end.
    engine.StepFrames(3);
    EXPECT_TRUE(copyObject.Exists());
    engine.StepFrames(6);
    EXPECT_FALSE(copyObject.Exists());
    // Only the copy is removed. The template has to survive unchanged, because the next impact is
    // made from it.
    EXPECT_FALSE(tpl->activeSelf());
    EXPECT_EQ(root->transform()->childCount(), 0);
}
