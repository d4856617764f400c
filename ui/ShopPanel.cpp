/*
 * Fills a reusable grid with the items of one type, tracks the selected one and has GameManager
 * buy or equip it. Show copies the matching list into dbList, UpdateShopItemList writes it into
 * the entries and selects one, and SelectItem leads to UpdateSelectItemInfo, which sets
 * curSelectItemData and canBuy. OnBuyBtnPress relies on those two members, so a selection has to
 * come before a purchase. Selecting is not passive: an owned weapon or food is passed to
 * GameManager to be equipped, even when the selection comes from a refresh.
 */
#include "ui/ShopPanel.h"

#include <fmt/core.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/UConst.h"
#include "foundation/Util.h"
#include "gameplay/GameManager.h"
#include "shell/Localization.h"
#include "shell/SoundManager.h"
#include "shell/SoundType.h"
#include "ui/MessageTipUI.h"
#include "ui/ShopPanelItem.h"
#include "ui/UIManager.h"

namespace {

// Does nothing when the UI manager returns no tip panel.
void ShowTip(const std::string& text) {
    if (MessageTipUI* tip = UIManager::Instance()->GetPanel<MessageTipUI>(UConst::MessageTipUI_PrefabName))
        tip->ShowTip(text, 1);
}

void SetText(const engine::Ref<engine::Text>& label, std::string text) {
    if (engine::Text* t = label.Get()) t->text = std::move(text);
}

} // namespace

void ShopPanel::BtnEvent() {
    BasePanelUI::BtnEvent();
    engine::BindClick(adBtn.Get(), this, &ShopPanel::OnAdBtnPress);
    engine::BindClick(buyBtn.Get(), this, &ShopPanel::OnBuyBtnPress);
    if (ShopPanelItem* prefab = itemPrefab.Get()) prefab->gameObject()->SetActive(false);
}

// The type is stored first because InitDbList and UpdateShopItemList both switch on it. The base
// Show comes last, after the entries, selection and labels have been filled in.
void ShopPanel::Show(ShopItemType _itemType) {
    itemType = _itemType;
    InitDbList();
    UpdateShopItemList();
    Localization* loc = Localization::Instance();
    SetText(buyText, loc->GetString("buy"));
    SetText(titleText, loc->GetString("shopTitle"));
    BasePanelUI::Show();
}

void ShopPanel::Hide() {
    BasePanelUI::Hide();
    // Entries are switched off here because the next Show may list fewer items and turns on just
    // as many as it needs.
    HideAllItem();
}

void ShopPanel::InitDbList() {
    GameManager* gm = GameManager::Instance();
    switch (itemType) {
    case ShopItemType::Weapon:
        // This is a copy, so the panel works on the list as it was at Show; ownership and coins
        // are still asked of GameManager at each selection.
        dbList = gm->WeaponList();
        break;
    case ShopItemType::Food:
        dbList = gm->FoodList();
        break;
    case ShopItemType::Pet:
        dbList = gm->PetList();
        break;
    }
}

void ShopPanel::UpdateShopItemList() {
    const size_t n = dbList.size();
    engine::Log::Info(fmt::format("db count : {}", n));
    const std::vector<ItemData>& items = dbList;
    for (size_t i = 0; i < n; ++i) {
        // Slot i of itemList belongs to item i. With 5 entries and 7 items, slots 0 to 4 are
        // reused and two entries are created.
        ShopPanelItem* entry = i < itemList.size() ? itemList[i].Get() : nullptr;
        if (i >= itemList.size()) {
            ShopPanelItem* prefab = itemPrefab.Get();
            entry = Util::CreateItem<ShopPanelItem>(prefab ? prefab->gameObject() : nullptr, gridTsf.Get());
            // Stored even when creation gave null, so that slot numbers and item numbers stay
            // aligned.
            itemList.emplace_back(entry);
        }
        if (!entry) continue;
        entry->Init(items[i]);
        // Needed for reused entries, which HideAllItem switched off.
        entry->gameObject()->SetActive(true);
    }

    GameManager* gm = GameManager::Instance();
    switch (itemType) {
    case ShopItemType::Food:
        // An id of 0 or below means no current food, and the first item on the list is selected
        // instead. An empty list selects nothing.
        if (gm->playerData.curFoodId > 0)
            SelectItem(gm->playerData.curFoodId);
        else if (!items.empty())
            SelectItem(items.front().id);
        break;
    case ShopItemType::Weapon:
        SelectItem(gm->WeaponId());
        break;
    case ShopItemType::Pet:
        break;
    }
}

