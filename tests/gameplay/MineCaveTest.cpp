// The mine cave: the layer walk with its waiting counts, the cap by the knight's power, the
// reset after 5 s without a blow, the drawing order of thrown pieces and the hit animation.
#include <gtest/gtest.h>

#include "GameplayFixture.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "gameplay/MineCave.h"
#include "gameplay/MineObject.h"

using gameplaytest::GameplayTest;

namespace {

// Plays blows against a cave built in code and checks which layer it reaches, what it throws and
// when it falls back. Start fills the manager's layer table and the knight's damage and power,
// then builds the cave; SetMaxLayer turns power into the deepest layer allowed. Each blow is
// OnHurt, which adds damage and restarts the reset timer, followed by OnFall, which moves the
// layer and throws its ore. Most tests have no animator and make these calls by hand; the last one
// lets the clip's events make them. The waiting counter is carried from blow to blow, so the
// results depend on the order of calls.
CaveData Layer(int layer, int needDamage, int needPower, std::vector<int> outPut = {}) {
    CaveData d;
    d.layer = layer;
    d.needDamage = needDamage;
    d.needPower = needPower;
    d.outPut = std::move(outPut);
    return d;
}

MineData Ore(int id, int value) {
    MineData m;
    m.id = id;
    m.mineValue = value;
    return m;
}

class MineCaveTest : public GameplayTest {
protected:
    /// A manager with the layer table and the knight's damage and power, and a cave with a
    /// layer label and a fire point at (4, 1).
    void Start(std::vector<CaveData> layers, float damage, float power) {
        gm = StartManager([&](GameManager& m) {
            m.caveDataList = std::move(layers);
            m.mineDataList = {Ore(1, 5)};
        });
        // Written after the manager has started, so the tests get exactly these values whatever
        // the start left in the attributes.
        gm->playerAttributeData.damage = damage;
        gm->playerAttributeData.power = power;
        engine::GameObject* go = engine::GameObject::Create("MineCave");
        cave = go->AddComponent<MineCave>();
        cave->layerText = go->AddComponent<engine::TextMesh>();
        engine::GameObject* fire = gameplaytest::ChildObject("FirePos", go->transform());
        fire->transform()->SetPosition({4, 1, 0});
        cave->mineFirePos = fire->transform();
        gm->mineCave = cave;
    }

    /// An inactive ore template of kind `id` in the cave's template list.
    MineObject* AddTemplate(int id) {
        engine::GameObject* go = engine::GameObject::Create("Ore" + std::to_string(id));
        go->SetActive(false);
        auto* ore = go->AddComponent<MineObject>();
        ore->id = id;
        ore->mineIcon = go->AddComponent<engine::SpriteRenderer>();
        // Equal bounds leave nothing to chance in the throw: its strength is always 1.
        ore->minX = ore->maxX = 1;
        cave->minePrefabList.push_back(ore);
        return ore;
    }

    // Stands in for one full hit animation. The order matters: OnFall compares the layers' needs
    // with a total that must already include this blow.
    void Blow() {
        cave->OnHurt();
        cave->OnFall();
    }

    GameManager* gm = nullptr;
    MineCave* cave = nullptr;
};

} // namespace

TEST_F(MineCaveTest, LayersAreEnteredOneAtATimeAfterTheWaitingCount) {
    Start({Layer(1, 0, 0), Layer(2, 10, 0), Layer(3, 30, 0)}, 10, 0);
    cave->SetMaxLayer();
    ASSERT_EQ(cave->MaxLayer(), 3);

    struct Step {
        float damage;
        int layer;
        int counter;
    };
    // With 10 damage a blow, blow 1 already meets layer 2's need of 10 but only takes the counter
    // from 0 to -1. Blow 2 finds it below 0, enters layer 2 and sets it to that layer's waiting
    // count, 1. Blows 3 and 4 meet layer 3's need of 30 but count down 1, 0, -1, and blow 5 enters
    // layer 3. Blow 6 leaves the counter at 1 because there is no deeper layer to wait for.
    const Step steps[] = {{10, 1, -1}, {20, 2, 1}, {30, 2, 0}, {40, 2, -1}, {50, 3, 1}, {60, 3, 1}};
    int blow = 0;
    for (const Step& s : steps) {
        ++blow;
        Blow();
        EXPECT_FLOAT_EQ(cave->totalDamage, s.damage) << "blow " << blow;
        EXPECT_EQ(cave->CurLayer(), s.layer) << "blow " << blow;
        EXPECT_EQ(cave->AddLayerMustAttackCount(), s.counter) << "blow " << blow;
        EXPECT_EQ(cave->layerText->text, std::to_string(s.layer)) << "blow " << blow;
    }
}

