// The shop: listing a type, selection, buying at and around the exact balance, equipping
// owned items without cost, the food shop's first selection, reuse of grid entries, the
// attribute line, and the two tips.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ShopMissionFixture.h"
#include "engine/core/Reflection.h"

using shoptest::E;
using shoptest::kCanBuy;
using shoptest::kCantBuy;

namespace {

// Most tests call Open, press a button, then compare the panel, the manager (gm) and the store.
// The helpers below read the grid afresh on every call, so no list of entries goes stale between
// steps.
class ShopPanelTest : public shoptest::ShopMissionTest {
protected:
    /// Shop and manager in scene order, started, with `coins` on the balance.
    void Open(ShopItemType type, int coins = 0) {
        // The balance is stored before the manager starts, and that is how it arrives: a test that
        // opens with 99 later finds gm->playerData.coin at 99.
        store().SetInt("coin", coins);
        MakeShop();
        StartManager();
        Show(type);
    }
    void Show(ShopItemType type) {
        shop->Show(type);
        engine.StepFrames(1);
        // Effects that opening the shop may have started are stopped here, so a later
        // PlayingEffects() lists just what the test's own presses set off.
        StopEffects();
    }

    /// Grid entries cloned from the template, in grid order.
    std::vector<ShopPanelItem*> Entries() const {
        // Hidden entries are included, because the panel keeps entries for reuse. The template
        // carries the same component, so it is told apart by pointer, and children without the
        // component are skipped.
        std::vector<ShopPanelItem*> out;
        for (engine::Transform* child : shop->gridTsf->children())
            if (auto* e = child->gameObject()->GetComponent<ShopPanelItem>();
                e && e != shop->itemPrefab.Get())
                out.push_back(e);
        return out;
    }
    // Hidden entries are searched too. The result is null when no entry has the id, and the tests
    // use it without a check, so the id asked for must be in the grid.
    ShopPanelItem* Entry(int id) const {
        for (ShopPanelItem* e : Entries())
            if (e->id == id) return e;
        return nullptr;
    }
    // Grid order is kept, so comparing with a vector checks the order of the listing as well as
    // its content.
    std::vector<int> VisibleIds() const {
        std::vector<int> out;
        for (ShopPanelItem* e : Entries())
            if (e->gameObject()->activeSelf()) out.push_back(e->id);
        return out;
    }
    // The pointer to member lets one helper serve both selectMark and equipMark. An entry must
    // itself be active to count, because activeSelf() tells an object's own flag: a mark can still
    // be on inside a hidden entry.
    std::vector<int> MarkedIds(engine::Ref<engine::GameObject> ShopPanelItem::*mark) const {
        std::vector<int> out;
        for (ShopPanelItem* e : Entries())
            if (e->gameObject()->activeSelf() && (e->*mark)->activeSelf()) out.push_back(e->id);
        return out;
    }
    // canBuy is read through the reflected fields of ShopPanel. It must stay registered under
    // exactly this name and as a bool, since the address is cast without a type check.
    bool CanBuy() const {
        const engine::FieldInfo* f = engine::TypeOf<ShopPanel>().FindField("canBuy");
        return *static_cast<bool*>(f->address(shop));
    }
    bool BuyShown() const { return shop->buyBtn->gameObject()->activeSelf(); }
    bool PriceShown(int id) const { return Entry(id)->priceText->gameObject()->activeSelf(); }
};

} // namespace

