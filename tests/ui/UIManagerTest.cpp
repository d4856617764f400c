// The panel manager: the canvas's reference resolution, on-demand panels by template name
// (hits, replacement, wrong types, missing templates), the registry operations, the
// unregistered message box, icons and the manager's rectangle.
#include <gtest/gtest.h>

#include "PanelFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/render/Sprite.h"
#include "engine/ui/CanvasScaler.h"
#include "ui/MessageBoxUI.h"
#include "ui/MessageTipUI.h"

namespace {

/// Counts the hides it is asked for.
class CountedPanel : public BasePanelUI {
public:
    // Public, so that a test can reset it after hiding a panel as part of its setup.
    int hides = 0;
    // The call is passed on to the base class, so a counted panel really hides and IsShow() stays
    // truthful.
    void Hide() override {
        ++hides;
        BasePanelUI::Hide();
    }
    // Only the fields of the base class are registered; hides is a counter for the tests and stays
    // out of reflection.
    static void Reflect(engine::TypeBuilder<CountedPanel>& t) { BasePanelUI::Reflect(t); }
};

// The manager is made in the constructor, so every test body starts with one and with an empty
// registry.
class UIManagerTest : public paneltest::PanelTest {
protected:
    UIManagerTest() { ui = MakeUIManager(); }
    UIManager* ui = nullptr;
};

// Portrait is chosen only when the height exceeds the width. 1080x1081 is portrait by a single
// pixel and gives 750x1334, while the square 800x800 falls to landscape and gives 1334x750.
TEST_F(UIManagerTest, TheReferenceResolutionFollowsTheScreensOrientation) {
    struct Case {
        int width, height;
        engine::Vector2 want;
    };
    for (Case c : {Case{750, 1334, {750, 1334}}, Case{1334, 750, {1334, 750}}, Case{800, 800, {1334, 750}},
                   Case{1080, 1081, {750, 1334}}}) {
        // The size is set before the manager is created, and each case makes its own manager, so a
        // resolution chosen for an earlier screen cannot pass for the new one.
        engine.screen().width = c.width;
        engine.screen().height = c.height;
        UIManager* manager = MakeUIManager();
        engine.StepFrames(1);
        EXPECT_EQ(manager->canvasScaler->referenceResolution, c.want) << c.width << "x" << c.height;
    }
}

// The panel is hidden, detached, moved, scaled and resized between the two requests. The second
// request must return the same object with all of its placement restored, and a registry size of 1
// shows that nothing was added beside it.
TEST_F(UIManagerTest, AskingTwiceReturnsTheSameLivePanelPlacedAgain) {
    auto* tip = ui->GetPanel<MessageTipUI>("MessageTipUI");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->transform()->parent(), canvas->transform());
    EXPECT_TRUE(tip->gameObject()->activeSelf());
    auto* rect = tip->CurRectTransform();
    EXPECT_EQ(rect->sizeDelta, (engine::Vector2{0, 0}));

    tip->Hide();
    rect->SetParent(nullptr, true);
    rect->SetLocalPosition({30, 40, 0});
    rect->SetLocalScale({2, 2, 1});
    rect->sizeDelta = {7, 9};
    EXPECT_EQ(ui->GetPanel<MessageTipUI>("MessageTipUI"), tip);
    EXPECT_EQ(rect->parent(), canvas->transform());
    EXPECT_EQ(rect->localPosition(), (engine::Vector3{0, 0, 0}));
    EXPECT_EQ(rect->localScale(), engine::Vector3::One());
    EXPECT_EQ(rect->sizeDelta, (engine::Vector2{0, 0}));
    EXPECT_FALSE(tip->IsShow()); // visibility is left as it was
    EXPECT_EQ(ui->panelDic.size(), 1u);
}

TEST_F(UIManagerTest, ADestroyedPanelIsReplacedByANewInstance) {
    auto* first = ui->GetPanel<BasePanelUI>("PlainPanel");
    ASSERT_NE(first, nullptr);
    // The handle is taken while the panel lives, because after the frame the raw pointer can no
    // longer be asked whether its object exists.
    engine::Ref<BasePanelUI> old = first;
    engine::Destroy(first->gameObject());
    // Still pending destruction in this frame: handed out no more.
    auto* second = ui->GetPanel<BasePanelUI>("PlainPanel");
    ASSERT_NE(second, nullptr);
    // Comparing raw pointers is meaningful here because the first panel is still in memory, so its
    // address cannot have been given to the second.
    EXPECT_NE(second, first);
    engine.StepFrames(1);
    EXPECT_FALSE(old.Exists());
    // The old panel has now really gone. Its end must not take the entry with it, which by this
    // time belongs to the second panel.
    auto* third = ui->GetPanel<BasePanelUI>("PlainPanel");
    EXPECT_EQ(third, second);
    EXPECT_EQ(ui->panelDic.at("PlainPanel").Get(), second);
}

// A request for a MessageBoxUI under the name of a tip yields null. It must neither replace the
// registered tip nor destroy it.
TEST_F(UIManagerTest, AskingWithTheWrongTypeReturnsNothingAndKeepsThePanel) {
    auto* tip = ui->GetPanel<MessageTipUI>("MessageTipUI");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(ui->GetPanel<MessageBoxUI>("MessageTipUI"), nullptr);
    EXPECT_EQ(ui->panelDic.at("MessageTipUI").Get(), tip);
    // Destruction waits for the end of a frame, so one has to pass before the tip can be said to
    // have survived.
    engine.StepFrames(1);
    EXPECT_EQ(ui->GetPanel<MessageTipUI>("MessageTipUI"), tip);
}

