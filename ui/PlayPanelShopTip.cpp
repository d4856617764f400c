/*
 * Decides whether the balance covers an unbought weapon or food, and places a marker at the left
 * or right edge for a seller outside the camera's borders. UpdateShopTip sets the two
 * affordability flags; the UpdateShopTipPos overload without arguments then locates the sellers,
 * places both markers and schedules itself again. The timer reuses the flags without rechecking
 * prices, so whatever changes coins or ownership must lead to a new UpdateShopTip.
 */
#include "ui/PlayPanelShopTip.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "foundation/UConst.h"
#include "gameplay/GameCamera.h"
#include "gameplay/GameManager.h"

void PlayPanelShopTip::UpdateShopTip() {
    // Both flags are set before either is tested, because the placement code reads the pair.
    isCanBuyWeapon = IsCanBuyItem(PlayerActionType::Weapon);
    isCanBuyFood = IsCanBuyItem(PlayerActionType::Food);
    if (isCanBuyWeapon || isCanBuyFood) {
        UpdateShopTipPos();
        return;
    }
    // With nothing affordable the position type is irrelevant, since a false isShow returns before
    // the switch. Cancelling the pending call ends the half-second refresh.
    UpdateShopTipPos(false, foodNpcPosType, foodTip.Get());
    UpdateShopTipPos(false, weaponNpcPosType, weaponTip.Get());
    CancelInvoke("UpdateShopTipPos");
}

// Types other than Weapon and Food have no list here; they are logged and answered with false.
bool PlayPanelShopTip::IsCanBuyItem(PlayerActionType actionTpe) const {
    GameManager* gm = GameManager::Instance();
    const std::vector<ItemData>* list = nullptr;
    if (actionTpe == PlayerActionType::Weapon)
        list = &gm->WeaponList();
    else if (actionTpe == PlayerActionType::Food)
        list = &gm->FoodList();
    if (!list) {
        engine::Log::Error(std::string("IsCanBuyItem: no seller for ") +
                           std::string(engine::EnumName(actionTpe)));
        return false;
    }
    // A price equal to the balance counts as affordable: with 50 coins an unbought item at 50
    // gives true, one at 51 does not. The search stops at the first match.
    for (auto& item : *list)
        if (gm->GetItemState(item.id) == UConst::ItemState_NotGet && item.price <= gm->playerData.coin)
            return true;
    return false;
}

void PlayPanelShopTip::UpdateShopTipPos() {
    UpdateNpcPosType();
    UpdateShopTipPos(isCanBuyFood, foodNpcPosType, foodTip.Get());
    UpdateShopTipPos(isCanBuyWeapon, weaponNpcPosType, weaponTip.Get());
    // The IsInvoking test keeps repeated coin changes from stacking timers.
    if ((isCanBuyFood || isCanBuyWeapon) && !IsInvoking("UpdateShopTipPos")) Invoke("UpdateShopTipPos", 0.5f);
}

// Turns the marker on or off first, then lets the In case turn it off again, so an affordable item
// alone does not show a marker while its seller is in view.
void PlayPanelShopTip::UpdateShopTipPos(bool isShow, NpcPosType posType, engine::Transform* tsf) {
    if (!tsf) return;
    tsf->gameObject()->SetActive(isShow);
    if (!isShow) return;
    switch (posType) {
    case NpcPosType::Left:
        // Without its holder the marker stays where it is rather than becoming a scene root.
        if (engine::Transform* root = leftRoot.Get()) tsf->SetParent(root, true);
        // The scale is set after the parent, so the marker ends with exactly this local scale; the
        // right side uses rightScale, whose x of -1 mirrors it.
        tsf->SetLocalScale(engine::Vector3::One());
        break;
    case NpcPosType::Right:
        if (engine::Transform* root = rightRoot.Get()) tsf->SetParent(root, true);
        tsf->SetLocalScale(rightScale);
        break;
    case NpcPosType::In:
        tsf->gameObject()->SetActive(false);
        break;
    }
}

// A seller without a transform keeps its last position type, which starts as Left.
void PlayPanelShopTip::UpdateNpcPosType() {
    GameCamera* cam = GameCamera::Instance();
    float left = cam->BorderLeftX();
    float right = cam->BorderRightX();
    if (engine::Transform* food = foodNpcTsf.Get())
        foodNpcPosType = GetPosType(food->position(), left, right);
    if (engine::Transform* weapon = weaponNpcTsf.Get())
        weaponNpcPosType = GetPosType(weapon->position(), left, right);
}

// Both comparisons are strict, so a seller exactly on a border is In. With borders -5 and 5, x =
// -6 is Left, 5 is In and 5.5 is Right.
NpcPosType PlayPanelShopTip::GetPosType(engine::Vector3 pos, float posLeft, float posRight) {
    if (pos.x < posLeft) return NpcPosType::Left;
    if (pos.x > posRight) return NpcPosType::Right;
    return NpcPosType::In;
}

void PlayPanelShopTip::Reflect(engine::TypeBuilder<PlayPanelShopTip>& t) {
    Behaviour::Reflect(t);
    t.Field("weaponNpcTsf", &PlayPanelShopTip::weaponNpcTsf);
    t.Field("foodNpcTsf", &PlayPanelShopTip::foodNpcTsf);
    t.State("isCanBuyWeapon", &PlayPanelShopTip::isCanBuyWeapon);
    t.State("isCanBuyFood", &PlayPanelShopTip::isCanBuyFood);
    t.Field("weaponTip", &PlayPanelShopTip::weaponTip);
    t.Field("foodTip", &PlayPanelShopTip::foodTip);
    t.Field("leftRoot", &PlayPanelShopTip::leftRoot);
    t.Field("rightRoot", &PlayPanelShopTip::rightRoot);
    t.Field("weaponNpcPosType", &PlayPanelShopTip::weaponNpcPosType);
    t.Field("foodNpcPosType", &PlayPanelShopTip::foodNpcPosType);
    t.State("rightScale", &PlayPanelShopTip::rightScale);
    t.Op("UpdateShopTip", &PlayPanelShopTip::UpdateShopTip);
    t.Op("IsCanBuyItem", &PlayPanelShopTip::IsCanBuyItem);
    t.Op("UpdateShopTipPos", static_cast<void (PlayPanelShopTip::*)()>(&PlayPanelShopTip::UpdateShopTipPos));
    t.Op("UpdateNpcPosType", &PlayPanelShopTip::UpdateNpcPosType);
}