// Open writes nothing but the balance, yet weapon 1 comes up owned, equipped and selected: this is
// the state of a new player.
TEST_F(ShopPanelTest, ShowListsTheTypeLabelsThePanelAndSelectsTheCurrentWeapon) {
    engine::LogCapture log;
    Open(ShopItemType::Weapon, 120);
    EXPECT_TRUE(log.Contains("db count : 3"));
    EXPECT_TRUE(log.Contains("选择物品：1"));
    EXPECT_TRUE(shop->IsShow());
    EXPECT_EQ(VisibleIds(), (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(shop->itemPrefab->gameObject()->activeSelf())
        << "the template is hidden when buttons are wired";
    EXPECT_EQ(shop->titleText->text, "商店");
    EXPECT_EQ(shop->buyText->text, "购买");
    EXPECT_EQ(MarkedIds(&ShopPanelItem::selectMark), (std::vector<int>{1}));
    EXPECT_EQ(MarkedIds(&ShopPanelItem::equipMark), (std::vector<int>{1}));
    EXPECT_EQ(shop->itemNameText->text, "木剑");
    EXPECT_FALSE(BuyShown()) << "the selected weapon is owned";

    // Prices: hidden once owned, otherwise coloured by what the balance covers.
    EXPECT_FALSE(PriceShown(1));
    // The balance of 120 lies between the two prices: 100 is covered and gets kCanBuy, 400 is not
    // and gets kCantBuy.
    EXPECT_TRUE(PriceShown(2));
    EXPECT_EQ(Entry(2)->priceText->text, "100");
    EXPECT_EQ(Entry(2)->priceText->color, kCanBuy);
    EXPECT_EQ(Entry(3)->priceText->text, "400");
    EXPECT_EQ(Entry(3)->priceText->color, kCantBuy);

    // Weapon icons lie across the slot at 0.55; the icon is the item's picture at native size.
    ShopPanelItem* axe = Entry(2);
    // The checks below dereference the sprite, so a missing picture has to end the test here.
    ASSERT_TRUE(axe->icon->sprite);
    EXPECT_EQ(axe->icon->sprite->name(), "stone_axe");
    EXPECT_FLOAT_EQ(axe->icon->transform()->localRotation(), 90.f);
    EXPECT_FLOAT_EQ(axe->icon->transform()->localScale().x, 0.55f);
    const auto& sprite = *axe->icon->sprite;
    // Native size converts pixels to interface units at 100 per sprite unit. A picture 64 pixels
    // wide at 200 pixels per unit would come out 64 * 100 / 200 = 32 wide.
    EXPECT_FLOAT_EQ(axe->icon->rectTransform()->sizeDelta.x, sprite.rect.width * 100 / sprite.pixelsPerUnit);
}

// The axe costs 100, so 99, 100 and 101 coins lie just below, on and just above the limit. The
// middle case would fail if the panel compared with "greater than" instead of "at least".
TEST_F(ShopPanelTest, SelectingAnItemShowsItsNameAttributesAndAffordability) {
    struct Case {
        int coins;
        bool canBuy;
        const char* background;
    };
    for (const Case& c :
         {Case{99, false, "buy_red"}, Case{100, true, "buy_green"}, Case{101, true, "buy_green"}}) {
        SCOPED_TRACE(c.coins);
        Open(ShopItemType::Weapon, c.coins);
        Entry(2)->btn->Press(); // not owned: selects
        EXPECT_EQ(MarkedIds(&ShopPanelItem::selectMark), (std::vector<int>{2}));
        EXPECT_EQ(shop->itemNameText->text, "石斧");
        // Every attribute is followed by two spaces, the last one included, and whole numbers
        // appear without decimals.
        EXPECT_EQ(shop->itemAttributeText->text, "伤害:10  力量:1.5  攻速:0.3  ");
        EXPECT_EQ(CanBuy(), c.canBuy);
        EXPECT_TRUE(BuyShown());
        ASSERT_TRUE(shop->buyBtnBg->sprite);
        EXPECT_EQ(shop->buyBtnBg->sprite->name(), c.background);
        EXPECT_EQ(gm->WeaponId(), 1) << "selecting does not equip what is not owned";
        // Each round builds its own shop and manager, so the old pair must be gone at once and not
        // at the end of a frame. Clearing gm keeps it from pointing at the destroyed manager.
        engine.DestroyImmediate(shop->gameObject());
        engine.DestroyImmediate(gm->gameObject());
        gm = nullptr;
    }
}

// 100 coins minus the price of 100 leaves exactly 0. The test follows that one purchase through
// the manager's data, the store, the marks on the grid and the effect played.
TEST_F(ShopPanelTest, BuyingWithTheExactBalanceOwnsEquipsAndReselectsTheWeapon) {
    Open(ShopItemType::Weapon, 100);
    Entry(2)->btn->Press();
    shop->buyBtn->Press();

    EXPECT_EQ(gm->playerData.coin, 0);
    // The fallback of -1 tells a stored zero from a key that was never written.
    EXPECT_EQ(store().GetInt("coin", -1), 0);
    EXPECT_EQ(gm->GetItemState(2), 1);
    EXPECT_EQ(store().GetInt("itemState2"), 1);
    EXPECT_EQ(gm->WeaponId(), 2);
    EXPECT_EQ(store().GetInt("curWeapon"), 2);
    EXPECT_FLOAT_EQ(gm->playerAttributeData.damage, 10.f);
    EXPECT_EQ(MarkedIds(&ShopPanelItem::equipMark), (std::vector<int>{2}));
    EXPECT_EQ(MarkedIds(&ShopPanelItem::selectMark), (std::vector<int>{2}));
    EXPECT_FALSE(PriceShown(2));
    EXPECT_FALSE(BuyShown());
    EXPECT_EQ(Entry(3)->priceText->color, kCantBuy) << "prices recoloured for the new balance";
    // The list is compared as a whole, so an extra click sound next to the equip sound would fail
    // the test.
    EXPECT_EQ(PlayingEffects(), (std::vector<std::string>{"UseWeapon"}));
    // The count is 2 because the sword owned from the start is counted along with the new axe.
    EXPECT_EQ(gm->GetMissionCurCount(MissionType::Weapon), 2) << "weapons owned are counted";
}

// One press changes four stored values, and they must reach the store in a single commit. With
// separate commits, an interruption between them could leave the coins spent but the weapon not
// owned.
TEST_F(ShopPanelTest, APurchaseCommitsItsStateEquipmentCoinsAndCountsTogether) {
    Open(ShopItemType::Weapon, 150);
    Entry(2)->btn->Press();
    // The count is taken after the selection, so whatever selecting may commit is not charged to
    // the purchase.
    const auto before = store().CommitCount();
    shop->buyBtn->Press();
    EXPECT_EQ(store().CommitCount(), before + 1);
    // 150 - 100 leaves 50 coins, and mWeaponv is 2 for the sword and the axe. The fallback of -99
    // matches none of the wanted values, so a missing key shows up as a failure.
    for (auto [key, value] : {std::pair{"itemState2", 1}, {"curWeapon", 2}, {"coin", 50}, {"mWeaponv", 2}})
        EXPECT_EQ(store().GetInt(key, -99), value) << key;
}

// With 99 coins the purchase is one coin short. The checks cover both memory and store, since a
// refused purchase must leave no trace in either.
TEST_F(ShopPanelTest, BuyingWithoutEnoughCoinsShowsTheTipAndChangesNothing) {
    Open(ShopItemType::Weapon, 99);
    Entry(2)->btn->Press();
    engine::LogCapture log;
    shop->buyBtn->Press();
    EXPECT_TRUE(TipShown());
    EXPECT_EQ(TipText(), "金币不够，去攒更多的金币吧");
    EXPECT_TRUE(log.Contains("金币不够，去攒更多的金币吧"));
    EXPECT_EQ(PlayingEffects(), (std::vector<std::string>{"BtnClick1"}));
    EXPECT_EQ(gm->playerData.coin, 99);
    // An item that is not owned has state -1 in the manager, while the store holds no key for it
    // at all.
    EXPECT_EQ(gm->GetItemState(2), -1);
    EXPECT_FALSE(store().HasKey("itemState2"));
    EXPECT_EQ(gm->WeaponId(), 1);
    engine.StepFrames(31);
    EXPECT_FALSE(TipShown()) << "the tip hides itself after 1 s";
}

TEST_F(ShopPanelTest, ClickingAnOwnedWeaponEquipsItWithoutCost) {
    // A stored state of 1 makes weapon 3 owned. It is written before Open so that the manager
    // finds it when it starts.
    store().SetInt("itemState3", 1);
    Open(ShopItemType::Weapon, 40);
    EXPECT_FALSE(PriceShown(3));
    // Weapon 3 costs 400 and the balance is 40, so this press can equip it only if the balance
    // plays no part for owned items.
    Entry(3)->btn->Press();
    EXPECT_EQ(gm->WeaponId(), 3);
    EXPECT_EQ(store().GetInt("curWeapon"), 3);
    EXPECT_EQ(gm->playerData.coin, 40);
    EXPECT_EQ(MarkedIds(&ShopPanelItem::equipMark), (std::vector<int>{3}));
    EXPECT_EQ(MarkedIds(&ShopPanelItem::selectMark), (std::vector<int>{3}));
    EXPECT_EQ(PlayingEffects(), (std::vector<std::string>{"UseWeapon"}));

    // And back to the first one, again free.
    StopEffects();
    Entry(1)->btn->Press();
    EXPECT_EQ(gm->WeaponId(), 1);
    EXPECT_EQ(gm->playerData.coin, 40);
    EXPECT_EQ(MarkedIds(&ShopPanelItem::equipMark), (std::vector<int>{1}));
}

// With no current food (-1) the panel falls back to the first one listed. At price 0 that food is
// taken into use at once: it becomes current, the food box appears and no buy button is needed. At
// price 50 it is merely selected, so the current food stays -1 and the buy button shows.
TEST_F(ShopPanelTest, AFoodShopWithoutCurrentFoodSelectsItsFirstFood) {
    struct Case {
        int firstFoodPrice;
        int currentAfter;
        bool foodBoxShown, buyShown;
    };
    for (const Case& c : {Case{0, 101, true, false}, Case{50, -1, false, true}}) {
        SCOPED_TRACE(c.firstFoodPrice);
        // The free food of the first round becomes the current one, so the store is emptied to let
        // the second round start without a current food as well.
        store().DeleteAll();
        MakeShop();
        // Open is not used here because the changed price has to be in the list before the manager
        // receives it.
        auto items = shoptest::ShopItems();
        items[3].price = c.firstFoodPrice; // food 101, listed first
        StartManager(items);
        ASSERT_EQ(gm->playerData.curFoodId, -1);
        Show(ShopItemType::Food);
        EXPECT_EQ(VisibleIds(), (std::vector<int>{101, 102}));
        EXPECT_EQ(MarkedIds(&ShopPanelItem::selectMark), (std::vector<int>{101}));
        EXPECT_EQ(shop->itemNameText->text, "面包");
        EXPECT_EQ(gm->playerData.curFoodId, c.currentAfter);
        EXPECT_EQ(gm->playPanel->foodCDRoot->activeSelf(), c.foodBoxShown);
        EXPECT_EQ(BuyShown(), c.buyShown);
        // The play panel is reached through gm, so the manager is destroyed last.
        engine.DestroyImmediate(shop->gameObject());
        engine.DestroyImmediate(gm->playPanel->gameObject());
        engine.DestroyImmediate(gm->gameObject());
        gm = nullptr;
    }
}

TEST_F(ShopPanelTest, FoodEntriesStandUprightInWhiteAndMarkTheCurrentFood) {
    store().SetInt("curFood", 102);
    Open(ShopItemType::Food, 10);
    // Colours and rotation are spoiled on purpose. Entries are reused between item types and
    // weapons leave their icons turned by 90 degrees, so a refresh has to write these values every
    // time and cannot rely on the template's defaults.
    for (ShopPanelItem* e : Entries()) {
        SCOPED_TRACE(e->id);
        e->icon->color = engine::Color(0.1f, 0.1f, 0.1f, 1);
        e->bgImage->color = engine::Color(0.1f, 0.1f, 0.1f, 1);
        e->icon->transform()->SetLocalRotation(45);
    }
    shop->UpdateShopItemList();
    for (ShopPanelItem* e : Entries()) {
        SCOPED_TRACE(e->id);
        EXPECT_FLOAT_EQ(e->icon->transform()->localRotation(), 0.f);
        EXPECT_FLOAT_EQ(e->icon->transform()->localScale().y, 0.65f);
        EXPECT_EQ(e->icon->color, engine::Color::White());
        EXPECT_EQ(e->bgImage->color, engine::Color::White());
    }
    EXPECT_EQ(Entry(101)->icon->sprite->name(), "bread");
    EXPECT_EQ(MarkedIds(&ShopPanelItem::equipMark), (std::vector<int>{102}));
    EXPECT_EQ(MarkedIds(&ShopPanelItem::selectMark), (std::vector<int>{102}));
    // The bread costs 50 and the balance is 10.
    EXPECT_EQ(Entry(101)->priceText->color, kCantBuy);
}

// The bread costs 50, so 80 coins leave 30. Food 102 is current beforehand, which shows that a
// purchase replaces the food in force and moves the equip mark.
TEST_F(ShopPanelTest, BuyingAFoodPutsItInForceAndShowsTheFoodBox) {
    store().SetInt("curFood", 102);
    Open(ShopItemType::Food, 80);
    engine::LogCapture log;
    Entry(101)->btn->Press();
    shop->buyBtn->Press();
    EXPECT_TRUE(log.Contains("购买食物"));
    EXPECT_EQ(gm->playerData.coin, 30);
    EXPECT_EQ(gm->playerData.curFoodId, 101);
    EXPECT_EQ(store().GetInt("curFood"), 101);
    EXPECT_TRUE(gm->playPanel->foodCDRoot->activeSelf());
    EXPECT_EQ(gm->playPanel->curFoodIcon->sprite->name(), "bread");
    EXPECT_FLOAT_EQ(gm->playerAttributeData.moveSpeed, 1.f);
    EXPECT_EQ(MarkedIds(&ShopPanelItem::equipMark), (std::vector<int>{101}));
    EXPECT_EQ(PlayingEffects(), (std::vector<std::string>{"UseFood"}));

    // Clicking the other, owned food switches back without cost.
    StopEffects();
    // Balance 30 is unchanged after this press, though the food in force and the effect change
    // just as they do after a purchase.
    Entry(102)->btn->Press();
    EXPECT_EQ(gm->playerData.curFoodId, 102);
    EXPECT_EQ(gm->playerData.coin, 30);
    EXPECT_EQ(PlayingEffects(), (std::vector<std::string>{"UseFood"}));
}

TEST_F(ShopPanelTest, AShorterListAfterHidingShowsOnlyItsOwnEntries) {
    Open(ShopItemType::Weapon, 0);
    ASSERT_EQ(Entries().size(), 3u);
    // Hiding switches off each entry as well as the panel, and this is what keeps the third weapon
    // out of the two-item food list that follows.
    shop->Hide();
    EXPECT_FALSE(shop->IsShow());
    EXPECT_TRUE(VisibleIds().empty());

    Show(ShopItemType::Food);
    // The count of 3 includes the hidden leftover. Two entries would mean that one was destroyed,
    // five that new ones were cloned for the foods.
    EXPECT_EQ(Entries().size(), 3u) << "entries are kept and reused";
    EXPECT_EQ(VisibleIds(), (std::vector<int>{101, 102}));

    // Without a hide in between, the entry beyond the list keeps its old content.
    Show(ShopItemType::Weapon);
    Show(ShopItemType::Food);
    EXPECT_EQ(VisibleIds(), (std::vector<int>{101, 102, 3}));
}

// Effects at zero or below are left out wherever they stand in the list, without leaving a gap.
// The others keep the order they have here, each as a label, its value and two spaces.
TEST_F(ShopPanelTest, TheAttributeLineListsPositiveEffectsInOrder) {
    Open(ShopItemType::Weapon, 0);
    struct Case {
        std::vector<ItemEffectData> effects;
        std::string line;
    };
    const Case cases[] = {
        {{{E::Damage, 2}, {E::Speed, 0}}, "伤害:2  "},
        {{{E::Speed, 0}, {E::Damage, 2}}, "伤害:2  "},
        {{{E::Power, 0.5f}, {E::Water, 12}, {E::Adsorb, 1}}, "力量:0.5  水分:12  吸附:1  "},
        {{{E::AttackSpeed, 1.25f}, {E::Damage, -3}}, "攻速:1.25  "},
        {{}, ""},
        {{{E::Damage, 0}, {E::Power, -1}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The description is built from the item passed in, so a bare item with nothing but
        // effects is enough and no selection is needed.
        ItemData item;
        item.effectList = c.effects;
        EXPECT_EQ(shop->GetItemAttributeDesc(item), c.line);
    }
}

// Selecting 999 clears the marks, but the name, the buy button and the item to be bought stay
// those of weapon 3. The 500 coins cover its price of 400, so the purchase leaves 100.
TEST_F(ShopPanelTest, AnUnknownIdSelectsNothingAndKeepsTheShownItem) {
    Open(ShopItemType::Weapon, 500);
    Entry(3)->btn->Press();
    engine::LogCapture log;
    shop->SelectItem(999);
    EXPECT_TRUE(log.Contains("选择物品：999"));
    EXPECT_TRUE(MarkedIds(&ShopPanelItem::selectMark).empty());
    EXPECT_EQ(shop->itemNameText->text, "铁镐");
    EXPECT_TRUE(BuyShown());
    shop->buyBtn->Press(); // the previous selection is still what the buy button buys
    EXPECT_EQ(gm->WeaponId(), 3);
    EXPECT_EQ(gm->playerData.coin, 100);
}

// Pet 201 has no picture, and the entry must cope with an empty sprite. Nothing is selected on
// opening, so the test selects the pet itself before buying; its price of 10 takes the balance
// from 50 to 40.
TEST_F(ShopPanelTest, ThePetShopListsPetsWithoutPicturesAndSelectsNothing) {
    Open(ShopItemType::Pet, 50);
    EXPECT_EQ(VisibleIds(), (std::vector<int>{201}));
    EXPECT_FALSE(Entry(201)->icon->sprite);
    EXPECT_TRUE(MarkedIds(&ShopPanelItem::selectMark).empty());
    Entry(201)->btn->Press();
    EXPECT_EQ(MarkedIds(&ShopPanelItem::selectMark), (std::vector<int>{201}));
    shop->buyBtn->Press();
    EXPECT_EQ(gm->GetItemState(201), 1);
    EXPECT_EQ(gm->playerData.coin, 40);
    EXPECT_TRUE(PlayingEffects().empty()) << "a pet is neither equipped nor announced";
}

TEST_F(ShopPanelTest, TheAdvertisementButtonOnlyShowsTheTip) {
    Open(ShopItemType::Weapon, 5);
    engine::LogCapture log;
    shop->adBtn->Press();
    EXPECT_TRUE(log.Contains("ad btn press"));
    EXPECT_TRUE(TipShown());
    EXPECT_EQ(TipText(), "功能暂未开放,敬请期待");
    EXPECT_EQ(PlayingEffects(), (std::vector<std::string>{"BtnClick1"}));
    // The balance is compared as well, to show that the button grants no coins.
    EXPECT_EQ(gm->playerData.coin, 5);
}

TEST_F(ShopPanelTest, TheCloseButtonHidesThePanelAndEveryEntry) {
    Open(ShopItemType::Weapon, 0);
    shop->closeBtn->Press();
    EXPECT_FALSE(shop->IsShow());
    // VisibleIds() looks at each entry's own flag, so an empty list proves that the entries were
    // switched off one by one and are not just covered by a hidden parent.
    EXPECT_TRUE(VisibleIds().empty());
}
