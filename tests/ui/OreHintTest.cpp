// The one-time pickup hint: shown once the cave has thrown ore, gone with the first piece
// collected, remembered; a damaged or wrong-typed flag shows it again.
#include <gtest/gtest.h>

#include "HintFlags.h"
#include "PanelFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/Transform.h"
#include "gameplay/MineCave.h"
#include "ui/OreHint.h"

namespace {

using paneltest::PanelTest;

// Follows the pickup hint from hidden, through shown, to done, and checks which stored flags keep
// it away. Make() builds the manager with its cave, then the canvas, then the hint, and one frame
// starts it. From there a test changes the world, by ThrowOre() or by adding coins, and steps a
// frame, because the hint reacts to what it finds when frames run.
class OreHintTest : public PanelTest {
protected:
    /// The game manager with a cave, and the hint (started by one frame).
    OreHint* Make() {
        // The cave and its fire transform are copied out of the setup callback because ThrowOre()
        // needs the transform later.
        gm = StartManager([&](GameManager& g) {
            paneltest::HintCave made;
            made.AddTo(g);
            cave = made.cave;
            fire = made.fire;
        });
        // Must come before the first Element() call, which uses the canvas as the default parent
        // only once it exists.
        MakeUIManager();
        engine::GameObject* root = Element("OreHint");
        auto* hint = root->AddComponent<OreHint>();
        engine::GameObject* pill = Element("Pill", root->transform());
        hint->hintRoot = pill;
        hint->label = MakeText("Text", pill->transform());
        // The pill and label are assigned before this frame, so the hint has both when it starts.
        engine.StepFrames(1);
        return hint;
    }
    void ThrowOre() {
        // A child under the fire transform is what counts as ore being out; no real throw is
        // needed.
        engine::GameObject::Create("Ore1(Clone)")->transform()->SetParent(fire);
        engine.StepFrames(1);
    }
    bool PillShown(OreHint* h) { return h->hintRoot.Get()->activeSelf(); }

    GameManager* gm = nullptr;
    MineCave* cave = nullptr;
    engine::Transform* fire = nullptr;
};

TEST_F(OreHintTest, ShowsWhenOreIsOutAndGoesForGoodWithTheFirstPickup) {
    MakeLocalization("hint_collectOre=Walk over the ore to pick it up!");
    OreHint* hint = Make();
    EXPECT_FALSE(PillShown(hint)) << "no ore yet";
    engine.StepFrames(5);
    EXPECT_FALSE(hint->IsShowing());
    ThrowOre();
    EXPECT_TRUE(PillShown(hint));
    EXPECT_EQ(hint->label.Get()->text, "Walk over the ore to pick it up!");
    EXPECT_FALSE(engine::Prefs::HasKey(OreHint::kSeenKey)) << "nothing is stored while it shows";
    // Gaining a coin stands for collecting the first piece; the frame after it lets the hint
    // notice.
    gm->AddCoin(1);
    engine.StepFrames(1);
    EXPECT_FALSE(PillShown(hint));
    EXPECT_TRUE(hint->IsDone());
    EXPECT_EQ(engine::Prefs::GetInt(OreHint::kSeenKey, 0), 1);
    // Ore is out again, so only the remembered pickup can keep the pill hidden.
    ThrowOre();
    EXPECT_FALSE(PillShown(hint)) << "once is enough";
}

TEST_F(OreHintTest, OnlyAStoredIntegerOneKeepsItAway) {
    MakeLocalization("hint_collectOre=Walk over the ore!");
    Make();
    for (const paneltest::StoredFlag& c : paneltest::StoredFlags()) {
        SCOPED_TRACE(c.what);
        // Removes the previous round's value first. The new one is stored before the hint is
        // created, so its first frame already meets it.
        engine::Prefs::DeleteKey(OreHint::kSeenKey);
        c.store(OreHint::kSeenKey);
        engine::GameObject* go = Element("Hint2");
        auto* hint = go->AddComponent<OreHint>();
        // This hint gets no label, unlike the one from Make(); only the pill's visibility is
        // checked here.
        hint->hintRoot = Element("Pill", go->transform());
        engine.StepFrames(1);
        ThrowOre();
        EXPECT_EQ(PillShown(hint), c.shows);
        EXPECT_EQ(gm->playerData.coin, 0) << "the flag changes nothing else";
        // The extra frame lets the removal go through before the next round creates another Hint2.
        engine::Destroy(go);
        engine.StepFrames(1);
    }
}

TEST_F(OreHintTest, WithoutItsTextTheGamesOwnChineseLineShows) {
    // The language file loads but lacks the hint's key, which is what forces the built-in line.
    MakeLocalization("other=x");
    OreHint* hint = Make();
    ThrowOre();
    EXPECT_EQ(hint->label.Get()->text, "走过矿石就能把它捡起来！");
}

} // namespace
