// The shop markers: what is affordable, where each seller stands relative to the visible
// strip, which edge holder a marker goes to, and the 0.5-s refresh that follows the camera
// while something is affordable.
#include <gtest/gtest.h>

#include <string>

#include "PanelFixture.h"
#include "engine/render/Camera.h"
#include "gameplay/GameCamera.h"
#include "ui/PlayPanel.h"
#include "ui/PlayPanelShopTip.h"

namespace {

// Checks when a seller's marker shows, at which edge it hangs and how long it keeps following the
// camera. The constructor sets up a camera at x = 0, two edge holders, two markers and two
// sellers, then starts a manager that knows the markers and the play screen. Tests set the coins
// and the sellers' positions, trigger an update and read the outcome as a word from Where(). The
// last test goes through AddCoin() and UseCoin() instead, so that the coin label drives the
// update.
class PlayPanelShopTipTest : public paneltest::PanelTest {
protected:
    PlayPanelShopTipTest() {
        MakeUIManager();
        MakeSoundManager();
        engine::GameObject* cam = engine::GameObject::Create("Main Camera");
        cam->transform()->SetPosition({0, 0, -10});
        auto* gameCamera = cam->AddComponent<GameCamera>();
        gameCamera->curCamera = cam->AddComponent<engine::Camera>();
        // Registered before the manager starts, so the camera can be found from the first frame
        // on.
        GameCamera::SetInstance(gameCamera);
        camera = cam->transform();

        engine::GameObject* go = Element("ShopTip");
        tip = go->AddComponent<PlayPanelShopTip>();
        tip->leftRoot = Element("LeftRoot", go->transform(), {-600, 0})->transform();
        tip->rightRoot = Element("RightRoot", go->transform(), {600, 0})->transform();
        tip->weaponTip = Element("WeaponTip", go->transform())->transform();
        tip->foodTip = Element("FoodTip", go->transform())->transform();
        // The sellers are plain scene objects placed in world units, while the markers and holders
        // are interface elements under the canvas.
        tip->weaponNpcTsf = engine::GameObject::Create("WeaponNpc")->transform();
        tip->foodNpcTsf = engine::GameObject::Create("FoodNpc")->transform();
        playPanel = MakePanel<PlayPanel>("PlayPanel");
        gm = StartManager([this](GameManager& m) {
            m.shopTip = tip;
            m.playPanel = playPanel;
        });
    }
    /// Where a marker is: "left", "right" (with the x scale) or "hidden".
    std::string Where(engine::Transform* marker) {
        // Visibility comes first, because a hidden marker may still hang under the holder it used
        // last.
        if (!marker->gameObject()->activeSelf()) return "hidden";
        float sx = marker->localScale().x;
        // The expected scale is 1 on the left and -1 on the right. A wrong one gives "left
        // mirrored" or "right", so a failed comparison shows what is off.
        if (marker->parent() == tip->leftRoot.Get()) return sx == 1 ? "left" : "left mirrored";
        if (marker->parent() == tip->rightRoot.Get()) return sx == -1 ? "right mirrored" : "right";
        return "elsewhere";
    }
    void PlaceSellers(float weaponX, float foodX) {
        tip->weaponNpcTsf->SetPosition({weaponX, 0, 0});
        tip->foodNpcTsf->SetPosition({foodX, 0, 0});
    }

