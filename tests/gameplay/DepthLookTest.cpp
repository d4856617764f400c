// The pictures that follow progress: the cave's depth band for the richest ore of its layer,
// the flourish when the cave goes deeper or the weapon gets better, and thrown ore taking the
// night's colour when made at night.
#include <gtest/gtest.h>

#include "GameplayFixture.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/TweenScale.h"
#include "gameplay/CaveDepthLook.h"
#include "gameplay/MineCave.h"
#include "gameplay/NightDayCtrl.h"
#include "gameplay/NightDayItem.h"
#include "gameplay/NightDayJoin.h"
#include "gameplay/ProgressFlourish.h"

using gameplaytest::GameplayTest;

namespace {

// Builds one row of the cave table; fields not named here keep the defaults of CaveData.
CaveData Layer(int layer, int needDamage, std::vector<int> outPut) {
    CaveData d;
    d.layer = layer;
    d.needDamage = needDamage;
    d.outPut = std::move(outPut);
    return d;
}

class DepthLookTest : public GameplayTest {
protected:
    /// Layers 1 (copper), 2 (copper and iron), 3 (copper and gold), 4 (nothing), reached with
    /// 10 damage per blow; a cave with its band overlay and a flourish under its sign.
    void SetUp() override {
        // The callback replaces the cave table as part of starting the manager, so the layers used
        // by the tests are these four.
        gm = StartManager([](GameManager& m) {
            m.caveDataList = {Layer(1, 0, {1, 1}), Layer(2, 10, {2, 1}), Layer(3, 30, {1, 4, 1}),
                              Layer(4, 60, {})};
        });
        // Set after the manager has started, because starting works these values out from the
        // equipped weapon and food and would overwrite them.
        gm->playerAttributeData.damage = 10;
        gm->playerAttributeData.power = 100;
        engine::GameObject* go = engine::GameObject::Create("Cave");
        cave = go->AddComponent<MineCave>();
        cave->layerText = go->AddComponent<engine::TextMesh>();
        cave->mineFirePos = gameplaytest::ChildObject("FirePos", go->transform())->transform();
        gm->mineCave = cave;
        cave->SetMaxLayer();

        engine::GameObject* band = gameplaytest::ChildObject("Band", go->transform());
        bandRender = band->AddComponent<engine::SpriteRenderer>();
        look = go->AddComponent<CaveDepthLook>();
        look->mineCave = cave;
        look->bandRender = bandRender;
        // The tests compare sprite pointers, so empty sprites will do as long as they are separate
        // objects. The index is the ore id less one: copper, ore 1, is bands[0], and gold, ore 4,
        // is bands[3].
        for (int i = 0; i < 4; ++i)
            bands.push_back(std::make_shared<engine::Sprite>());
        look->bandSprites = bands;

        engine::GameObject* sign = gameplaytest::ChildObject("Sign", go->transform());
        punch = sign->AddComponent<engine::TweenScale>();
        punch->from = {1.4f, 1.4f, 1};
        punch->to = engine::Vector3::One();
        punch->duration = 0.4f;
        // The punch begins disabled, so finding it enabled later proves that the flourish started
        // it.
        punch->SetEnabled(false);
        // The template is not placed under the sign, so the sign's child count is the number of
        // bursts made.
        sparkle = engine::GameObject::Create("Sparkle");
        sparkle->SetActive(false);
        flourish = go->AddComponent<ProgressFlourish>();
        flourish->mineCave = cave;
        flourish->punch = punch;
        flourish->sparklePrefab = sparkle;
        flourish->sparkleRoot = sign->transform();
        // This first frame lets the overlay and the flourish take in the starting layer, so that
        // the tests see later changes measured against it.
        engine.StepFrames(1);
    }

    // One complete blow in the order the tests rely on: the damage, then the fall, then a frame in
    // which the overlay and the flourish notice the new layer.
    void Blow() {
        cave->OnHurt();
        cave->OnFall();
        engine.StepFrames(1);
    }

    // Plain pointers filled in by SetUp. The objects are created through the engine, and this
    // class does not delete them.
    GameManager* gm = nullptr;
    MineCave* cave = nullptr;
    CaveDepthLook* look = nullptr;
    engine::SpriteRenderer* bandRender = nullptr;
    std::vector<std::shared_ptr<engine::Sprite>> bands;
    engine::TweenScale* punch = nullptr;
    engine::GameObject* sparkle = nullptr;
    ProgressFlourish* flourish = nullptr;
};

} // namespace

