// JoinQQ: its button opens the QQ group's invitation from the link settings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "shell/JoinQQ.h"
#include "tests/shell/PromotionFixture.h"

namespace {

class JoinQQTest : public promotest::PromotionTest {};

TEST_F(JoinQQTest, AClickOpensTheGroupsInvitation) {
    engine::GameObject* go = engine::GameObject::CreateUI("QQBtn");
    go->AddComponent<engine::Image>();
    auto* btn = go->AddComponent<engine::Button>();
    go->AddComponent<JoinQQ>()->btn = btn;
    ClearOpened();
    btn->Press();
    EXPECT_TRUE(Opened().empty()); // wired when started
    engine.StepFrames(1);
    btn->Press();
    EXPECT_EQ(Opened(), std::vector<std::string>{promotest::kQQ});
}

} // namespace
