// The game manager's data and progress (tables, store, coins, missions, attributes) and
// its session (menu and play, blows, NPC lines).
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <set>

#include "GameplayFixture.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/ResourceCache.h"
#include "engine/core/Transform.h"
#include "engine/driver/TargetExpression.h"
#include "engine/driver/TargetNavigator.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/CameraFollow.h"
#include "engine/ui/Text.h"
#include "gameplay/MineCave.h"
#include "gameplay/NPCDialog.h"
#include "gameplay/NPCDirection.h"
#include "gameplay/PlayerController.h"
#include "shell/Localization.h"
#include "tests/support/GameSetUp.h"
#include "ui/MainPanel.h"
#include "ui/PlayPanel.h"

using gameplaytest::GameplayTest;
using gameplaytest::Item;
using gameplaytest::Mission;
using E = ShopItemEffectType;

namespace {

/// A panel whose visible root is a child object.
template <class P> P* MakePanel(const std::string& name) {
    engine::GameObject* go = engine::GameObject::CreateUI(name);
    engine::GameObject* root = engine::GameObject::CreateUI(name + "Root", go->transform());
    P* panel = go->AddComponent<P>();
    // The component sits on the outer object and controls the child, so hiding the panel does not
    // have to switch off the object that carries the component. The cast would give null if the
    // child had an ordinary transform, which is why it is made with CreateUI.
    panel->rootRect = dynamic_cast<engine::RectTransform*>(root->transform());
    return panel;
}

bool PanelShown(BasePanelUI* p) {
    return p->IsShow();
}

/// A language table in which every key's text is the key with "text:" in front.
std::shared_ptr<engine::TextAsset> EchoLanguage(const std::vector<std::string>& keys) {
    auto file = std::make_shared<engine::TextAsset>();
    file->SetPath("Language/English");
    for (auto& k : keys)
        file->text += k + " = text:" + k + "\n";
    return file;
}

std::vector<std::string> DialogKeys() {
    // Makes 36 keys: three NPCs, six numbers from 1 to 6, and two forms, such as D_King_1 for
    // ordinary talk and D_AKing_1 for the answer to a blow.
    std::vector<std::string> keys;
    for (const char* npc : {"Weapon", "King", "Food"})
        for (int i = 1; i <= 6; ++i) {
            keys.push_back(std::string("D_") + npc + "_" + std::to_string(i));
            keys.push_back(std::string("D_A") + npc + "_" + std::to_string(i));
        }
    return keys;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Starting from the store

TEST_F(GameplayTest, FreshStoreStartsAtDayZeroWithWeaponOneAndWritesTheEquipment) {
    GameManager* gm = StartManager();
    const PlayerData& p = gm->playerData;
    EXPECT_EQ(p.day, 0);
    EXPECT_EQ(p.coin, 0);
    EXPECT_EQ(p.curWeaponId, 1);
    EXPECT_EQ(p.curFoodId, -1);
    // In this map 1 means owned and -1 not owned. Items 1 and 102 are owned from the start because
    // their price is zero.
    EXPECT_EQ(p.isItemGetDic, (std::map<int, int>{{1, 1}, {2, -1}, {101, -1}, {102, 1}, {201, -1}}));
    for (MissionType mt : {MissionType::Weapon, MissionType::Food, MissionType::Coin, MissionType::Day}) {
        // The weapon and food counts are 0 although an item of each type is already owned: owned
        // items are counted when an item is obtained, not when the game starts.
        EXPECT_EQ(gm->GetMissionCurCount(mt), 0);
        EXPECT_FALSE(gm->IsMissionFinish(mt));
    }
    // Starting writes the equipment to the store but leaves coins and days alone; those keys
    // appear with the first change.
    EXPECT_EQ(store().GetInt("curWeapon", 0), 1);
    EXPECT_EQ(store().GetInt("curFood", 0), -1);
    EXPECT_FALSE(store().HasKey("coin"));
    EXPECT_FALSE(store().HasKey("day"));
}

TEST_F(GameplayTest, StoredProgressIsRestored) {
    // The store has to be filled before StartManager, because progress is read while the manager
    // starts.
    store().SetInt("day", 4);
    store().SetInt("coin", 77);
    store().SetInt("curWeapon", 2);
    store().SetInt("curFood", 101);
    store().SetInt("itemState2", 1);
    store().SetInt("itemState101", 1);
    // Each mission has two keys built from its type's name: the one ending in v holds the value
    // reached, and the one ending in f marks it finished.
    store().SetInt("mCoinv", 90);
    store().SetInt("mDayf", 1);
    GameManager* gm = StartManager();
    EXPECT_EQ(gm->Day(), 4);
    EXPECT_EQ(gm->Coin(), 77);
    EXPECT_EQ(gm->WeaponId(), 2);
    EXPECT_EQ(gm->playerData.curFoodId, 101);
    EXPECT_EQ(gm->GetItemState(2), 1);
    EXPECT_EQ(gm->GetMissionCurCount(MissionType::Coin), 90);
    EXPECT_TRUE(gm->IsMissionFinish(MissionType::Day));
    EXPECT_FALSE(gm->IsMissionFinish(MissionType::Coin));
    // Weapon 2 (damage 10, power 5, attack speed 1) and food 101 (speed 1, attack speed 2).
    EXPECT_FLOAT_EQ(gm->playerAttributeData.damage, 10);
    EXPECT_FLOAT_EQ(gm->playerAttributeData.power, 5);
    // The weapon gives 1 and the food 2, so equipment of different types adds up in the same
    // attribute.
    EXPECT_FLOAT_EQ(gm->playerAttributeData.attackSpeed, 3);
    EXPECT_FLOAT_EQ(gm->playerAttributeData.moveSpeed, 1);
}

TEST_F(GameplayTest, AnItemPricedZeroIsOwnedWhateverTheStoreSays) {
    // Both stored values contradict the table, one claiming "not owned" and one holding a number
    // that is no valid state. The zero price decides in both cases.
    store().SetInt("itemState102", -1);
    store().SetInt("itemState1", 5);
    GameManager* gm = StartManager();
    EXPECT_EQ(gm->GetItemState(102), 1);
    EXPECT_EQ(gm->GetItemState(1), 1);
}

TEST_F(GameplayTest, AStoredWeaponThatIsNoOwnedWeaponFallsBackToWeaponOne) {
    struct Case {
        int stored;
        bool owned; // itemState<stored> = 1 in the store
        int equipped;
        const char* said; // nullptr: nothing
    };
    // Item 101 exists and is owned, but it is a food, so owning an item is not enough to equip it
    // as a weapon. In the last case weapon 2 is owned, and it stays equipped without a message.
    for (Case c : {Case{99, false, 1, "has no weapon row"}, Case{101, true, 1, "has no weapon row"},
                   Case{2, false, 1, "is a weapon not owned"}, Case{2, true, 2, nullptr}}) {
        SCOPED_TRACE(c.stored);
        // Ownership stored for one case must not carry over to the next.
        store().DeleteAll();
        store().SetInt("curWeapon", c.stored);
        if (c.owned) store().SetInt("itemState" + std::to_string(c.stored), 1);
        // The complaint is made while the manager starts, so the capture has to exist first.
        engine::LogCapture log;
        GameManager* gm = StartManager();
        EXPECT_EQ(gm->WeaponId(), c.equipped);
        // The fallback is written back as well, so the next start finds a valid weapon and does
        // not complain again.
        EXPECT_EQ(store().GetInt("curWeapon", 0), c.equipped);
        EXPECT_EQ(log.Count("stored 'curWeapon'"), c.said ? 1u : 0u);
        if (c.said) {
            EXPECT_TRUE(log.Contains(c.said));
        }
        // The old manager is removed, with a frame to complete it, before the next case starts
        // another.
        engine::Destroy(gm->gameObject());
        engine.StepFrames(1);
    }
}

TEST_F(GameplayTest, TwoMissionRowsOfOneTypeUseTheFirstAndATypeWithoutARowKeepsNothing) {
    engine::LogCapture log;
    GameManager* gm = StartManager([](GameManager& m) {
        // Two rows share the coin type with targets of 100 and 5, and the day type has no row. Ten
        // coins would finish the second row's mission, so the unfinished state below shows that
        // the first row is in force.
        m.missionDataList = {Mission(1, MissionType::Coin, 100), Mission(2, MissionType::Coin, 5),
                             Mission(3, MissionType::Weapon, 2), Mission(4, MissionType::Food, 2)};
    });
    EXPECT_TRUE(log.Contains("a second row (id 2) for mission type Coin"));
    gm->AddCoin(10);
    EXPECT_FALSE(gm->IsMissionFinish(MissionType::Coin)); // the first row needs 100
    EXPECT_EQ(gm->GetMissionCurCount(MissionType::Coin), 10);

    // A missing mission row must not stop the day counter: days are still counted and stored, and
    // just the mission value is left out. Two calls leave a single log line, so the message is not
    // repeated.
    gm->AddDay(1);
    gm->AddDay(1);
    EXPECT_EQ(gm->Day(), 2);
    EXPECT_EQ(store().GetInt("day", 0), 2);
    EXPECT_FALSE(store().HasKey("mDayv"));
    EXPECT_EQ(gm->GetMissionCurCount(MissionType::Day), 0);
    EXPECT_EQ(log.Count("has no row for mission type Day"), 1u);
}

// ---------------------------------------------------------------------------------------
// Tables

TEST_F(GameplayTest, TheItemTableSplitsByTypeInTableOrder) {
    GameManager* gm = StartManager([](GameManager& m) {
        // The new food goes in front of the whole table, so the order 103, 101, 102 shows that the
        // lists follow the table and are not sorted by id.
        m.itemDataList.insert(m.itemDataList.begin(), Item(103, ShopItemType::Food, 5, {}));
    });
    auto ids = [](const std::vector<ItemData>& list) {
        std::vector<int> out;
        for (auto& i : list)
            out.push_back(i.id);
        return out;
    };
    EXPECT_EQ(ids(gm->WeaponList()), (std::vector<int>{1, 2}));
    EXPECT_EQ(ids(gm->FoodList()), (std::vector<int>{103, 101, 102}));
    EXPECT_EQ(ids(gm->PetList()), (std::vector<int>{201}));
}

TEST_F(GameplayTest, LookupsGiveTheFirstMatchingRowOrNone) {
    GameManager* gm = StartManager([](GameManager& m) {
        // This reuses id 2, which weapon 2 already has earlier in the table. Lookups return the
        // first match, so the food cannot be reached by its id.
        m.itemDataList.push_back(Item(2, ShopItemType::Food, 1, {}));
        m.mineDataList = {{3, "a", 5, ""}, {3, "b", 9, ""}};
        m.caveDataList = {{1, 0, 0, {3}}, {2, 10, 1, {3, 3}}};
    });
    ASSERT_NE(gm->GetItemDataBaseById(2), nullptr);
    EXPECT_EQ(gm->GetItemDataBaseById(2)->itemType, ShopItemType::Weapon);
    // A lookup that fails gives null, so callers have to check the pointer before using it.
    EXPECT_EQ(gm->GetItemDataBaseById(7), nullptr);
    ASSERT_NE(gm->GetMineDataById(3), nullptr);
    EXPECT_EQ(gm->GetMineDataById(3)->mineValue, 5);
    EXPECT_EQ(gm->GetMineDataById(4), nullptr);
    ASSERT_NE(gm->GetCaveDataByLayer(2), nullptr);
    EXPECT_EQ(gm->GetCaveDataByLayer(2)->outPut.size(), 2u);
    EXPECT_EQ(gm->GetCaveDataByLayer(3), nullptr);
    ASSERT_NE(gm->GetMissionDataByType(MissionType::Day), nullptr);
    EXPECT_EQ(gm->GetMissionDataByType(MissionType::Day)->needCount, 3);
}

TEST_F(GameplayTest, GetItemStateOfAnIdOutsideTheTableIsZero) {
    GameManager* gm = StartManager();
    // Three answers have to be told apart: 1 for owned, -1 for an item of the table that is not
    // owned, and 0 for an id the table does not know.
    EXPECT_EQ(gm->GetItemState(12345), 0);
    EXPECT_EQ(gm->GetItemState(2), -1);
}

TEST_F(GameplayTest, ItemIconsComeFromTheWeaponAndFoodFoldersAndPetsHaveNone) {
    GameManager* gm = StartManager();
    // The lookup is dereferenced without a check, so this helper may be used just for ids that are
    // in the table.
    auto icon = [gm](int id) { return gm->GetItemIcon(*gm->GetItemDataBaseById(id)); };
    ASSERT_NE(icon(1), nullptr);
    EXPECT_EQ(icon(1)->path(), "Weapon/w1");
    ASSERT_NE(icon(101), nullptr);
    EXPECT_EQ(icon(101)->path(), "Food/f1");
    EXPECT_EQ(icon(2), nullptr);   // no art for w2
    EXPECT_EQ(icon(201), nullptr); // pets have no icon
}

// ---------------------------------------------------------------------------------------
// Items, coins, days

TEST_F(GameplayTest, BuyingStoresTheStateAndRecountsOwnedWeaponsAndFoodButNotPets) {
    GameManager* gm = StartManager();
    // Obtaining any item recounts the owned weapons and foods. That is why a pet brings both
    // counts from 0 to 1, for weapon 1 and food 102, without being counted itself.
    gm->GetItem(201);
    EXPECT_EQ(gm->GetItemState(201), 1);
    EXPECT_EQ(store().GetInt("itemState201", 0), 1);
    EXPECT_EQ(gm->GetMissionCurCount(MissionType::Weapon), 1); // weapon 1 only
    EXPECT_EQ(gm->GetMissionCurCount(MissionType::Food), 1);   // food 102 only
    // The value is noted before recalculating, so the check compares the same sum with the pet
    // owned and finds no difference.
    float damage = gm->playerAttributeData.damage;
    gm->UpdatePlayerAttributeData();
    EXPECT_FLOAT_EQ(gm->playerAttributeData.damage, damage); // the pet adds nothing
    EXPECT_FLOAT_EQ(gm->playerAttributeData.adsorb, 0);

    gm->GetItem(2);
    // Weapons 1 and 2 make a count of 2, which reaches the mission's target. Both the value and
    // the finished mark go to the store at once.
    EXPECT_EQ(gm->GetMissionCurCount(MissionType::Weapon), 2);
    EXPECT_TRUE(gm->IsMissionFinish(MissionType::Weapon));
    EXPECT_EQ(store().GetInt("mWeaponv", 0), 2);
    EXPECT_EQ(store().GetInt("mWeaponf", 0), 1);

    gm->GetItem(555); // outside the table: stored anyway, the table state is untouched
    EXPECT_EQ(store().GetInt("itemState555", 0), 1);
    EXPECT_EQ(gm->GetItemState(555), 0);
}

TEST_F(GameplayTest, UseCoinTakesExactlyTheBalanceButRefusesOneMore) {
    struct Case {
        int balance;
        int use;
        int left;
        bool refused;
    };
    // The limit lies exactly at the balance: 50 of 50 is accepted, while 51 is refused and leaves
    // the balance untouched. Using 0 counts as an ordinary accepted use and is logged like one.
    for (Case c : {Case{50, 50, 0, false}, Case{50, 51, 50, true}, Case{50, 0, 50, false}}) {
        SCOPED_TRACE(c.use);
        GameManager* gm = StartManager();
        // Adding coins also stores the balance, so even the refused case has 50 in the store to
        // compare with.
        gm->AddCoin(c.balance);
        engine::LogCapture log;
        gm->UseCoin(c.use);
        EXPECT_EQ(gm->Coin(), c.left);
        EXPECT_EQ(store().GetInt("coin", -1), c.left);
        EXPECT_EQ(log.Contains("金币数量不足"), c.refused);
        EXPECT_EQ(log.Contains("使用金币啊 " + std::to_string(c.use)), !c.refused);
        engine::Destroy(gm->gameObject());
        engine.StepFrames(1);
        // Without this, the next manager would restore the old balance: after the refused case it
        // would begin with 50 and the 50 added would make 100.
        store().DeleteAll();
    }
}

TEST_F(GameplayTest, ABalanceNearTheTopSaturatesInsteadOfTurningNegative) {
    GameManager* gm = StartManager();
    constexpr int top = std::numeric_limits<int>::max();
    // The balance is five below the largest int, so adding 10 would overflow a plain sum. The
    // result must stop at the maximum, both in memory and in the store.
    gm->AddCoin(top - 5);
    gm->AddCoin(10);
    EXPECT_EQ(gm->Coin(), top);
    EXPECT_EQ(store().GetInt("coin", -1), top);
    gm->AddCoin(top);
    EXPECT_EQ(gm->Coin(), top);
    // A balance that has been held at the maximum is an ordinary number again afterwards, and
    // spending 5 brings it to the maximum less 5.
    gm->UseCoin(5);
    EXPECT_EQ(store().GetInt("coin", -1), top - 5);
}

TEST_F(GameplayTest, TheCoinMissionFollowsTheHighestBalanceNotTheCurrentOne) {
    // Row 2 is the coin mission. The high target keeps it unfinished, so the test watches the
    // recorded value alone.
    GameManager* gm = StartManager([](GameManager& m) { m.missionDataList[2].needCount = 1000; });
    gm->AddCoin(100);
    gm->UseCoin(60);
    EXPECT_EQ(gm->Coin(), 40);
    EXPECT_EQ(gm->GetMissionCurCount(MissionType::Coin), 100);
    EXPECT_EQ(store().GetInt("mCoinv", 0), 100);
    // The balance rises from 40 to 70, still below the record of 100, so the mission value must
    // not move.
    gm->AddCoin(30);
    EXPECT_EQ(gm->GetMissionCurCount(MissionType::Coin), 100);
}

TEST_F(GameplayTest, AddDayCountsStoresAndAdvancesTheDayMission) {
    GameManager* gm = StartManager();
    // The argument is a number of days to add, not a day to set: 1 and then 2 give day 3, which is
    // also the target of the day mission.
    gm->AddDay(1);
    gm->AddDay(2);
    EXPECT_EQ(gm->Day(), 3);
    EXPECT_EQ(store().GetInt("day", 0), 3);
    EXPECT_EQ(store().GetInt("mDayv", 0), 3);
    EXPECT_TRUE(gm->IsMissionFinish(MissionType::Day));
}

// ---------------------------------------------------------------------------------------
// Missions

TEST_F(GameplayTest, AMissionValueEqualOrLowerIsNeitherKeptNorWritten) {
    // Row 3 is the day mission; with a target of 10, a value of 5 leaves it unfinished.
    GameManager* gm = StartManager([](GameManager& m) { m.missionDataList[3].needCount = 10; });
    gm->UpdateMissionValue(MissionType::Day, 5);
    ASSERT_EQ(store().GetInt("mDayv", 0), 5);
    // Deleting the key makes writes visible: if a later call stored anything, even the same 5, the
    // key would be back.
    store().DeleteKey("mDayv");
    for (int v : {5, 4, -1}) {
        gm->UpdateMissionValue(MissionType::Day, v);
        EXPECT_EQ(gm->GetMissionCurCount(MissionType::Day), 5) << v;
        EXPECT_FALSE(store().HasKey("mDayv")) << v;
    }
}

TEST_F(GameplayTest, ReachingTheTargetFinishesOnceAndLaterValuesStillRise) {
    GameManager* gm = StartManager();
    // The target is 3, so 2 is the last value that must not finish the mission, and no finished
    // mark may be stored for it.
    gm->UpdateMissionValue(MissionType::Day, 2);
    EXPECT_FALSE(gm->IsMissionFinish(MissionType::Day));
    EXPECT_FALSE(store().HasKey("mDayf"));
    gm->UpdateMissionValue(MissionType::Day, 3);
    EXPECT_TRUE(gm->IsMissionFinish(MissionType::Day));
    EXPECT_EQ(store().GetInt("mDayf", 0), 1);

    // The key is deleted to see whether a value beyond the target writes the mark again. The value
    // itself goes on rising to 7 and is stored.
    store().DeleteKey("mDayf");
    gm->UpdateMissionValue(MissionType::Day, 7);
    EXPECT_EQ(store().GetInt("mDayv", 0), 7);
    EXPECT_TRUE(gm->IsMissionFinish(MissionType::Day));
    EXPECT_FALSE(store().HasKey("mDayf")); // finished once: not written again
}

// ---------------------------------------------------------------------------------------
// Attributes

TEST_F(GameplayTest, EffectsOfOneTypeAddUpAndWaterChangesNothing) {
    GameManager* gm = StartManager();
    // A reference to the manager's own data. A fresh start equips weapon 1, whose two damage
    // effects are added together and do not replace one another.
    const PlayerAttributeData& a = gm->playerAttributeData;
    EXPECT_FLOAT_EQ(a.damage, 5); // Damage 2 + Damage 3
    EXPECT_FLOAT_EQ(a.power, 0);
    EXPECT_FLOAT_EQ(a.moveSpeed, 0);
    EXPECT_FLOAT_EQ(a.attackSpeed, 0);
    EXPECT_FLOAT_EQ(a.adsorb, 0);
}

TEST_F(GameplayTest, TheFoodInForceAddsItsEffectsAndNoFoodAddsNone) {
    PlayPanel* panel = MakePanel<PlayPanel>("PlayPanel");
    engine::GameObject* foodBox = engine::GameObject::CreateUI("FoodBox");
    // The box starts hidden, so when it is shown later that must come from eating and not from its
    // initial state.
    foodBox->SetActive(false);
    panel->foodCDRoot = foodBox;
    // The line about the current food is written during the start, so the capture is created
    // before it.
    engine::LogCapture log;
    GameManager* gm = StartManager([panel](GameManager& m) { m.playPanel = panel; });
    EXPECT_TRUE(log.Contains("cur food id : -1"));
    EXPECT_FALSE(foodBox->activeSelf());
    EXPECT_FLOAT_EQ(gm->playerAttributeData.moveSpeed, 0);

    // Taking food does three things at once: it shows the box, stores the id, and recalculates the
    // attributes from both the weapon and the food.
    gm->UpdateFood(101);
    EXPECT_TRUE(foodBox->activeSelf());
    EXPECT_EQ(store().GetInt("curFood", 0), 101);
    EXPECT_FLOAT_EQ(gm->playerAttributeData.moveSpeed, 1);
    EXPECT_FLOAT_EQ(gm->playerAttributeData.attackSpeed, 2);
    EXPECT_FLOAT_EQ(gm->playerAttributeData.damage, 5); // the weapon stays

    // The id -1 stands for no food. The food's bonus disappears completely, and the -1 is stored
    // so that the next start does not bring the food back.
    gm->UpdateFood(-1);
    EXPECT_FLOAT_EQ(gm->playerAttributeData.moveSpeed, 0);
    EXPECT_EQ(store().GetInt("curFood", 0), -1);
}

TEST_F(GameplayTest, EquippingAWeaponShowsItsIconAndAnUnknownIdIsRefused) {
    engine::GameObject* knight = engine::GameObject::Create("Player");
    PlayerController* pc = knight->AddComponent<PlayerController>();
    // Despite its name, weaponSprite is the renderer; the picture being shown is the sprite inside
    // it.
    pc->weaponSprite = knight->AddComponent<engine::SpriteRenderer>();
    // The player is handed over as part of the start, so the weapon equipped at the start is
    // already shown in his hand.
    GameManager* gm = StartManager([pc](GameManager& m) { m.playerCtrl = pc; });
    ASSERT_NE(pc->weaponSprite->sprite, nullptr);
    EXPECT_EQ(pc->weaponSprite->sprite->path(), "Weapon/w1");

    gm->UpdateWeapon(2);
    EXPECT_EQ(gm->WeaponId(), 2);
    EXPECT_EQ(store().GetInt("curWeapon", 0), 2);
    // Missing art clears the picture. Leaving the old one would show weapon 1 while weapon 2 is in
    // use.
    EXPECT_EQ(pc->weaponSprite->sprite, nullptr); // no art for w2
    EXPECT_FLOAT_EQ(gm->playerAttributeData.damage, 10);

    engine::LogCapture log;
    // An unknown id is refused as a whole: the message is logged, and the equipped weapon and the
    // stored one both stay at 2.
    gm->UpdateWeapon(99);
    EXPECT_TRUE(log.Contains("weapon 99 has no weapon row"));
    EXPECT_EQ(gm->WeaponId(), 2);
    EXPECT_EQ(store().GetInt("curWeapon", 0), 2);
}

// ---------------------------------------------------------------------------------------
// Session

TEST_F(GameplayTest, StartLeavesTheGameInTheMenu) {
    engine::GameObject* ui = engine::GameObject::Create("UI");
    engine::GameObject* world = engine::GameObject::Create("World");
    // The interface is hidden and the world is left shown, the reverse of the menu, so the start
    // has to switch both.
    ui->SetActive(false);
    GameManager* gm = StartManager([&](GameManager& m) {
        m.uiObject = ui;
        m.gamePlayObject = world;
    });
    EXPECT_TRUE(ui->activeSelf());
    EXPECT_FALSE(world->activeSelf());
    EXPECT_EQ(gm->npcDialogDic.size(), 3u);
    EXPECT_EQ(gm->playerData.isItemGetDic.size(), 5u);
}

TEST_F(GameplayTest, PlayAndMenuSwitchWorldsPanelsRigAndCameraAndKeepProgress) {
    engine::GameObject* ui = engine::GameObject::Create("UI");
    engine::GameObject* world = engine::GameObject::Create("World");
    engine::GameObject* knight = engine::GameObject::Create("Knight", nullptr);
    knight->transform()->SetPosition({20, 1, 0});
    engine::GameObject* cam = engine::GameObject::Create("Camera");
    cam->transform()->SetPosition({0, 0, -10});
    auto* rig = cam->AddComponent<engine::CameraFollow>();
    rig->target = knight->transform();
    // With no smoothing the camera does not trail behind its target, so a few frames are enough to
    // find it at the knight's x of 20.
    rig->smoothTime = 0;
    MainPanel* mainPanel = MakePanel<MainPanel>("MainPanel");
    PlayPanel* playPanel = MakePanel<PlayPanel>("PlayPanel");
    GameManager* gm = StartManager([&](GameManager& m) {
        m.uiObject = ui;
        m.gamePlayObject = world;
        m.cb = rig;
        m.cameraTsf = cam->transform();
        m.menuCameraTsfPos = {-3, 2, -10};
        m.mainPanel = mainPanel;
        m.playPanel = playPanel;
    });
    gm->AddCoin(12);
    gm->AddDay(2);

    // The second round finds what the first may have left behind, such as a panel still shown or a
    // rig that is not switched on again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        gm->GamePlay();
        engine.StepFrames(2);
        EXPECT_TRUE(world->activeSelf());
        EXPECT_FALSE(ui->activeSelf());
        EXPECT_FALSE(PanelShown(mainPanel));
        EXPECT_TRUE(PanelShown(playPanel));
        EXPECT_TRUE(rig->enabled());
        // The menu position has x = -3, so reaching 20 means that the rig was enabled and has run.
        EXPECT_NEAR(cam->transform()->position().x, 20, 1e-3); // the rig drives the camera
        engine::AudioSource* music = SoundManager::Instance()->musicChannel.Get();
        ASSERT_NE(music, nullptr);
        ASSERT_NE(music->clip, nullptr);
        EXPECT_EQ(music->clip->name(), "BGM2");
        EXPECT_TRUE(music->isPlaying());
        EXPECT_TRUE(music->loop);
        EXPECT_FLOAT_EQ(music->volume, 0.5f);

        // Returning to the menu has to disable the rig as well as move the camera. A rig still
        // running would pull the camera back to the knight during the two frames below, and the
        // exact comparison would fail.
        gm->GameMenu();
        engine.StepFrames(2);
        EXPECT_FALSE(world->activeSelf());
        EXPECT_TRUE(ui->activeSelf());
        EXPECT_TRUE(PanelShown(mainPanel));
        EXPECT_FALSE(PanelShown(playPanel));
        EXPECT_FALSE(rig->enabled());
        EXPECT_EQ(cam->transform()->position(), (engine::Vector3{-3, 2, -10}));
        // Changing between menu and play is no new game, so coins and days must come through both
        // rounds unchanged.
        EXPECT_EQ(gm->Coin(), 12);
        EXPECT_EQ(gm->Day(), 2);
    }
}

TEST_F(GameplayTest, EnteringAZoneSetsWhatABlowStrikesAndGreetsOnce) {
    struct Case {
        // A pointer to a member function lets one loop run through the five methods for entering a
        // zone.
        void (GameManager::*enter)();
        PlayerActionType type;
        std::vector<std::string> sounds;
        float volume;
    };
    GameManager* gm = StartManager();
    for (const Case& c :
         {Case{&GameManager::SetPlayerActionWeapon, PlayerActionType::Weapon, {"WeaponHi1"}, 2},
          Case{&GameManager::SetPlayerActionFood, PlayerActionType::Food, {"FoodHi"}, 1},
          Case{&GameManager::SetPlayerActionKing, PlayerActionType::King, {"KingHi1"}, 1},
          Case{&GameManager::SetPlayerActionMine, PlayerActionType::Mine, {}, 1},
          Case{&GameManager::SetPlayerActionNone, PlayerActionType::None, {}, 1}}) {
        SCOPED_TRACE(std::string(engine::EnumName(c.type)));
        (gm->*c.enter)();
        EXPECT_EQ(gm->curPlayerActionType, c.type);
        EXPECT_EQ(PlayingEffects(), c.sounds);
        // Channels that are silent are skipped, since their volume says nothing about the greeting
        // now being played.
        for (auto& ch : SoundManager::Instance()->audioChannels)
            if (ch->isPlaying()) {
                EXPECT_FALSE(ch->loop);
                EXPECT_FLOAT_EQ(ch->volume, c.volume); // the weapon seller greets twice as loud
            }
        // The wait keeps a greeting out of the next case, where the list of playing effects must
        // match exactly and is empty for the mine and for no zone.
        engine.StepFrames(10); // the greeting (0.2 s) ends
    }
}

TEST_F(GameplayTest, ABlowInTheCaveZoneMakesOneImpactAndOneHurtAndNoneInEmptyAir) {
    engine::GameObject* impact = engine::GameObject::Create("Impact");
    // The template is inactive, so the check for an active child below shows that the copy made
    // for the blow is switched on.
    impact->SetActive(false);
    engine::GameObject* impactRoot = engine::GameObject::Create("ImpactRoot");
    engine::GameObject* knight = engine::GameObject::Create("Player");
    auto* pc = knight->AddComponent<PlayerController>();
    pc->impactPrefab = impact;
    pc->impactRoot = impactRoot->transform();
    auto* cave = engine::GameObject::Create("Cave")->AddComponent<MineCave>();
    GameManager* gm = StartManager([&](GameManager& m) {
        m.playerCtrl = pc;
        m.mineCave = cave;
    });

    // A blow outside any zone must do nothing at all: no impact object, no damage and no sound.
    gm->DoPlayerAction(); // no zone yet
    EXPECT_EQ(impactRoot->transform()->childCount(), 0);
    EXPECT_FLOAT_EQ(cave->totalDamage, 0);
    EXPECT_TRUE(PlayingEffects().empty());

    gm->SetPlayerActionMine();
    gm->DoPlayerAction();
    EXPECT_EQ(impactRoot->transform()->childCount(), 1);
    EXPECT_TRUE(impactRoot->transform()->GetChild(0)->gameObject()->activeSelf());
    // The 5 is the damage of weapon 1, equipped by the fresh start, so a second hurt from the same
    // blow would show up as 10.
    EXPECT_FLOAT_EQ(cave->totalDamage, 5);
    EXPECT_EQ(PlayingEffects(), (std::vector<std::string>{"Attack"}));
}

TEST_F(GameplayTest, AStrikeOnTheKingComplainsFlinchesAndChangesNoProgress) {
    // With this table each line shows its own key, so the test can tell an answer to a blow,
    // text:D_AKing_ and a number, from an ordinary line, text:D_King_ and a number.
    testsupport::MakeLocalization({EchoLanguage(DialogKeys())});
    PlayPanel* panel = MakePanel<PlayPanel>("PlayPanel");
    engine::GameObject* bubbleObject = engine::GameObject::CreateUI("KingBubble");
    auto* bubble = bubbleObject->AddComponent<NPCDialog>();
    bubble->npcType = PlayerActionType::King;
    bubble->dialogText = bubbleObject->AddComponent<engine::Text>();
    bubbleObject->SetActive(false);
    panel->kingDialog = bubble;

    engine::GameObject* king = engine::GameObject::Create("King");
    auto* kingDir = king->AddComponent<NPCDirection>();
    auto* animator = king->AddComponent<engine::Animator>();
    auto controller = std::make_shared<engine::AnimatorController>();
    // The smallest controller that will do: two states in one layer, without clips or transitions.
    // Idle comes first, so finding Hurt later means that the blow changed the state.
    engine::AnimatorControllerLayer layer;
    layer.name = "Base";
    layer.states.resize(2);
    layer.states[0].name = "Idle";
    layer.states[1].name = "Hurt";
    controller->layers.push_back(layer);
    animator->controller = controller;
    kingDir->mAnimator = animator;

    GameManager* gm = StartManager([&](GameManager& m) {
        m.playPanel = panel;
        m.kingDir = kingDir;
    });
    gm->AddCoin(9);
    gm->SetPlayerActionKing();
    // Entering the zone plays the King's greeting. It has to end here, or it would be in the list
    // of effects next to the hit sound.
    engine.StepFrames(10);
    int storedCoin = store().GetInt("coin", 0);

    gm->DoPlayerAction();
    EXPECT_TRUE(bubbleObject->activeSelf());
    std::string line = bubble->dialogText->text;
    // The line is drawn at random, so just the part common to the King's answers can be checked.
    EXPECT_TRUE(line.starts_with("text:D_AKing_")) << line;
    EXPECT_EQ(animator->currentState(), "Hurt");
    EXPECT_EQ(PlayingEffects(), (std::vector<std::string>{"KingOnHit"}));
    EXPECT_EQ(gm->Coin(), 9);
    // Both the balance in memory and the stored one are compared, so a blow that changed either
    // would be noticed.
    EXPECT_EQ(store().GetInt("coin", 0), storedCoin);
    EXPECT_EQ(gm->curPlayerActionType, PlayerActionType::King);
}

// ---------------------------------------------------------------------------------------
// NPC lines

TEST_F(GameplayTest, NpcLinesAreLookedUpOnceInKeyOrderForTheThreeNpcs) {
    Localization* loc = testsupport::MakeLocalization({EchoLanguage(DialogKeys())});
    GameManager* gm = StartManager();

    ASSERT_EQ(gm->npcDialogDic.size(), 3u);
    for (const char* npc : {"Weapon", "King", "Food"}) {
        SCOPED_TRACE(npc);
        // The text keys and the enum values use the same NPC names, so one string gives both the
        // type and the expected keys.
        PlayerActionType type = *engine::EnumFromName<PlayerActionType>(npc);
        const NpcDialogData& d = gm->npcDialogDic.at(type);
        ASSERT_EQ(d.normalDialog.size(), 6u);
        ASSERT_EQ(d.onAttackDialog.size(), 6u);
        // The lists count from 0 and the keys from 1, so entry 0 must hold the text of key 1.
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(d.normalDialog[i], std::string("text:D_") + npc + "_" + std::to_string(i + 1));
            EXPECT_EQ(d.onAttackDialog[i], std::string("text:D_A") + npc + "_" + std::to_string(i + 1));
        }
    }

