// The message box: one and two buttons, labels kept from the template when no text is given,
// a click runs its callback and then closes and destroys the box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PanelFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/UConst.h"
#include "ui/MessageBoxUI.h"

namespace {

// Takes the message box from the UI manager by its prefab name, fills it through the one- or
// two-button call, and checks the labels, the buttons' visibility and what a click leaves behind.
// Box() hands out a new box once the previous one is removed or destroyed, so tests that need the
// template's state remove the box between cases. Tests that press a button step a frame first, and
// look for the box's destruction a frame after the click.
class MessageBoxUITest : public paneltest::PanelTest {
protected:
    MessageBoxUITest() { ui = MakeUIManager(); }
    MessageBoxUI* Box() { return ui->GetPanel<MessageBoxUI>(UConst::MessageBoxUI_PrefabName); }
    // Reads the button's own switch, so the answer does not depend on whether the box around it is
    // shown.
    static bool Active(const engine::Ref<engine::Button>& b) { return b->gameObject()->activeSelf(); }
    UIManager* ui = nullptr;
};

TEST_F(MessageBoxUITest, OneButtonHidesCancelAndKeepsTheTemplatesOkLabelWhenGivenNone) {
    struct Case {
        std::string okText, wantLabel;
    };
    for (Case c : {Case{"", "OK"}, Case{"确定", "确定"}}) {
        MessageBoxUI* box = Box();
        ASSERT_NE(box, nullptr);
        box->ShowMessageOneBtn("hello", nullptr, c.okText);
        EXPECT_TRUE(box->IsShow());
        EXPECT_EQ(box->contentText->text, "hello");
        EXPECT_EQ(box->okText->text, c.wantLabel);
        EXPECT_FALSE(Active(box->cancelButton));
        EXPECT_TRUE(Active(box->okButton));
        ui->RemovePanel(UConst::MessageBoxUI_PrefabName);
    }
}

TEST_F(MessageBoxUITest, TwoButtonsSetOnlyTheLabelsThatAreGiven) {
    struct Case {
        std::string ok, cancel, wantOk, wantCancel;
    };
    for (Case c : {Case{"", "", "OK", "Cancel"}, Case{"是", "", "是", "Cancel"}, Case{"", "否", "OK", "否"},
                   Case{"是", "否", "是", "否"}}) {
        MessageBoxUI* box = Box();
        ASSERT_NE(box, nullptr);
        box->ShowMessageTwoBtn("two", c.ok, c.cancel, nullptr, nullptr);
        EXPECT_EQ(box->contentText->text, "two");
        EXPECT_EQ(box->okText->text, c.wantOk);
        EXPECT_EQ(box->cancelText->text, c.wantCancel);
        EXPECT_TRUE(Active(box->cancelButton));
        // Without this the third case would fail: it gives no OK text, and would find 是 left by
        // the second case instead of the template's OK.
        ui->RemovePanel(UConst::MessageBoxUI_PrefabName);
    }
}

TEST_F(MessageBoxUITest, AClickRunsItsOwnCallbackThenClosesAndDestroysTheBox) {
    for (bool ok : {true, false}) {
        std::vector<std::string> calls;
        MessageBoxUI* box = Box();
        ASSERT_NE(box, nullptr);
        // Each callback notes whether the box is still shown as it runs, which proves the order:
        // callback first, hiding second.
        box->ShowMessageTwoBtn(
            "sure?", "", "", [&] { calls.push_back(box->IsShow() ? "ok shown" : "ok hidden"); },
            [&] { calls.push_back(box->IsShow() ? "cancel shown" : "cancel hidden"); });
        engine.StepFrames(1); // started: buttons wired
        // The box is destroyed by the frame step below, after which its raw pointer must not be
        // used; the Ref can still be asked whether the box exists.
        engine::Ref<MessageBoxUI> ref = box;
        (ok ? box->okButton : box->cancelButton)->Press();
        EXPECT_EQ(calls, std::vector<std::string>{ok ? "ok shown" : "cancel shown"});
        EXPECT_FALSE(box->IsShow());
        engine.StepFrames(1);
        EXPECT_FALSE(ref.Exists());

        MessageBoxUI* next = Box();
        ASSERT_NE(next, nullptr);
        EXPECT_NE(engine::Ref<MessageBoxUI>(next), ref);
        EXPECT_TRUE(next->IsShow());
        ui->RemovePanel(UConst::MessageBoxUI_PrefabName);
        engine.StepFrames(1);
    }
}

TEST_F(MessageBoxUITest, WithoutCallbacksTheBoxStillCloses) {
    MessageBoxUI* box = Box();
    box->ShowMessageOneBtn("bye", nullptr);
    engine.StepFrames(1);
    engine::Ref<MessageBoxUI> ref = box;
    box->okButton->Press();
    engine.StepFrames(1);
    EXPECT_FALSE(ref.Exists());
}

TEST_F(MessageBoxUITest, ACallbackRunsOnceEvenWhenTheButtonIsPressedAgainBeforeTheBoxGoes) {
    MessageBoxUI* box = Box();
    int calls = 0;
    box->ShowMessageOneBtn("once", [&] { ++calls; });
    engine.StepFrames(1);
    // Both clicks are called directly with no frame between them, so the box still exists at the
    // second one and the count stays at 1.
    box->OnOKBtnClick();
    box->OnOKBtnClick(); // released: the callback is gone
    EXPECT_EQ(calls, 1);
}

} // namespace
