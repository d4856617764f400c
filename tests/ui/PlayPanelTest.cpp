// The play screen: the day and coin counters, the pause button, the context action button
// (its faces and what it opens) and the food box.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PanelFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"
#include "ui/ButtonDown.h"
#include "ui/MissionPanel.h"
#include "ui/PausePanel.h"
#include "ui/PlayPanel.h"
#include "ui/ShopPanel.h"

namespace {

using paneltest::Playing;

// Tests the play screen together with the manager and the panels it opens. The constructor builds
// the screen's labels, buttons and food box, hands all four panels to the manager, starts it and
// hides the three that open on demand. Tests then change the player data or press a button, and
// read back the labels, the active faces and which panel is showing. Faces() and ShopType() turn
// that state into short strings that can be compared in one step.
class PlayPanelTest : public paneltest::PanelTest {
protected:
    PlayPanelTest() {
        MakeUIManager();
        MakeSoundManager();
        panel = MakePanel<PlayPanel>("PlayPanel");
        engine::Transform* root = RootOf(panel);
        panel->dayText = MakeText("Day", root);
        panel->coinCountText = MakeText("Coin", root);
        panel->pauseBtn = MakeButton("Pause", root);
        engine::GameObject* action = Element("Action", root);
        panel->actionBtn = action->AddComponent<ButtonDown>();
        panel->actionFoodImage = MakeImage("Food", action->transform());
        panel->actionWeaponImage = MakeImage("Weapon", action->transform());
        panel->actionMissionImage = MakeImage("Mission", action->transform());
        panel->foodCDRoot = Element("FoodCD", root);
        panel->curFoodIcon = MakeImage("FoodIcon", panel->foodCDRoot->transform());
        // The box starts inactive, so the food test can tell a call that ignores its argument from
        // one that opens the box.
        panel->foodCDRoot->SetActive(false);
        pause = MakePanel<PausePanel>("PausePanel");
        shop = MakePanel<ShopPanel>("ShopPanel");
        missions = MakePanel<MissionPanel>("MissionPanel");
        // All four panels are set in the callback, so that the manager has them before its first
        // frame.
        gm = StartManager([this](GameManager& m) {
            m.playPanel = panel;
            m.pausePanel = pause;
            m.shopPanel = shop;
            m.missionPanel = missions;
        });
        // Hidden after the start, so that a panel found open later was opened by the test's own
        // press. The vector type is spelled out because the three pointers have different types.
        for (BasePanelUI* p : std::vector<BasePanelUI*>{pause, shop, missions})
            p->Hide();
    }
    /// Which faces of the action button are active: "F", "W", "M" in that order.
    std::string Faces() {
        // Several letters mean several faces at once, so comparing with a single letter also
        // proves that the other two are off.
        std::string s;
        if (panel->actionFoodImage->gameObject()->activeSelf()) s += "F";
        if (panel->actionWeaponImage->gameObject()->activeSelf()) s += "W";
        if (panel->actionMissionImage->gameObject()->activeSelf()) s += "M";
        return s;
    }
    // Reads the shop's itemType field by name through reflection and returns it as text, such as
    // "Weapon". Renaming that field means changing the string here too.
    std::string ShopType() {
        engine::WriteContext w;
        return engine::TypeOf<ShopPanel>().FindField("itemType")->Get(shop, w).AsString();
    }

