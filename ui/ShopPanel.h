#pragma once
// The shop of the weapon seller and the food seller: a grid of the items of one type, the
// selected item's name and attributes, a buy button and an advertisement button. Buying
// marks the item owned, equips it and deducts its price; selecting an owned item equips it.
//
// Grid entries are cloned from `itemPrefab` on first need and kept; each Show and each
// purchase or equip refreshes the first n of them (n = items of the type on show).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "gameplay/GameData.h"
#include "ui/BasePanelUI.h"

namespace engine {
class Button;
class Image;
class Sprite;
class Text;
class Transform;
} // namespace engine
class ShopPanelItem;

class ShopPanel : public BasePanelUI {
public:
    std::shared_ptr<engine::Sprite> btnGreen; // buy button when affordable
    std::shared_ptr<engine::Sprite> btnRed;   // and when not
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> itemNameText;
    engine::Ref<engine::Text> itemAttributeText;
    engine::Ref<engine::Button> adBtn;
    engine::Ref<engine::Button> equipBtn; // in the layout; not wired
    engine::Ref<engine::Button> buyBtn;
    engine::Ref<engine::Text> buyText;
    engine::Ref<engine::Image> buyBtnBg;

private:
    bool canBuy = false; // as of the last selection
    ItemData curSelectItemData;

public:
    engine::Ref<ShopPanelItem> itemPrefab; // template entry, cloned per grid entry
    engine::Ref<engine::Transform> gridTsf;

private:
    std::vector<engine::Ref<ShopPanelItem>> itemList; // only grows
    ShopItemType itemType = ShopItemType::Weapon;
    std::vector<ItemData> dbList;

public:
    using BasePanelUI::Show;
    /// Wires the close, advertisement and buy buttons, then hides the template entry.
    void BtnEvent() override;
    /// Lists the items of `_itemType`, labels the panel and shows it.
    void Show(ShopItemType _itemType);
    /// Hides the panel and every entry.
    void Hide() override;
    /// The game manager's list for the type on show; other types leave the list as it was.
    void InitDbList();
    /// Refreshes the first n entries (creating missing ones) and selects the current weapon,
    /// the current food (or the first food when none), or nothing for pets.
    void UpdateShopItemList();
    void HideAllItem();
    /// Marks the entry with `id` selected and shows its item; an unknown id selects nothing.
    void SelectItem(int id);
    /// Name, attribute line and buy button of `itemData`; an owned item is equipped.
    void UpdateSelectItemInfo(ItemData itemData);
    void UpdateBuyBtnBg();
    /// "<name>:<value>  " for each positive effect, in order; empty text for none.
    std::string GetItemAttributeDesc(const ItemData& itemData) const;
    /// Buys the selected item, or says the coins do not cover it.
    void OnBuyBtnPress();
    /// Only a tip: the feature is not open.
    void OnAdBtnPress();

    static void Reflect(engine::TypeBuilder<ShopPanel>& t);
};
