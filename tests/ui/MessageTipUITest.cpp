// The tip: shows a text, slides over the given time and hides itself after it; showing it
// again restarts the slide and postpones the hide. One instance serves every tip.
#include <gtest/gtest.h>

#include "PanelFixture.h"
#include "engine/tween/TweenPosition.h"
#include "engine/ui/Text.h"
#include "foundation/UConst.h"
#include "ui/MessageTipUI.h"

namespace {

class MessageTipUITest : public paneltest::PanelTest {
protected:
    MessageTipUITest() {
        ui = MakeUIManager();
        tip = ui->GetPanel<MessageTipUI>(UConst::MessageTipUI_PrefabName);
    }
    UIManager* ui = nullptr;
    MessageTipUI* tip = nullptr;
};

TEST_F(MessageTipUITest, ATipSlidesInAndHidesItselfAfterItsTime) {
    ASSERT_NE(tip, nullptr);
    tip->Hide();
    tip->ShowTip("功能暂未开放", 1);
    engine::TweenPosition* slide = tip->tweenPos.Get();
    EXPECT_TRUE(tip->IsShow());
    EXPECT_EQ(tip->content->text, "功能暂未开放");
    EXPECT_TRUE(slide->enabled());
    EXPECT_FLOAT_EQ(slide->duration, 1.f);
    EXPECT_NEAR(tip->rootRect->localPosition().y, -100, 1e-3);
    engine.StepFrames(15);
    EXPECT_NEAR(slide->tweenFactor(), 0.5f, 0.05f);
    engine.StepFrames(12); // 0.9 s
    EXPECT_TRUE(tip->IsShow());
    engine.StepFrames(6); // 1.1 s
    EXPECT_FALSE(tip->IsShow());
    EXPECT_NEAR(tip->rootRect->localPosition().y, 0, 1e-3);
}

TEST_F(MessageTipUITest, ShowingAgainReplacesTheTextRestartsTheSlideAndPostponesTheHide) {
    ASSERT_NE(tip, nullptr);
    tip->ShowTip("first", 1);
    engine.StepFrames(18); // 0.6 s
    tip->ShowTip("second", 1);
    EXPECT_EQ(tip->content->text, "second");
    EXPECT_NEAR(tip->tweenPos->tweenFactor(), 0, 1e-3);
    engine.StepFrames(27); // 1.5 s after the first, 0.9 s after the second
    EXPECT_TRUE(tip->IsShow());
    EXPECT_EQ(tip->content->text, "second");
    engine.StepFrames(6);
    EXPECT_FALSE(tip->IsShow());
    EXPECT_FALSE(tip->IsInvoking());
}

TEST_F(MessageTipUITest, TheSameTipServesAgainAfterHiding) {
    ASSERT_NE(tip, nullptr);
    tip->ShowTip("a", 1);
    engine.StepFrames(40);
    ASSERT_FALSE(tip->IsShow());
    MessageTipUI* again = ui->GetPanel<MessageTipUI>(UConst::MessageTipUI_PrefabName);
    EXPECT_EQ(again, tip);
    again->ShowTip("b", 0.5f);
    EXPECT_TRUE(again->IsShow());
    engine.StepFrames(18);
    EXPECT_FALSE(again->IsShow());
}

} // namespace
