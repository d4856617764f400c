/*
 * Fills a shop entry from an item and turns a click on it into an equip or a selection. Init
 * stores the item, reads its state from the game manager and binds the button to OnItemClick.
 * OnItemClick then decides from that stored state, not from a fresh lookup. Equipping goes to the
 * game manager and then refreshes the shop, while selecting goes through the shop alone.
 */
#include "ui/ShopPanelItem.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/UConst.h"
#include "gameplay/GameManager.h"
#include "shell/SoundManager.h"
#include "shell/SoundType.h"
#include "ui/ShopPanel.h"

namespace {

// An empty reference is skipped, so an entry without one of its marks still works.
void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.Get()) g->SetActive(on);
}

} // namespace

void ShopPanelItem::Init(ItemData itemD) {
    GameManager* gm = GameManager::Instance();
    // Stored first because GetIcon and the lookups below read dataBase and id; itemD is moved from
    // and must not be read after this.
    dataBase = std::move(itemD);
    id = dataBase.id;
    engine::Log::Info("itemState ;" + std::to_string(itemState));

    engine::Image* image = icon.Get();
    if (image) {
        image->sprite = GetIcon();
        // Follows the sprite assignment because the native size comes from the sprite. The scale
        // set below then shrinks it: a weapon 200 units wide shows at 200 * 0.55 = 110.
        image->SetNativeSize();
    }
    if (engine::Text* price = priceText.Get()) {
        price->text = std::to_string(dataBase.price);
        // Coins equal to the price are enough: with a price of 100, 100 coins give canBuyColor and
        // 99 give cantBuyColor.
        price->color = gm->playerData.coin < dataBase.price ? gm->cantBuyColor : gm->canBuyColor;
        // An earlier Init may have hidden the price for an owned item, so it is shown again before
        // the ownership check below.
        price->gameObject()->SetActive(true);
    }
    itemState = gm->GetItemState(id);

    switch (dataBase.itemType) {
    case ShopItemType::Weapon:
        SetActive(equipMark, id == gm->WeaponId());
        if (image) {
            image->transform()->SetLocalRotation(90);
            image->transform()->SetLocalScale(engine::Vector3::One() * 0.55f);
        }
        break;
    case ShopItemType::Food:
        if (image) {
            // Undoes the quarter turn left by a weapon shown earlier in the same entry.
            image->transform()->SetLocalRotation(0);
            image->color = engine::Color::White();
            image->transform()->SetLocalScale(engine::Vector3::One() * 0.65f);
        }
        if (engine::Image* bg = bgImage.Get()) bg->color = engine::Color::White();
        SetActive(equipMark, id == gm->playerData.curFoodId);
        break;
    case ShopItemType::Pet:
        break;
    }

    if (itemState == UConst::ItemState_Get)
        if (engine::Text* price = priceText.Get()) price->gameObject()->SetActive(false);

    if (engine::Button* button = btn.Get()) {
        // Without this, a second Init would add a second listener and one click would run
        // OnItemClick twice.
        button->onClick.RemoveAllListeners();
        engine::BindClick(button, this, &ShopPanelItem::OnItemClick);
    }
}

std::shared_ptr<engine::Sprite> ShopPanelItem::GetIcon() const {
    return GameManager::GetItemIcon(dataBase);
}

void ShopPanelItem::SelectItem(bool isSelect) {
    SetActive(selectMark, isSelect);
}

void ShopPanelItem::OnItemClick() {
    GameManager* gm = GameManager::Instance();
    ShopPanel* shop = gm->shopPanel.Get();
    // An entry outside the manager's shop (a second shop, a test) belongs to its own panel.
    if (!shop) shop = gameObject()->GetComponentInParent<ShopPanel>();
    // A newly owned item counts as owned here only after Init has run again. Owned pets and all
    // unowned items fall through to selection, which needs a shop; equipping works without one.
    const bool owned = itemState == UConst::ItemState_Get;
    if (owned && dataBase.itemType == ShopItemType::Weapon) {
        gm->UpdateWeapon(id);
        if (shop) shop->UpdateShopItemList();
        SoundManager::PlaySound(SoundType::UseWeapon);
    } else if (owned && dataBase.itemType == ShopItemType::Food) {
        gm->UpdateFood(id);
        if (shop) shop->UpdateShopItemList();
        SoundManager::PlaySound(SoundType::UseFood);
    } else if (shop) {
        shop->SelectItem(id);
    }
}

void ShopPanelItem::Reflect(engine::TypeBuilder<ShopPanelItem>& t) {
    Behaviour::Reflect(t);
    t.Field("btn", &ShopPanelItem::btn);
    t.Field("icon", &ShopPanelItem::icon);
    t.Field("equipMark", &ShopPanelItem::equipMark);
    t.Field("selectMark", &ShopPanelItem::selectMark);
    t.Field("bgImage", &ShopPanelItem::bgImage);
    t.Field("dataBase", &ShopPanelItem::dataBase);
    t.Field("priceText", &ShopPanelItem::priceText);
    t.Field("id", &ShopPanelItem::id);
    t.State("itemState", &ShopPanelItem::itemState);
    t.Op("Init", &ShopPanelItem::Init);
    t.Op("GetIcon", &ShopPanelItem::GetIcon);
    t.Op("SelectItem", &ShopPanelItem::SelectItem);
    t.Op("OnItemClick", &ShopPanelItem::OnItemClick);
}