TEST_F(DepthLookTest, TheBandIsTheRichestOreTheLayerThrows) {
    struct Case {
        int layer, ore;
    } cases[] = {{1, 1}, {2, 2}, {3, 4}, {4, 0}, {9, 0}};
    // Layer 3 lists its ores as 1, 4, 1, so the richest is neither the first nor the last. Layer 4
    // throws nothing and layer 9 has no row; both give 0, meaning no ore.
    for (const Case& c : cases)
        EXPECT_EQ(CaveDepthLook::BandOre(c.layer), c.ore) << "layer " << c.layer;
}

TEST_F(DepthLookTest, TheOverlayFollowsTheLayerAndKeepsItsBandWhereNoneIsDrawn) {
    EXPECT_EQ(bandRender->sprite, bands[0]) << "layer 1 throws copper";
    Blow(); // 10 damage: layer 1 still (the cave withstands the first deeper fall)
    Blow(); // 20: layer 2
    ASSERT_EQ(cave->CurLayer(), 2);
    EXPECT_EQ(bandRender->sprite, bands[1]);

    look->bandSprites.resize(2); // no picture for gold: the band shown so far stays
    // The loop is bounded so that a cave which never gets deeper fails at the assertion below
    // instead of hanging the test.
    for (int i = 0; i < 3 && cave->CurLayer() < 3; ++i)
        Blow();
    ASSERT_EQ(cave->CurLayer(), 3);
    EXPECT_EQ(bandRender->sprite, bands[1]);

    // These frames pass without a blow, which is what lets the cave close. The picture for copper
    // is still in the shortened list, so the overlay changes again.
    engine.StepFrames(5 * 30 + 2); // the cave closes up: layer 1
    ASSERT_EQ(cave->CurLayer(), 1);
    EXPECT_EQ(bandRender->sprite, bands[0]);
}

TEST_F(DepthLookTest, EachLayerShowsTheBandOfItsOre) {
    // Five blows make at most 50 damage, enough for the 30 of layer 3 but short of the 60 of layer
    // 4, and the loop stops as soon as layer 3 is reached.
    for (int i = 0; i < 5 && cave->CurLayer() < 3; ++i)
        Blow();
    ASSERT_EQ(cave->CurLayer(), 3);
    EXPECT_EQ(bandRender->sprite, bands[3]) << "layer 3's richest ore is gold";
}

TEST_F(DepthLookTest, AFlourishPlaysWhenTheCaveGoesDeeperNeverWhenItClosesUp) {
    EXPECT_EQ(flourish->flourishCount, 0) << "the first frame is no step";
    Blow();
    EXPECT_EQ(flourish->flourishCount, 0) << "still layer 1";
    Blow();
    ASSERT_EQ(cave->CurLayer(), 2);
    EXPECT_EQ(flourish->flourishCount, 1);
    EXPECT_TRUE(punch->enabled()) << "the sign's punch runs";
    EXPECT_EQ(flourish->sparkleRoot.Get()->childCount(), 1) << "one burst under the sign";

    // Going from layer 2 back to 1 is a change of layer too. The count must stay at 1, which shows
    // that the direction matters and not just the difference.
    engine.StepFrames(5 * 30 + 2);
    ASSERT_EQ(cave->CurLayer(), 1);
    EXPECT_EQ(flourish->flourishCount, 1);
}

TEST_F(DepthLookTest, AFlourishPlaysForABetterWeaponOnly) {
    flourish->watch = FlourishWatch::Weapon;
    gm->playerData.curWeaponId = 1;
    engine.StepFrames(1);
    // The count is taken after a frame with weapon 1, so whatever the switch to watching weapons
    // did is already included and the checks measure later steps alone.
    const int before = flourish->flourishCount;
    gm->playerData.curWeaponId = 2;
    engine.StepFrames(1);
    EXPECT_EQ(flourish->flourishCount, before + 1);
    gm->playerData.curWeaponId = 1;
    engine.StepFrames(1);
    EXPECT_EQ(flourish->flourishCount, before + 1) << "going back to a weaker one is no upgrade";
}