// The two names fail at different points: "Missing" has no template at all, while "NoPanel" has
// one that is cloned and then found to hold no panel. Neither may leave an entry in panelDic.
TEST_F(UIManagerTest, NamesWithoutAPanelTemplateRegisterNothing) {
    engine::LogCapture log;
    for (const char* name : {"Missing", "NoPanel"}) {
        EXPECT_EQ(ui->GetPanel<BasePanelUI>(name), nullptr) << name;
        EXPECT_FALSE(ui->panelDic.contains(name)) << name;
    }
    EXPECT_TRUE(log.Contains("UI/Panel/NoPanel holds no panel"));
    engine.StepFrames(1);
    EXPECT_EQ(canvas->transform()->childCount(), 0); // the clone without a panel is gone
}

TEST_F(UIManagerTest, AddPanelDestroysThePanelRegisteredBeforeUnderThatName) {
    auto* older = MakePanel<BasePanelUI>("Older");
    auto* newer = MakePanel<BasePanelUI>("Newer");
    // This handle outlives the panel and is used below to see when its object disappears.
    engine::Ref<engine::GameObject> olderObject = older->gameObject();
    ui->AddPanel("Box", older);
    // Were the same pointer treated as a replacement, the panel would destroy itself here. The
    // frame that follows gives such a destruction time to show.
    ui->AddPanel("Box", older); // the same panel again is kept
    engine.StepFrames(1);
    EXPECT_TRUE(olderObject.Exists());
    ui->AddPanel("Box", newer);
    engine.StepFrames(1);
    EXPECT_FALSE(olderObject.Exists());
    EXPECT_EQ(ui->panelDic.at("Box").Get(), newer);

    // Take the handle while the panel lives: the raw pointer dangles after the frame.
    engine::Ref<BasePanelUI> newerRef = newer;
    // Removing a name that is not registered does nothing; the entry for "Box" is still there for
    // the next call.
    ui->RemovePanel("Unknown");
    // The entry leaves the registry at once, but the object lives until the end of the frame. That
    // is why the registry is already empty while the handle still exists.
    ui->RemovePanel("Box");
    EXPECT_TRUE(ui->panelDic.empty());
    EXPECT_TRUE(newerRef.Exists()); // destroyed at the end of the frame
    engine.StepFrames(1);
    EXPECT_FALSE(newerRef.Exists());
}

TEST_F(UIManagerTest, HideAllPanelWithoutLeavesTheNamedHiddenAndDestroyedPanels) {
    auto* keep = MakePanel<CountedPanel>("Keep");
    auto* shown = MakePanel<CountedPanel>("Shown");
    auto* hidden = MakePanel<CountedPanel>("Hidden");
    auto* dead = MakePanel<CountedPanel>("Dead");
    // Each panel is registered under the name of its object, so "Keep" below refers to the first
    // one.
    for (auto* p : {keep, shown, hidden, dead})
        ui->AddPanel(std::string(p->name()), p);
    // The panel is hidden once as setup and its counter set back, so any further Hide() would show
    // up as 1.
    hidden->Hide();
    hidden->hides = 0;
    // After the frame the registry holds an entry whose panel no longer exists. Hiding all the
    // others has to step over it and leave it registered.
    engine::Destroy(dead->gameObject());
    engine.StepFrames(1);

    ui->HideAllPanelWithout("Keep");
    EXPECT_EQ(keep->hides, 0);
    EXPECT_TRUE(keep->IsShow());
    EXPECT_EQ(shown->hides, 1);
    EXPECT_FALSE(shown->IsShow());
    EXPECT_EQ(hidden->hides, 0);
    EXPECT_EQ(ui->panelDic.size(), 4u); // the dead entry stays until its name is asked for
}

// This box is placed through its rootRect, with the same centred position, unit scale and zero
// size offset that registered panels get. Nothing is entered in panelDic, so a second call has no
// instance to find and makes another.
TEST_F(UIManagerTest, TheMessageBoxFromGetMessageBoxUIIsPlacedByItsRootAndNotRegistered) {
    MessageBoxUI* box = ui->GetMessageBoxUI();
    ASSERT_NE(box, nullptr);
    engine::RectTransform* root = box->rootRect.Get();
    EXPECT_EQ(root->parent(), canvas->transform());
    EXPECT_EQ(root->localPosition(), (engine::Vector3{0, 0, 0}));
    EXPECT_EQ(root->localScale(), engine::Vector3::One());
    EXPECT_EQ(root->sizeDelta, (engine::Vector2{0, 0}));
    EXPECT_TRUE(ui->panelDic.empty());
    EXPECT_NE(ui->GetMessageBoxUI(), box); // a fresh one every time
}

TEST_F(UIManagerTest, IconsComeFromTheIconFolderAndAMissingOneIsLogged) {
    engine::LogCapture log;
    auto icon = ui->GetGameIcon("Stonedelver");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->name(), "Stonedelver");
    // Checked before the failing request, so the message found further down can come from nothing
    // but the missing icon.
    EXPECT_FALSE(log.Contains("获取ICON 失败"));
    EXPECT_EQ(ui->GetGameIcon("Nope"), nullptr);
    EXPECT_TRUE(log.Contains("获取ICON 失败，icon名字 ： Nope"));
}

TEST_F(UIManagerTest, TheManagersRectangleIsTheCanvasRectangle) {
    EXPECT_EQ(ui->GetRectTransform(), canvas->transform());
    engine::LogCapture log;
    // This manager sits on an object of its own without a canvas. It answers null and logs the
    // fact.
    auto* plain = engine::GameObject::Create("Plain")->AddComponent<UIManager>();
    EXPECT_EQ(plain->GetRectTransform(), nullptr);
    EXPECT_TRUE(log.Contains("GetManagerRecttransform is null"));
}

} // namespace