void ShopPanel::HideAllItem() {
    for (auto& ref : itemList)
        if (ShopPanelItem* entry = ref.Get()) entry->gameObject()->SetActive(false);
}

void ShopPanel::SelectItem(int id) {
    engine::Log::Info(fmt::format("选择物品：{}", id));
    // The loop visits all entries, not just the match, because the others must be told to drop
    // their selected state. The details are updated before the matching entry is marked.
    for (auto& ref : itemList) {
        ShopPanelItem* entry = ref.Get();
        if (!entry) continue;
        if (entry->id == id) UpdateSelectItemInfo(entry->dataBase);
        entry->SelectItem(entry->id == id);
    }
}

void ShopPanel::UpdateSelectItemInfo(ItemData itemData) {
    GameManager* gm = GameManager::Instance();
    curSelectItemData = std::move(itemData);
    SetText(itemNameText, Localization::Instance()->GetString(curSelectItemData.itemName));
    SetText(itemAttributeText, GetItemAttributeDesc(curSelectItemData));
    // Coins equal to the price are enough: 100 coins cover a price of 100, 99 do not.
    canBuy = gm->playerData.coin >= curSelectItemData.price;

    // A state other than ItemState_Get counts as not owned. The buy button is visible just for
    // such items, and its background is refreshed from the canBuy value computed above.
    const bool owned = gm->GetItemState(curSelectItemData.id) == UConst::ItemState_Get;
    if (engine::Button* buy = buyBtn.Get()) buy->gameObject()->SetActive(!owned);
    if (!owned) {
        UpdateBuyBtnBg();
        return;
    }
    // Reached for owned items alone; this is how tapping an owned weapon or food equips it. Pets
    // have no equip step.
    switch (curSelectItemData.itemType) {
    case ShopItemType::Food:
        gm->UpdateFood(curSelectItemData.id);
        break;
    case ShopItemType::Weapon:
        gm->UpdateWeapon(curSelectItemData.id);
        break;
    case ShopItemType::Pet:
        break;
    }
}

void ShopPanel::UpdateBuyBtnBg() {
    if (engine::Image* bg = buyBtnBg.Get()) bg->sprite = canBuy ? btnGreen : btnRed;
}

std::string ShopPanel::GetItemAttributeDesc(const ItemData& itemData) const {
    Localization* loc = Localization::Instance();
    std::string desc;
    for (const ItemEffectData& effect : itemData.effectList) {
        // Written as a negated comparison, so zero, negative and NaN values are all left out.
        if (!(effect.effectValue > 0)) continue;
        // "{}" gives the shortest form that reads back the same: 10, 1.5, 0.3.
        desc += fmt::format("{}:{}  ", loc->GetString(std::string(engine::EnumName(effect.effectType))),
                            effect.effectValue);
    }
    return desc;
}