TEST_F(DepthLookTest, AWeaponBoughtInTheShopFlourishesOnceTheShopIsClosed) {
    flourish->watch = FlourishWatch::Weapon;
    engine::GameObject* shop = engine::GameObject::Create("ShopRoot");
    flourish->holdWhileShown = shop;
    gm->playerData.curWeaponId = 1;
    shop->SetActive(false);
    engine.StepFrames(1);
    const int before = flourish->flourishCount;
    shop->SetActive(true);
    gm->playerData.curWeaponId = 2;
    // Several frames pass while the shop is shown, so the upgrade is clearly held back. It must
    // not be forgotten either: one frame after the shop closes, the flourish plays.
    engine.StepFrames(3);
    EXPECT_EQ(flourish->flourishCount, before) << "hidden behind the shop";
    shop->SetActive(false);
    engine.StepFrames(1);
    EXPECT_EQ(flourish->flourishCount, before + 1);
}

TEST_F(DepthLookTest, OreMadeAtNightTakesTheNightColour) {
    const engine::Color night{0.8f, 0.82f, 0.95f, 1};
    engine::GameObject* cycle = engine::GameObject::Create("NightDay");
    auto* ctrl = cycle->AddComponent<NightDayCtrl>();
    // The cycle's Start sets it to day, so it has to run before the test asks for night, or it
    // would undo the change.
    engine.StepFrames(1);

    // Makes a piece of ore under the current state of the cycle and steps one frame, in which the
    // joining component can give it its colour, then returns the renderer to check.
    auto makePiece = [&] {
        engine::GameObject* go = engine::GameObject::Create("Ore");
        auto* item = go->AddComponent<NightDayItem>();
        item->itemRender = go->AddComponent<engine::SpriteRenderer>();
        item->nightColor = night;
        go->AddComponent<NightDayJoin>()->item = item;
        engine.StepFrames(1);
        return item->itemRender.Get();
    };
    EXPECT_EQ(makePiece()->color, engine::Color::White()) << "by day";
    ctrl->TweenDN(DayNightState::Night);
    EXPECT_EQ(makePiece()->color, night) << "at night";
}

TEST_F(DepthLookTest, OreFollowsTheFirstActiveCycle) {
    const engine::Color night{0.8f, 0.82f, 0.95f, 1};
    struct Case {
        const char* name;
        bool firstActive, firstAtNight, withSecond, secondAtNight;
        bool expectNight;
    };
    // The rule under test: inactive cycles are passed over, and the first active one decides even
    // if a later one is at night. With no active cycle the piece keeps its white colour, as in the
    // first row.
    const Case cases[] = {
        {"one cycle, inactive, at night", false, true, false, false, false},
        {"one cycle, active, at night", true, true, false, false, true},
        {"first by day, second at night", true, false, true, true, false},
        {"first inactive, second at night", false, false, true, true, true},
    };
    for (const Case& c : cases) {
        // Collects the cycles and the ore of one case for destruction at its end; a cycle left
        // behind could be taken as the first active one in the next case.
        std::vector<engine::GameObject*> made;
        std::vector<std::pair<NightDayCtrl*, bool>> cycles;
        auto makeCycle = [&](bool active, bool atNight) {
            engine::GameObject* go = engine::GameObject::Create("NightDay");
            cycles.emplace_back(go->AddComponent<NightDayCtrl>(), atNight);
            go->SetActive(active);
            made.push_back(go);
        };
        makeCycle(c.firstActive, c.firstAtNight);
        if (c.withSecond) makeCycle(true, c.secondAtNight);
        engine.StepFrames(1); // their Start begins by day
        // Inactive cycles are given their state as well, so the first case really has a cycle at
        // night that has to be ignored.
        for (auto [ctrl, atNight] : cycles)
            ctrl->TweenDN(atNight ? DayNightState::Night : DayNightState::Day);
        engine::GameObject* piece = engine::GameObject::Create("Ore");
        auto* item = piece->AddComponent<NightDayItem>();
        item->itemRender = piece->AddComponent<engine::SpriteRenderer>();
        item->nightColor = night;
        piece->AddComponent<NightDayJoin>()->item = item;
        made.push_back(piece);
        engine.StepFrames(1);
        EXPECT_EQ(item->itemRender.Get()->color, c.expectNight ? night : engine::Color::White()) << c.name;
        for (engine::GameObject* go : made)
            engine::Destroy(go);
        // Destruction is completed by a frame step, so the next case starts without these objects.
        engine.StepFrames(1);
    }
}