TEST_F(MineCaveTest, EnteringADeeperLayerWritesTheCounterLine) {
    Start({Layer(1, 0, 0), Layer(2, 10, 0)}, 10, 0);
    cave->SetMaxLayer();
    engine::LogCapture log;
    Blow();
    // This line gives the layer reached for and the counter before it is lowered. The same first
    // blow in the step table leaves the cave on layer 1 with the counter at -1, which is why the
    // last line checked still reports layer 1.
    EXPECT_TRUE(log.Contains(" addLayerMustAttackCount 0   cur layer 2"));
    EXPECT_TRUE(log.Contains("totalDamage 10"));
    EXPECT_TRUE(log.Contains("当前layer是:  1"));
}

TEST_F(MineCaveTest, TooLittlePowerKeepsTheFirstLayerWhateverTheDamage) {
    // Power 49 is one short of layer 2's need, while ten blows bring 100 damage, well past the 30
    // that layer 3 asks for. Only the power cap can hold the cave at layer 1.
    Start({Layer(1, 0, 0), Layer(2, 10, 50), Layer(3, 30, 100)}, 10, 49);
    cave->SetMaxLayer();
    EXPECT_EQ(cave->MaxLayer(), 1);
    for (int blow = 1; blow <= 10; ++blow) {
        Blow();
        EXPECT_EQ(cave->CurLayer(), 1) << "blow " << blow;
    }
}

TEST_F(MineCaveTest, MaxLayerIsTheRowWithTheLargestNeedPowerNotAbovePower) {
    struct Case {
        float power;
        int maxLayer;
    };
    // The cases sit on both sides of each limit: 49.5 must not be rounded up to 50, and a power
    // equal to the need is enough. Power beyond the last row stays at layer 3.
    const Case cases[] = {{0, 1}, {49.5f, 1}, {50, 2}, {99, 2}, {100, 3}, {1000, 3}};
    Start({Layer(1, 0, 0), Layer(2, 10, 50), Layer(3, 30, 100)}, 10, 0);
    for (const Case& c : cases) {
        gm->playerAttributeData.power = c.power;
        cave->SetMaxLayer();
        EXPECT_EQ(cave->MaxLayer(), c.maxLayer) << "power " << c.power;
    }
}

TEST_F(MineCaveTest, WeakerEquipmentPullsTheLayerDownAtTheNextFall) {
    Start({Layer(1, 0, 0), Layer(2, 10, 0), Layer(3, 30, 20)}, 10, 20);
    cave->SetMaxLayer();
    for (int i = 0; i < 5; ++i)
        Blow();
    ASSERT_EQ(cave->CurLayer(), 3);
    // Layer 3 needs power 20 and layer 2 needs none, so the cap drops to 2. The next blow brings
    // the damage to 60, enough for layer 3, yet the cave must come up to layer 2.
    gm->playerAttributeData.power = 0;
    cave->SetMaxLayer();
    EXPECT_EQ(cave->MaxLayer(), 2);
    Blow();
    EXPECT_EQ(cave->CurLayer(), 2);
}

TEST_F(MineCaveTest, FiveSecondsWithoutABlowResetLayerAndDamageButNotTheCounter) {
    Start({Layer(1, 0, 0), Layer(2, 10, 0), Layer(3, 30, 0)}, 10, 0);
    cave->SetMaxLayer();
    // Four blows stop just before layer 3 would be entered, with the counter at -1. That value
    // differs from the starting 0, so the test can tell a kept counter from a reset one.
    for (int i = 0; i < 4; ++i)
        Blow();
    ASSERT_EQ(cave->CurLayer(), 2);
    ASSERT_EQ(cave->AddLayerMustAttackCount(), -1);

    engine.StepFrames(145); // 4.83 s
    EXPECT_EQ(cave->CurLayer(), 2);
    EXPECT_FLOAT_EQ(cave->totalDamage, 40);
    engine.StepFrames(10); // 5.17 s
    EXPECT_EQ(cave->CurLayer(), 1);
    EXPECT_FLOAT_EQ(cave->totalDamage, 0);
    EXPECT_EQ(cave->layerText->text, "1");
    EXPECT_EQ(cave->AddLayerMustAttackCount(), -1);
    EXPECT_EQ(cave->MaxLayer(), 3);

    // The counter below 0 lets the first deeper-reaching fall enter layer 2 at once.
    Blow();
    // Had the reset put the counter back to 0, this blow would only have lowered it to -1 and left
    // the cave on layer 1.
    EXPECT_EQ(cave->CurLayer(), 2);
    EXPECT_EQ(cave->AddLayerMustAttackCount(), 1);
}