void ShopPanel::OnBuyBtnPress() {
    // A refused purchase ends here, before the batch is opened, so coins and ownership stay
    // untouched.
    if (!canBuy) {
        SoundManager::PlaySound(SoundType::BtnClick1);
        const std::string tip = "金币不够，去攒更多的金币吧";
        engine::Log::Info(tip);
        ShowTip(Localization::Instance()->GetStringOr("tip_notEnoughCoin", tip));
        return;
    }
    GameManager* gm = GameManager::Instance();
    // A copy keeps the id, type and price fixed for the whole purchase, while curSelectItemData is
    // replaced whenever a selection runs.
    const ItemData item = curSelectItemData;
    // The item, the equipment, the coins and the missions commit together (with the refresh's
    // re-equip): a kill in between must not leave an item paid for and not owned, or owned
    // and not counted.
    engine::Prefs::Batch purchase;
    // Ownership is recorded before equipping and before the refresh, which asks GetItemState
    // whether to hide the buy button.
    gm->GetItem(item.id);
    switch (item.itemType) {
    case ShopItemType::Weapon:
        gm->UpdateWeapon(item.id);
        SoundManager::PlaySound(SoundType::UseWeapon);
        break;
    case ShopItemType::Food:
        engine::Log::Info("购买食物");
        gm->UpdateFood(item.id);
        SoundManager::PlaySound(SoundType::UseFood);
        break;
    case ShopItemType::Pet:
        break;
    }
    // Paying comes before the refresh, so canBuy is computed from the reduced balance: 120 coins
    // less a price of 50 leaves 70. The refresh then selects the item GameManager now reports as
    // current.
    gm->UseCoin(item.price);
    UpdateShopItemList();
}

void ShopPanel::OnAdBtnPress() {
    engine::Log::Info("ad btn press");
    // The Chinese text is the fallback for a missing "tip_comingSoon" string.
    ShowTip(Localization::Instance()->GetStringOr("tip_comingSoon", "功能暂未开放,敬请期待"));
    SoundManager::PlaySound(SoundType::BtnClick1);
}

void ShopPanel::Reflect(engine::TypeBuilder<ShopPanel>& t) {
    BasePanelUI::Reflect(t);
    t.Field("btnGreen", &ShopPanel::btnGreen);
    t.Field("btnRed", &ShopPanel::btnRed);
    t.Field("titleText", &ShopPanel::titleText);
    t.Field("itemNameText", &ShopPanel::itemNameText);
    t.Field("itemAttributeText", &ShopPanel::itemAttributeText);
    t.Field("adBtn", &ShopPanel::adBtn);
    t.Field("equipBtn", &ShopPanel::equipBtn);
    t.Field("buyBtn", &ShopPanel::buyBtn);
    t.Field("buyText", &ShopPanel::buyText);
    t.Field("buyBtnBg", &ShopPanel::buyBtnBg);
    t.State("canBuy", &ShopPanel::canBuy);
    t.State("curSelectItemData", &ShopPanel::curSelectItemData);
    t.Field("itemPrefab", &ShopPanel::itemPrefab);
    t.Field("gridTsf", &ShopPanel::gridTsf);
    t.State("itemList", &ShopPanel::itemList);
    t.State("itemType", &ShopPanel::itemType);
    t.State("dbList", &ShopPanel::dbList);
    // "Show" takes the item type here: a shop is always opened for one.
    t.Op("Show", static_cast<void (ShopPanel::*)(ShopItemType)>(&ShopPanel::Show));
    // The strings are registered names separate from the C++ identifiers, so renaming a method
    // does not rename its operation.
    t.Op("InitDbList", &ShopPanel::InitDbList);
    t.Op("UpdateShopItemList", &ShopPanel::UpdateShopItemList);
    t.Op("HideAllItem", &ShopPanel::HideAllItem);
    t.Op("SelectItem", &ShopPanel::SelectItem);
    t.Op("UpdateSelectItemInfo", &ShopPanel::UpdateSelectItemInfo);
    t.Op("UpdateBuyBtnBg", &ShopPanel::UpdateBuyBtnBg);
    t.Op("GetItemAttributeDesc", &ShopPanel::GetItemAttributeDesc);
    t.Op("OnBuyBtnPress", &ShopPanel::OnBuyBtnPress);
    t.Op("OnAdBtnPress", &ShopPanel::OnAdBtnPress);
}
