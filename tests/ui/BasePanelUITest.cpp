// The panel base: visibility through the root's own flag, the hide callback, closing and
// releasing, the close button, sibling order.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "PanelFixture.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"

namespace {

/// Records how often the engine and the base call its overrides.
class RecordingPanel : public BasePanelUI {
public:
    // The counters start at zero and are not registered in Reflect. Each override also calls the
    // base, so counting does not replace the behaviour under test.
    int inits = 0;
    int btnEvents = 0;
    int hides = 0;
    void Init() override {
        BasePanelUI::Init();
        ++inits;
    }
    void BtnEvent() override {
        BasePanelUI::BtnEvent();
        ++btnEvents;
    }
    void Hide() override {
        // Counted before the base call, unlike the other two overrides, so entering Hide is
        // recorded whatever the base then does.
        ++hides;
        BasePanelUI::Hide();
    }
    static void Reflect(engine::TypeBuilder<RecordingPanel>& t) { BasePanelUI::Reflect(t); }
};

class BasePanelUITest : public paneltest::PanelTest {
protected:
    BasePanelUITest() { MakeUIManager(); }
};

TEST_F(BasePanelUITest, VisibilityIsTheRootsOwnActiveFlag) {
    auto* panel = MakePanel<BasePanelUI>("Panel");
    engine::GameObject* root = RootOf(panel)->gameObject();
    panel->Hide();
    EXPECT_FALSE(root->activeSelf());
    EXPECT_FALSE(panel->IsShow());
    panel->Show();
    EXPECT_TRUE(root->activeSelf());
    EXPECT_TRUE(panel->IsShow());
    // Parents are not considered.
    panel->gameObject()->SetActive(false);
    // Switching off the panel's object makes the root inactive in the hierarchy while its own flag
    // stays set, which is the difference IsShow has to ignore.
    EXPECT_FALSE(root->activeInHierarchy());
    EXPECT_TRUE(panel->IsShow());
}

TEST_F(BasePanelUITest, TheHideCallbackRunsAfterTheRootIsInactiveOnEveryHide) {
    auto* panel = MakePanel<BasePanelUI>("Panel");
    // Gets one entry per callback run. An entry of false means the root was already inactive when
    // the callback ran.
    std::vector<bool> shownDuringCallback;
    panel->Show([&] { shownDuringCallback.push_back(panel->IsShow()); });
    EXPECT_TRUE(panel->IsShow());
    panel->Hide();
    // Show without an argument keeps the registered callback, so the second Hide adds the second
    // entry.
    panel->Show();
    panel->Hide();
    EXPECT_EQ(shownDuringCallback, (std::vector<bool>{false, false}));

    // A later Show(callback) replaces it; an empty one clears it.
    int second = 0;
    panel->Show([&] { ++second; });
    panel->Hide();
    EXPECT_EQ(second, 1);
    EXPECT_EQ(shownDuringCallback.size(), 2u);
    panel->Show(nullptr);
    panel->Hide();
    EXPECT_EQ(second, 1);
}

TEST_F(BasePanelUITest, OnCloseHidesWithoutTheCallbackAndDestroysThePanel) {
    auto* panel = MakePanel<BasePanelUI>("Panel");
    // Held as Ref and not as plain pointers, because Exists() is asked after the objects have been
    // destroyed.
    engine::Ref<engine::GameObject> go = panel->gameObject();
    engine::Ref<engine::GameObject> root = RootOf(panel)->gameObject();
    int called = 0;
    panel->Show([&] { ++called; });
    panel->OnClose();
    // The root is hidden at once, while the destruction is checked only after a frame has passed.
    // Reading the root is therefore still valid here.
    EXPECT_FALSE(root->activeSelf());
    EXPECT_EQ(called, 0);
    engine.StepFrames(1);
    EXPECT_FALSE(go.Exists());
    EXPECT_FALSE(root.Exists());
}

TEST_F(BasePanelUITest, ReleasingAPanelWhoseRootLivesElsewhereTakesTheRootAlong) {
    auto* panel = MakePanel<BasePanelUI>("Panel");
    engine::Ref<engine::GameObject> root = RootOf(panel)->gameObject();
    // Once moved under the canvas, the root is no longer a descendant of the panel, so destroying
    // the panel's object alone would leave it behind.
    RootOf(panel)->SetParent(canvas->transform(), true);
    panel->OnRealse();
    engine.StepFrames(1);
    EXPECT_FALSE(root.Exists());
}

TEST_F(BasePanelUITest, StartingWiresTheButtonsOnceAndTheCloseButtonCallsTheDerivedHide) {
    auto* panel = MakePanel<RecordingPanel>("Panel");
    // Assigned before the first frame, because the buttons are wired when the panel starts.
    panel->closeBtn = MakeButton("Close", RootOf(panel));
    // Three frames, so that wiring repeated per frame would show as counts of 3 instead of 1.
    engine.StepFrames(3);
    EXPECT_EQ(panel->inits, 1);
    EXPECT_EQ(panel->btnEvents, 1);
    EXPECT_EQ(panel->hides, 0);
    panel->closeBtn->Press();
    // Exactly one call: the listener is attached once, and it reaches the override and not just
    // the base's Hide.
    EXPECT_EQ(panel->hides, 1);
    EXPECT_FALSE(panel->IsShow());
}

TEST_F(BasePanelUITest, SiblingOrderMovesThePanelsOwnRectangle) {
    auto* a = MakePanel<BasePanelUI>("A");
    auto* b = MakePanel<BasePanelUI>("B");
    auto* c = MakePanel<BasePanelUI>("C");
    // The canvas children go from A B C to C A B here, back to A B C with c->SetAsLast(), and to B
    // C A with a->SetAsLast().
    c->SetAsFirst();
    EXPECT_EQ(canvas->transform()->GetChild(0), c->transform());
    c->SetAsLast();
    EXPECT_EQ(canvas->transform()->GetChild(2), c->transform());
    a->SetAsLast();
    EXPECT_EQ(canvas->transform()->GetChild(0), b->transform());
    EXPECT_EQ(canvas->transform()->GetChild(2), a->transform());
    EXPECT_EQ(a->CurRectTransform(), a->transform());
}

TEST_F(BasePanelUITest, APanelOnAPlainTransformHasNoRectangleAndKeepsItsPlace) {
    engine::GameObject* first = engine::GameObject::Create("First");
    engine::GameObject* go = engine::GameObject::Create("Plain");
    auto* panel = go->AddComponent<BasePanelUI>();
    EXPECT_EQ(panel->CurRectTransform(), nullptr);
    // Without a rectangle this call must change nothing, so First, created earlier, still precedes
    // Plain among the scene's roots.
    panel->SetAsFirst();
    auto roots = engine.scenes().GetActiveScene()->GetRootGameObjects();
    EXPECT_LT(std::find(roots.begin(), roots.end(), first), std::find(roots.begin(), roots.end(), go));
    EXPECT_FALSE(panel->IsShow()); // no root: never shown
}

} // namespace