    PlayPanel* panel = nullptr;
    PausePanel* pause = nullptr;
    ShopPanel* shop = nullptr;
    MissionPanel* missions = nullptr;
    GameManager* gm = nullptr;
};

TEST_F(PlayPanelTest, TheCountersArePlainDecimalAndTheDayReadsDAYColon) {
    struct Case {
        int day, coin;
        std::string wantDay, wantCoin;
    };
    // The zeros check that an empty value is still written out, and 1234567 that no thousands
    // separators appear.
    for (Case c :
         {Case{12, 0, "DAY:12", "0"}, Case{1, 1234567, "DAY:1", "1234567"}, Case{0, 7, "DAY:0", "7"}}) {
        // Writing the data directly leaves the labels as they were, so both updates are called by
        // hand.
        gm->playerData.day = c.day;
        gm->playerData.coin = c.coin;
        panel->UpdateDayText();
        panel->UpdateCoinText();
        EXPECT_EQ(panel->dayText->text, c.wantDay);
        EXPECT_EQ(panel->coinCountText->text, c.wantCoin);
    }
}

TEST_F(PlayPanelTest, ShowingRefreshesBothCountersAndTheGameManagerDrivesThem) {
    // The data changes while the screen is hidden, so the new numbers can only reach the labels
    // through Show().
    panel->Hide();
    gm->playerData.day = 4;
    gm->playerData.coin = 55;
    panel->Show();
    EXPECT_TRUE(panel->IsShow());
    EXPECT_EQ(panel->dayText->text, "DAY:4");
    EXPECT_EQ(panel->coinCountText->text, "55");
    // No update is called here: 55 + 10 = 65 must arrive through the manager alone, as must day 4
    // + 1 = 5 below.
    gm->AddCoin(10);
    EXPECT_EQ(panel->coinCountText->text, "65");
    gm->AddDay(1);
    EXPECT_EQ(panel->dayText->text, "DAY:5");
}

TEST_F(PlayPanelTest, EachActionOperationShowsTheButtonWithExactlyItsFace) {
    struct Case {
        // A pointer to the operation under test, so that one loop body covers all three.
        void (PlayPanel::*show)();
        ActionBtnType want;
        std::string faces;
    };
    for (Case c : {Case{&PlayPanel::ShowFoodActionBtn, ActionBtnType::FoodShop, "F"},
                   Case{&PlayPanel::ShowMissionBtn, ActionBtnType::Mission, "M"},
                   Case{&PlayPanel::ShowWeaponActionBtn, ActionBtnType::WeaponShop, "W"}}) {
        // Hiding first in each round makes sure the button is visible because of this round's
        // call, not the one before.
        panel->HideActionBtn();
        EXPECT_FALSE(panel->actionBtn->gameObject()->activeSelf());
        // std::invoke, not (panel->*c.show)(): g++ 12 with -fsanitize=vptr miscompiles a
        // member-pointer call on a fixture field inside this loop and reports a bad `this`.
        std::invoke(c.show, panel);
        EXPECT_TRUE(panel->actionBtn->gameObject()->activeSelf());
        EXPECT_EQ(panel->CurActionBtnType(), c.want);
        EXPECT_EQ(Faces(), c.faces);
    }
    panel->HideActionBtn();
    EXPECT_EQ(panel->CurActionBtnType(), ActionBtnType::WeaponShop); // kept while hidden
}

TEST_F(PlayPanelTest, TheActionButtonClicksAndOpensWhatItsTypeNames) {
    struct Case {
        void (PlayPanel::*show)();
        BasePanelUI* want;
        // Left empty for the mission row, where no shop opens and the shop's type is not checked.
        std::string shopType;
    };
    for (Case c : {Case{&PlayPanel::ShowWeaponActionBtn, shop, "Weapon"},
                   Case{&PlayPanel::ShowFoodActionBtn, shop, "Food"},
                   Case{&PlayPanel::ShowMissionBtn, missions, ""}}) {
        // Closes what the previous round opened; the weapon and food rows use the same shop, which
        // would otherwise already be showing.
        for (BasePanelUI* p : std::vector<BasePanelUI*>{shop, missions})
            p->Hide();
        std::invoke(c.show, panel); // not ->*, see above
        engine::PointerEventData e;
        // Pressing and releasing make one whole press, as a pointer would deliver it.
        panel->actionBtn->OnPointerDown(e);
        panel->actionBtn->OnPointerUp(e);
        EXPECT_TRUE(c.want->IsShow());
        // The wanted panel must be the only one of the two that is open, so each is compared with
        // the row's choice.
        EXPECT_EQ(shop->IsShow(), c.want == shop);
        EXPECT_EQ(missions->IsShow(), c.want == missions);
        if (!c.shopType.empty()) {
            EXPECT_EQ(ShopType(), c.shopType);
        }
        EXPECT_EQ(PlayingEffects().back(), (Playing{"BtnClick1", false}));
    }
}

TEST_F(PlayPanelTest, PauseClicksAndOpensThePauseScreen) {
    // The capture has to exist before the press, or the line logged by it would be missed.
    engine::LogCapture log;
    panel->pauseBtn->Press();
    EXPECT_TRUE(log.Contains("on puase btn press"));
    EXPECT_TRUE(pause->IsShow());
    EXPECT_EQ(PlayingEffects().front(), (Playing{"BtnClick1", false}));
}

TEST_F(PlayPanelTest, TheFoodBoxShowsTheItemsIconAndIgnoresNoItem) {
    // With no item the box must stay closed and the icon must stay without a sprite.
    panel->ShowFoodIcon(nullptr);
    EXPECT_FALSE(panel->foodCDRoot->activeSelf());
    EXPECT_EQ(panel->curFoodIcon->sprite, nullptr);
    // Item 101 has the image name f1, which is the name the loaded sprite must carry.
    panel->ShowFoodIcon(gm->GetItemDataBaseById(101));
    EXPECT_TRUE(panel->foodCDRoot->activeSelf());
    // An assertion, since the next line reads the sprite's name and needs it to be there.
    ASSERT_NE(panel->curFoodIcon->sprite, nullptr);
    EXPECT_EQ(panel->curFoodIcon->sprite->name(), "f1");
    panel->HideFoodEffectIcon();
    EXPECT_FALSE(panel->foodCDRoot->activeSelf());
}

} // namespace