    // Built once: a later change of the table does not reach them.
    loc->languages[0]->text = "D_King_1 = changed\n";
    // Switching to another language and back makes the localization read the changed text.
    loc->SetLanguage(engine::SystemLanguage::Chinese);
    loc->SetLanguage(engine::SystemLanguage::English);
    // This makes sure that the table really has changed; without it the last check would pass even
    // if the switch had done nothing.
    ASSERT_EQ(loc->GetString("D_King_1"), "changed");
    EXPECT_EQ(gm->npcDialogDic.at(PlayerActionType::King).normalDialog[0], "text:D_King_1");
}

TEST_F(GameplayTest, ARandomLineIsOneOfThatNpcsLinesAndEmptyForOtherTypes) {
    testsupport::MakeLocalization({EchoLanguage(DialogKeys())});
    GameManager* gm = StartManager();

    const auto& king = gm->npcDialogDic.at(PlayerActionType::King);
    // A set, because the draw gives no position, and the question is just whether the line belongs
    // to the King.
    std::set<std::string> normal(king.normalDialog.begin(), king.normalDialog.end());
    std::set<std::string> seen;
    // With six lines and 200 draws, the chance that a given line never comes up is 5/6 to the
    // power of 200, less than one in a million million.
    for (int i = 0; i < 200; ++i) {
        std::string line = gm->GetRandomNpcDialog(PlayerActionType::King, false);
        EXPECT_TRUE(normal.contains(line)) << line;
        seen.insert(line);
    }
    EXPECT_EQ(seen.size(), 6u); // every line can come up
    EXPECT_TRUE(gm->GetRandomNpcDialog(PlayerActionType::King, true).starts_with("text:D_AKing_"));
    // Types without lines give an empty string and do not raise an error, so a caller may pass any
    // zone.
    EXPECT_EQ(gm->GetRandomNpcDialog(PlayerActionType::Mine, true), "");
    EXPECT_EQ(gm->GetRandomNpcDialog(PlayerActionType::None, false), "");
}

