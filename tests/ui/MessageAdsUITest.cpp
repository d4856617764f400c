// The plain ad prompt: an on-demand panel with only the base behaviour.
#include <gtest/gtest.h>

#include "PanelFixture.h"
#include "engine/ui/Button.h"
#include "ui/MessageAdsUI.h"

namespace {

using MessageAdsUITest = paneltest::PanelTest;

TEST_F(MessageAdsUITest, ATemplateSavedInactiveOpensActiveAndItsCloseButtonHidesIt) {
    UIManager* ui = MakeUIManager();
    MessageAdsUI* prompt = ui->GetPanel<MessageAdsUI>("MessageAdsUI");
    ASSERT_NE(prompt, nullptr);
    EXPECT_TRUE(prompt->gameObject()->activeInHierarchy());
    EXPECT_TRUE(prompt->IsShow());
    engine.StepFrames(1);
    prompt->closeBtn->Press();
    EXPECT_FALSE(prompt->IsShow());
    engine.StepFrames(1);
    EXPECT_EQ(ui->GetPanel<MessageAdsUI>("MessageAdsUI"), prompt); // hidden, not destroyed
}

} // namespace