    PlayPanelShopTip* tip = nullptr;
    PlayPanel* playPanel = nullptr;
    GameManager* gm = nullptr;
    engine::Transform* camera = nullptr;
};

TEST_F(PlayPanelShopTipTest, AnUnboughtItemIsAffordableUpToAndIncludingTheBalance) {
    struct Case {
        int coins;
        bool weaponBought;
        bool wantWeapon, wantFood;
    };
    // Weapon 2 costs 100, food 101 costs 50; weapon 1 and food 102 are free and owned.
    for (Case c :
         {Case{100, false, true, true}, Case{99, false, false, true}, Case{50, false, false, true},
          Case{49, false, false, false}, Case{100000, true, false, true}, Case{0, false, false, false}}) {
        // The purchase lasts for the rows after it, so rows that need weapon 2 unbought must come
        // earlier. With it bought, even 100000 coins leave no weapon to buy.
        if (c.weaponBought) gm->GetItem(2);
        // Set after the purchase, so the balance is exactly the row's number whatever GetItem()
        // does to it.
        gm->playerData.coin = c.coins;
        EXPECT_EQ(tip->IsCanBuyItem(PlayerActionType::Weapon), c.wantWeapon) << c.coins;
        EXPECT_EQ(tip->IsCanBuyItem(PlayerActionType::Food), c.wantFood) << c.coins;
    }
}

TEST_F(PlayPanelShopTipTest, ASellerOnABorderCountsAsOnScreen) {
    struct Case {
        float x;
        NpcPosType want;
    };
    // The strip runs from -5 to 5 with both ends inside: -5 is In, -5.01 is Left.
    for (Case c : {Case{-5.01f, NpcPosType::Left}, Case{-5, NpcPosType::In}, Case{0, NpcPosType::In},
                   Case{5, NpcPosType::In}, Case{5.01f, NpcPosType::Right}})
        EXPECT_EQ(PlayPanelShopTip::GetPosType({c.x, 0, 0}, -5, 5), c.want) << c.x;
}

TEST_F(PlayPanelShopTipTest, MarkersGoToTheEdgeOfTheirSellerAndNoneForASellerOnScreen) {
    struct Case {
        float weaponX, foodX;
        std::string weapon, food;
    };
    // Enough for both the weapon at 100 and the food at 50, so position alone decides here.
    gm->playerData.coin = 1000;
    // The rows build on each other. Food goes from right to left, so its mirroring must be undone,
    // and the weapon marker shown in the second row must disappear in the third.
    for (Case c : {Case{-30, 30, "left", "right mirrored"}, Case{30, -30, "right mirrored", "left"},
                   Case{0, -30, "hidden", "left"}, Case{2, 3, "hidden", "hidden"}}) {
        PlaceSellers(c.weaponX, c.foodX);
        tip->UpdateShopTip();
        EXPECT_EQ(Where(tip->weaponTip.Get()), c.weapon) << c.weaponX;
        EXPECT_EQ(Where(tip->foodTip.Get()), c.food) << c.foodX;
    }
}

TEST_F(PlayPanelShopTipTest, OnlyTheAffordableSellerGetsAMarker) {
    PlaceSellers(-30, 30);
    // 60 lies between the food's price of 50 and the weapon's 100. Both sellers are off screen, so
    // only the price can hide a marker.
    gm->playerData.coin = 60; // the food, not the weapon
    tip->UpdateShopTip();
    EXPECT_EQ(Where(tip->weaponTip.Get()), "hidden");
    EXPECT_EQ(Where(tip->foodTip.Get()), "right mirrored");
}

TEST_F(PlayPanelShopTipTest, TheMarkersFollowTheCameraUntilNothingIsAffordable) {
    PlaceSellers(-30, 4);
    gm->AddCoin(1000); // through the play screen's coin label
    EXPECT_EQ(Where(tip->weaponTip.Get()), "left");
    EXPECT_EQ(Where(tip->foodTip.Get()), "hidden");
    EXPECT_TRUE(tip->IsInvoking("UpdateShopTipPos"));

    // Seen from x = -60, the sellers at -30 and 4 are 30 and 64 to the right.
    camera->SetPosition({-60, 0, -10}); // both sellers now right of the view
    engine.StepFrames(16);              // one refresh, 0.5 s
    EXPECT_EQ(Where(tip->weaponTip.Get()), "right mirrored");
    EXPECT_EQ(Where(tip->foodTip.Get()), "right mirrored");
    EXPECT_TRUE(tip->IsInvoking("UpdateShopTipPos"));
    // Updating by hand while the refresh is already running must leave it scheduled.
    tip->UpdateShopTip();
    tip->UpdateShopTipPos();
    EXPECT_TRUE(tip->IsInvoking("UpdateShopTipPos"));

    // Spends the whole balance, which must hide both markers and also end the repeated refresh.
    gm->UseCoin(gm->playerData.coin); // nothing is affordable any more
    EXPECT_EQ(Where(tip->weaponTip.Get()), "hidden");
    EXPECT_EQ(Where(tip->foodTip.Get()), "hidden");
    EXPECT_FALSE(tip->IsInvoking("UpdateShopTipPos"));
    // Back here the weapon seller is left of the view again. A refresh still running would have
    // had time to act in these 30 frames, so the hidden marker shows that none is left.
    camera->SetPosition({0, 0, -10});
    engine.StepFrames(30);
    EXPECT_EQ(Where(tip->weaponTip.Get()), "hidden");
}

} // namespace
