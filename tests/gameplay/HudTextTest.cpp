// Floating texts: created under the root at the given place, they rise 2 units over 1 s,
// shrink away over 0.3 s and are gone 1.3 s after creation.
#include <gtest/gtest.h>

#include "GameplayFixture.h"
#include "engine/core/Transform.h"
#include "engine/render/TextMesh.h"
#include "gameplay/HudText.h"

using gameplaytest::GameplayTest;

namespace {

// Steps the engine through the life of the texts that CreateHudText puts under the HUD root.
// MakeHudScene builds the root and an inactive template; the first two tests hand both to the
// manager in the StartManager callback, before it starts, and then read the copies back as
// children of the root. Game time moves only through StepFrames, so each moment checked follows
// from a count of frames of 1/30 s.
struct HudScene {
    engine::GameObject* root;
    HudText* prefab;
};

HudScene MakeHudScene() {
    engine::GameObject* root = engine::GameObject::Create("HudRoot");
    // The root stands off the origin so that local and world places differ: a text asked for at
    // (1, 2, 0) must appear at (11, 1, 0).
    root->transform()->SetPosition({10, -1, 0});
    engine::GameObject* tpl = engine::GameObject::Create("Hud");
    auto* hud = tpl->AddComponent<HudText>();
    hud->tmp = tpl->AddComponent<engine::TextMesh>();
    tpl->SetActive(false);
    return {root, hud};
}

} // namespace

TEST_F(GameplayTest, AFloatingTextRisesTwoUnitsThenShrinksAndIsGoneAfterOnePointThreeSeconds) {
    HudScene s = MakeHudScene();
    GameManager* gm = StartManager([&](GameManager& m) {
        m.hudRootTsf = s.root->transform();
        m.hudPrefab = s.prefab;
    });
    gm->CreateHudText("+25", {1, 2, 0});
    ASSERT_EQ(s.root->transform()->childCount(), 1);
    engine::Transform* tsf = s.root->transform()->GetChild(0);
    // The copy is destroyed before the test ends, which leaves tsf and hud dangling. Check this
    // Ref before reading either of them in later frames.
    engine::Ref<engine::GameObject> copy(tsf->gameObject());
    HudText* hud = copy->GetComponent<HudText>();
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(copy->activeSelf());
    EXPECT_EQ(hud->tmp->text, "+25");
    EXPECT_EQ(tsf->localPosition(), (engine::Vector3{1, 2, 0}));
    EXPECT_EQ(tsf->position(), (engine::Vector3{11, 1, 0}));
    EXPECT_FALSE(s.prefab->gameObject()->activeSelf()); // the template stays as it was

    const float dt = 1.f / 30;
    int frame = 0;
    float lastY = tsf->position().y;
    for (; frame < 30; ++frame) { // the rise: 1 s
        engine.StepFrames(1, dt);
        ASSERT_TRUE(copy.Exists());
        EXPECT_GE(tsf->position().y, lastY);
        lastY = tsf->position().y;
    }
    EXPECT_NEAR(tsf->position().y, 3, 1e-3);
    EXPECT_NEAR(tsf->position().x, 11, 1e-6);
    EXPECT_NEAR(tsf->localScale().x, 1, 1e-6);

    for (; frame < 38; ++frame)
        engine.StepFrames(1, dt); // 1.267 s: still shrinking
    ASSERT_TRUE(copy.Exists());
    EXPECT_GT(tsf->localScale().x, 0);
    EXPECT_LT(tsf->localScale().x, 1);
    EXPECT_NEAR(tsf->position().y, 3, 1e-3);

    // Frame 39 would fall exactly on 1.3 s, where rounding could decide the result, so the check
    // waits for frame 40.
    engine.StepFrames(2, dt); // 1.333 s
    EXPECT_FALSE(copy.Exists());
    EXPECT_TRUE(s.prefab->gameObject() != nullptr);
}

TEST_F(GameplayTest, EveryFloatingTextIsItsOwnCopy) {
    HudScene s = MakeHudScene();
    GameManager* gm = StartManager([&](GameManager& m) {
        m.hudRootTsf = s.root->transform();
        m.hudPrefab = s.prefab;
    });
    gm->CreateHudText("+1", {0, 0, 0});
    engine.StepFrames(15);
    gm->CreateHudText("+2", {0, 0, 0});
    ASSERT_EQ(s.root->transform()->childCount(), 2);
    // The first text is now 15 + 28 = 43 frames old, or 1.43 s; the second is 28 frames old, or
    // 0.93 s.
    engine.StepFrames(28); // the first is gone at 1.3 s, the second is not
    ASSERT_EQ(s.root->transform()->childCount(), 1);
    EXPECT_EQ(s.root->transform()->GetChild(0)->gameObject()->GetComponent<HudText>()->tmp->text, "+2");
}

TEST_F(GameplayTest, WithoutATemplateNoFloatingTextIsMade) {
    // StartManager gets no callback here, so hudPrefab stays unset and the call has to end in a
    // log line.
    engine::LogCapture log;
    GameManager* gm = StartManager();
    gm->CreateHudText("+3", {0, 0, 0});
    EXPECT_TRUE(log.Contains("no floating-text template"));
}
