// The gift-code screen from its template, redeeming against the local game-box server.
#include <gtest/gtest.h>

#include "engine/ui/InputField.h"
#include "services/GiftCodeEntry.h"
#include "services/GiftCodePanel.h"
#include "tests/services/PavoFixture.h"
#include "ui/UIManager.h"

namespace {

// The order matters: the box manager and the UI manager must exist before the panel is taken from
// its template. One frame runs before Show and one after it, so each test begins with the screen
// open and settled.
class GiftCodePanelTest : public pavotest::PavoTest {
protected:
    GiftCodePanelTest() {
        MakeMain(3);
        MakeManager();
        engine::GameObject* go = engine::GameObject::CreateUI("Canvas");
        auto* ui = go->AddComponent<UIManager>();
        ui->rootCanvas = go->AddComponent<engine::Canvas>();
        ui->canvasScaler = go->AddComponent<engine::CanvasScaler>();
        UIManager::SetInstance(ui);
        screen = ui->GetPanel<GiftCodePanel>(GiftCodePanel::kPrefabName);
        Frame();
        screen->Show();
        Frame();
    }
    // The instance is static and would otherwise still point at this test's canvas in the next
    // one.
    ~GiftCodePanelTest() override { UIManager::SetInstance(nullptr); }

    void Type(const std::string& code) { screen->inputField->SetText(code); }

    GiftCodePanel* screen = nullptr;
};

TEST_F(GiftCodePanelTest, ShowsWithTheFieldFocused) {
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->IsShow());
    EXPECT_TRUE(screen->inputField->isFocused());
    EXPECT_EQ(screen->redeemLabel->text, "兑换");
}

TEST_F(GiftCodePanelTest, RedeemsTheTypedCodeAndClearsTheFieldOnSuccess) {
    // The surrounding spaces must not stop the code from being accepted.
    Type(" VOMO2024GIFT ");
    screen->redeemBtn->Press();
    Frame();
    // The press alone disables the button; the request is answered only in RunRequests, and that
    // enables it again.
    EXPECT_FALSE(screen->redeemBtn->interactable); // one request at a time
    RunRequests();
    Frame();
    EXPECT_TRUE(screen->redeemBtn->interactable);
    ASSERT_EQ(server.RequestCount(), 1u);
    EXPECT_EQ(server.Requests()[0].code, "100");
    EXPECT_EQ(Toasts(), (std::vector<std::string>{"兑换成功"}));
    EXPECT_EQ(screen->inputField->text, "");

    Type("USEDGIFT0001");
    screen->redeemBtn->Press();
    RunRequests();
    // The earlier success toast is still in the list, so only the newest is compared.
    EXPECT_EQ(Toasts().back(), "礼包码已被使用");
    EXPECT_EQ(screen->inputField->text, "USEDGIFT0001"); // kept to correct it
}

TEST_F(GiftCodePanelTest, AnEmptyCodeIsAnsweredWithoutAsking) {
    // Spaces alone count as empty. The check comes before any request, so the server sees none.
    Type("   ");
    screen->redeemBtn->Press();
    RunRequests();
    EXPECT_EQ(server.RequestCount(), 0u);
    EXPECT_EQ(Toasts(), (std::vector<std::string>{"礼包编号不能为空"}));
}

TEST_F(GiftCodePanelTest, WithoutStoragePermissionTheDeviceIdIsTheTime) {
    engine::AndroidSim::SetSetting("storage.permission", "false");
    Type("VOMO2024GIFT");
    screen->redeemBtn->Press();
    RunRequests();
    ASSERT_EQ(server.RequestCount(), 1u);
    const auto form = server.Requests()[0].form; // Requests() returns a copy
    EXPECT_EQ(form[5].first, "device");
    // Clock milliseconds plus the offset turned from seconds: 5000 ms with an offset of 2 s gives
    // "7000".
    EXPECT_EQ(form[5].second, std::to_string(*clock.ms + clock.offsetSeconds * 1000));
    // The time-based id is not saved: no folder is created for it.
    EXPECT_FALSE(std::filesystem::exists(manager->TxtDir()));
}

TEST_F(GiftCodePanelTest, TheEntryButtonHidesOutsideTheGameBoxEdition) {
    engine::GameObject* withManager = engine::GameObject::CreateUI("GiftCodeBtn");
    withManager->AddComponent<engine::Button>();
    withManager->AddComponent<GiftCodeEntry>();
    Frame();
    EXPECT_TRUE(withManager->activeSelf());

    // Deactivating the manager's object is enough, it need not be destroyed: an entry button
    // created afterwards hides itself.
    manager->gameObject()->SetActive(false);
    engine::GameObject* without = engine::GameObject::CreateUI("GiftCodeBtn2");
    without->AddComponent<engine::Button>();
    without->AddComponent<GiftCodeEntry>();
    Frame();
    EXPECT_FALSE(without->activeSelf());
}

} // namespace
