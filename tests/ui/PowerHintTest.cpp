// The one-time line for a weapon too weak for the next layer: shown when the cave's damage
// reaches the next layer but the power does not, after the pickup hint, for a few seconds or
// until a stronger weapon; remembered across a restart of the store; a damaged or
// wrong-typed flag shows it again.
#include <gtest/gtest.h>

#include "HintFlags.h"
#include "PanelFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/Transform.h"
#include "gameplay/MineCave.h"
#include "ui/OreHint.h"
#include "ui/PowerHint.h"

namespace {

using paneltest::PanelTest;

class PowerHintTest : public PanelTest {
protected:
    /// The game manager with a cave whose layer 2 needs 10 damage and power 5, and the hint
    /// (with no pickup hint to wait for unless `ore` is given).
    void SetUp() override {
        MakeLocalization("hint_weaponTooWeak=Too weak to dig deeper. Buy a better weapon!");
        gm = StartManager([&](GameManager& g) {
            paneltest::HintCave made;
            made.AddTo(g);
            cave = made.cave;
            fire = made.fire;
            g.caveDataList = {{1, 0, 0, {}}, {2, 10, 5, {}}};
        });
        MakeUIManager();
    }
    PowerHint* Make(OreHint* ore = nullptr) {
        engine::GameObject* root = Element("PowerHint");
        auto* hint = root->AddComponent<PowerHint>();
        engine::GameObject* pill = Element("Pill", root->transform());
        hint->hintRoot = pill;
        hint->label = MakeText("Text", pill->transform());
        hint->oreHint = ore;
        engine.StepFrames(1);
        return hint;
    }
    /// The cave's damage and the player's power, then one frame.
    void Dig(float damage, float power) {
        cave->totalDamage = damage;
        gm->playerAttributeData.power = power;
        engine.StepFrames(1);
    }
    static bool PillShown(PowerHint* h) { return h->hintRoot.Get()->activeSelf(); }

    GameManager* gm = nullptr;
    MineCave* cave = nullptr;
    engine::Transform* fire = nullptr;
};

TEST_F(PowerHintTest, ShowsOnlyWhenThePowerAndNotTheDamageHoldsTheNextLayerBack) {
    struct Case {
        const char* what;
        float damage, power;
        bool shows;
    };
    const Case cases[] = {
        {"damage reaches, power short", 10, 4, true},
        {"far more damage, no power", 500, 0, true},
        {"damage short", 9, 0, false},
        {"damage reaches, power enough", 10, 5, false},
        {"no damage", 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Prefs::DeleteKey(PowerHint::kSeenKey);
        cave->totalDamage = 0;
        PowerHint* hint = Make();
        Dig(c.damage, c.power);
        EXPECT_EQ(PowerHint::PowerHoldsTheCaveBack(), c.shows);
        EXPECT_EQ(PillShown(hint), c.shows);
        EXPECT_EQ(cave->CurLayer(), 1) << "the cave's layer is left alone";
        engine::Destroy(hint->gameObject());
        engine.StepFrames(1);
    }
}

TEST_F(PowerHintTest, StaysAFewSecondsThenNeverAgainEvenAfterTheStoreIsReopened) {
    PowerHint* hint = Make();
    Dig(20, 0);
    ASSERT_TRUE(PillShown(hint));
    EXPECT_EQ(hint->label.Get()->text, "Too weak to dig deeper. Buy a better weapon!");
    EXPECT_FALSE(engine::Prefs::HasKey(PowerHint::kSeenKey)) << "nothing is stored while it shows";
    Dig(0, 0); // the cave closing up does not cut the line short
    engine.StepFrames(int(hint->showSeconds * 30) - 3);
    EXPECT_TRUE(PillShown(hint));
    engine.StepFrames(3);
    EXPECT_FALSE(PillShown(hint));
    EXPECT_TRUE(hint->IsDone());
    EXPECT_EQ(engine::Prefs::GetInt(PowerHint::kSeenKey, 0), 1);
    Dig(20, 0);
    EXPECT_FALSE(PillShown(hint)) << "once is enough";

    // The game started again: the same file, opened afresh.
    engine::SettingsStore reopened(dataDir.path / "settings.db");
    engine::Prefs::Use(&reopened);
    PowerHint* again = Make();
    Dig(20, 0);
    EXPECT_FALSE(PillShown(again));
    engine::Prefs::Use(engine.settings());
}

TEST_F(PowerHintTest, AStrongerWeaponEndsItAtOnce) {
    PowerHint* hint = Make();
    Dig(20, 2);
    ASSERT_TRUE(PillShown(hint));
    Dig(20, 8);
    EXPECT_FALSE(PillShown(hint));
    EXPECT_EQ(engine::Prefs::GetInt(PowerHint::kSeenKey, 0), 1);
}

TEST_F(PowerHintTest, WaitsUntilThePickupHintIsDone) {
    engine::GameObject* oreGo = Element("OreHint");
    auto* ore = oreGo->AddComponent<OreHint>();
    ore->hintRoot = Element("Pill", oreGo->transform());
    engine.StepFrames(1);
    engine::GameObject::Create("Ore1(Clone)")->transform()->SetParent(fire);
    PowerHint* hint = Make(ore);
    Dig(20, 0);
    ASSERT_TRUE(ore->IsShowing());
    EXPECT_FALSE(PillShown(hint)) << "not both at once";
    gm->AddCoin(1);
    engine.StepFrames(1);
    ASSERT_TRUE(ore->IsDone());
    engine.StepFrames(1);
    EXPECT_TRUE(PillShown(hint));
}

TEST_F(PowerHintTest, OnlyAStoredIntegerOneKeepsItAway) {
    for (const paneltest::StoredFlag& c : paneltest::StoredFlags()) {
        SCOPED_TRACE(c.what);
        engine::Prefs::DeleteKey(PowerHint::kSeenKey);
        c.store(PowerHint::kSeenKey);
        PowerHint* hint = Make();
        Dig(20, 0);
        EXPECT_EQ(PillShown(hint), c.shows);
        EXPECT_EQ(gm->playerData.coin, 0) << "the flag changes nothing else";
        engine::Destroy(hint->gameObject());
        engine.StepFrames(1);
    }
}

TEST_F(PowerHintTest, WithoutItsTextTheGamesOwnChineseLineShows) {
    MakeLocalization("other=x");
    PowerHint* hint = Make();
    Dig(20, 0);
    EXPECT_EQ(hint->label.Get()->text, "武器太弱，挖不深了。去买把更好的吧！");
}

} // namespace