TEST_F(MineCaveTest, ABlowRestartsTheResetTimer) {
    Start({Layer(1, 0, 0), Layer(2, 10, 0)}, 10, 0);
    cave->SetMaxLayer();
    Blow();
    Blow();
    ASSERT_EQ(cave->CurLayer(), 2);
    engine.StepFrames(120); // 4 s
    // Only OnHurt is called, which shows that the hurt itself restarts the timer without a fall.
    // The total of 30 below is three hurts of 10.
    cave->OnHurt();
    engine.StepFrames(120); // 4 s since the last blow, 8 s since the first
    EXPECT_EQ(cave->CurLayer(), 2);
    EXPECT_FLOAT_EQ(cave->totalDamage, 30);
    cave->ResetLayer();
    EXPECT_EQ(cave->CurLayer(), 1);
    EXPECT_FLOAT_EQ(cave->totalDamage, 0);
}

TEST_F(MineCaveTest, WaitingCountByLayer) {
    Start({Layer(1, 0, 0)}, 0, 0);
    // The pairs take both ends of each band: 1 to 4 wait 1, 5 to 9 wait 2, 10 to 19 wait 3 and 20
    // to 25 wait 4. Layers below 1 or above 25 wait 0. The table holds only layer 1, so the count
    // comes from the argument and not from the rows.
    const std::pair<int, int> cases[] = {{-1, 0}, {0, 0},  {1, 1},  {4, 1},  {5, 2},  {9, 2},
                                         {10, 3}, {19, 3}, {20, 4}, {25, 4}, {26, 0}, {100, 0}};
    for (auto [layer, count] : cases)
        EXPECT_EQ(cave->AddLayerAttackCount(layer), count) << "layer " << layer;
}

TEST_F(MineCaveTest, EachOreIdOfTheLayerIsThrownNearTheFirePointAndTheDrawingOrderWrapsAfterFifty) {
    Start({Layer(1, 0, 0, std::vector<int>(51, 1))}, 1, 0);
    MineObject* tpl = AddTemplate(1);
    // A second kind that the layer does not list, so a piece picked without regard to its ore id
    // would show up in the id check.
    AddTemplate(2);
    cave->SetMaxLayer();
    Blow();

    engine::Transform* fire = cave->mineFirePos.Get();
    ASSERT_EQ(fire->childCount(), 51);
    for (int i = 0; i < 51; ++i) {
        engine::GameObject* piece = fire->GetChild(i)->gameObject();
        auto* ore = piece->GetComponent<MineObject>();
        ASSERT_NE(ore, nullptr);
        EXPECT_EQ(ore->id, 1);
        EXPECT_TRUE(piece->activeSelf());
        // Piece 0 gets order 1, piece 49 gets 50 and piece 50 starts again at 1, which leaves 2 as
        // the next order for GetMineLayer.
        EXPECT_EQ(piece->GetComponent<engine::SpriteRenderer>()->sortingOrder, i % 50 + 1) << "piece " << i;
        engine::Vector3 p = piece->transform()->position();
        // The fire point is at x = 4, so a piece may start from 2 to the left of it to 2.2 to the
        // right. No frame has run since the throw, so these are still the starting places.
        EXPECT_GE(p.x, 2.f);
        EXPECT_LE(p.x, 6.2f);
        EXPECT_FLOAT_EQ(p.y, 1);
        EXPECT_EQ(piece->transform()->localScale(), engine::Vector3::One());
    }
    EXPECT_FALSE(tpl->gameObject()->activeSelf());
    EXPECT_EQ(cave->GetMineLayer(), 2);
}