TEST_F(GameplayTest, WithoutTextsTheNpcLinesAreEmpty) {
    GameManager* gm = StartManager();
    EXPECT_EQ(gm->GetRandomNpcDialog(PlayerActionType::Food, false), "");
    // The six entries exist even without a language table, so the empty line above is an empty
    // text and not the result of an empty list.
    EXPECT_EQ(gm->npcDialogDic.at(PlayerActionType::Food).normalDialog.size(), 6u);
}

// ---------------------------------------------------------------------------------------
// Reflection: the names the automation driver and scene files use

TEST_F(GameplayTest, TheDriverReadsProgressByTheGamesNamesAndKeys) {
    GameManager* gm = StartManager();
    gm->AddCoin(42);
    engine::TargetNavigator nav(engine);
    // Takes a path as the driver would receive it and goes through parsing, resolving and reading.
    // A path that does not resolve gives a default value, so the comparison fails with the path in
    // the message.
    auto read = [&](const std::string& text) {
        std::string error;
        auto target = engine::TargetExpression::Parse(text, error);
        EXPECT_TRUE(target) << error;
        auto node = nav.Resolve(*target, error);
        EXPECT_TRUE(node) << text << ": " << error;
        return node ? engine::TargetNavigator::Printable(nav.Read(*node), node->desc) : engine::Value();
    };
    // Dictionary entries are addressed by their key as text, an enum name such as Coin or a number
    // such as 102.
    EXPECT_EQ(read("GameManager.playerData.missionValueDic[Coin]"), engine::Value(42));
    EXPECT_EQ(read("GameManager.playerData.missionGetDic[Coin]"), engine::Value(false));
    EXPECT_EQ(read("GameManager.playerData.isItemGetDic[102]"), engine::Value(1));
    // Enum values are read as their names, so scripts do not depend on the numbers behind them.
    EXPECT_EQ(read("GameManager.curPlayerActionType"), engine::Value("None"));
    // Coin is a method, yet the driver reads it by its name like a field.
    EXPECT_EQ(read("GameManager.Coin"), engine::Value(42));
    // List positions count from 0, so this is the second weapon, id 2.
    EXPECT_EQ(read("GameManager.weaponList[1].price"), engine::Value(100));

    std::string error;
    auto target = engine::TargetExpression::Parse("GameManager", error);
    auto node = nav.Resolve(*target, error);
    ASSERT_TRUE(node);
    bool returns = false;
    // The zone is passed as text and has to be converted to the enum for the call. Mine has no
    // lines, so the expected answer is a real but empty string, which differs from a call that
    // failed.
    const engine::Value args[] = {engine::Value("Mine"), engine::Value(true)};
    auto line = nav.Call(*node, "GetRandomNpcDialog", args, returns, error);
    ASSERT_TRUE(line) << error;
    EXPECT_EQ(*line, engine::Value(""));
}