TEST_F(MineCaveTest, TemplatesAreFoundByOreIdAndMissingOnesAreSkipped) {
    // The ids are listed in another order than the templates are added, so the children show that
    // pieces follow the layer's list. Id 7 leaves no gap among them.
    Start({Layer(1, 0, 0, {2, 7, 1})}, 1, 0);
    MineObject* one = AddTemplate(1);
    MineObject* two = AddTemplate(2);
    EXPECT_EQ(cave->GetMinePrefab(1), one);
    EXPECT_EQ(cave->GetMinePrefab(2), two);
    EXPECT_EQ(cave->GetMinePrefab(7), nullptr);

    cave->SetMaxLayer();
    engine::LogCapture log;
    Blow();
    engine::Transform* fire = cave->mineFirePos.Get();
    ASSERT_EQ(fire->childCount(), 2);
    EXPECT_EQ(fire->GetChild(0)->gameObject()->GetComponent<MineObject>()->id, 2);
    EXPECT_EQ(fire->GetChild(1)->gameObject()->GetComponent<MineObject>()->id, 1);
    EXPECT_TRUE(log.Contains("no ore template for ore id 7"));
}

TEST_F(MineCaveTest, TheSignShowsALayerSetFromOutsideAsItShowsTheCavesOwn) {
    Start({Layer(1, 0, 0), Layer(2, 10, 0)}, 10, 0);
    // The way the automation driver sets it: through the reflected working field.
    const engine::FieldInfo* field = engine::TypeOf<MineCave>().FindField("curLayer");
    ASSERT_NE(field, nullptr);
    // Layer 24 is neither in the table nor within the cap: a write through the field is taken as
    // it is, and the label must follow without a blow.
    for (int layer : {24, 3, 1}) {
        engine::ReadContext read;
        ASSERT_TRUE(field->Set(cave, engine::Value(layer), read)) << layer;
        EXPECT_EQ(cave->CurLayer(), layer);
        EXPECT_EQ(cave->layerText->text, std::to_string(layer));
        engine::WriteContext write;
        EXPECT_EQ(field->Get(cave, write).AsInt(), layer);
    }
}

TEST_F(MineCaveTest, WithoutSetMaxLayerNoLayerIsReachedAndNothingIsThrown) {
    // Layer 1 asks for no damage and no power, so nothing but the unset cap keeps the cave at 0.
    Start({Layer(1, 0, 0, {1})}, 1, 0);
    AddTemplate(1);
    Blow();
    EXPECT_EQ(cave->CurLayer(), 0);
    EXPECT_EQ(cave->mineFirePos->childCount(), 0);
}

TEST_F(MineCaveTest, TheHitAnimationCallsSetMaxLayerAndOnFallAndABlowDuringItDoesNotRestartIt) {
    InstallAnimation();
    Start({Layer(1, 0, 0, {1, 1})}, 1, 0);
    AddTemplate(1);
    auto* anim = cave->gameObject()->AddComponent<engine::Animator>();
    // SetMaxLayer must come before OnFall in the clip, since a fall without a cap throws nothing.
    anim->controller = gameplaytest::Controller(
        {{"Idle"}, {"MineCave", 0.3f, {{0.1f, "SetMaxLayer"}, {0.2f, "OnFall"}}, "Idle"}});
    cave->mAnimator = anim;
    engine.StepFrames(1);

    cave->OnHurt();
    EXPECT_EQ(anim->currentState(), "MineCave");
    engine.StepFrames(4); // 0.13 s
    cave->OnHurt();
    // About 0.13 s of the 0.3 s clip has run, roughly 0.44 of it; a restart by the second OnHurt
    // would have put this back to 0.
    EXPECT_GT(anim->normalizedTime(), 0.3f);
    engine.StepFrames(4); // 0.27 s
    EXPECT_EQ(cave->MaxLayer(), 1);
    EXPECT_EQ(cave->mineFirePos->childCount(), 2);
    // These frames pass the clip's end at 0.3 s. The count must stay at 2, one piece for each
    // listed id, as a second run of OnFall would make it 4.
    engine.StepFrames(3);
    EXPECT_EQ(anim->currentState(), "Idle");
    EXPECT_EQ(cave->mineFirePos->childCount(), 2);
}
