/*
 * Keeps the day and coin counters, the context action button and the food icon of the play screen
 * in line with GameManager, and turns button presses into opened panels. The member actionBtnType
 * joins the two halves of the action button: the show calls set it and switch the face, and a
 * later press reads it to choose the panel. A change of coins has to come through UpdateCoinText,
 * because that call also passes it on to the shop markers. Scene references are tested before use,
 * so an unset one skips its own step and leaves the rest working.
 */
#include "ui/PlayPanel.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/GameManager.h"
#include "gameplay/NPCDialog.h"
#include "shell/SoundManager.h"
#include "shell/SoundType.h"
#include "ui/ButtonDown.h"
#include "ui/ButtonPress.h"
#include "ui/MissionPanel.h"
#include "ui/PausePanel.h"
#include "ui/PlayPanelShopTip.h"
#include "ui/ShopPanel.h"

namespace {

// Accepts null, so a scene that lacks one face still gets the others switched.
void SetImageActive(engine::Image* image, bool on) {
    if (image) image->gameObject()->SetActive(on);
}

} // namespace

void PlayPanel::BtnEvent() {
    BasePanelUI::BtnEvent();
    // The pause panel is looked up when the button is pressed, not when it is wired, so the lambda
    // captures nothing and the panel may be set later.
    if (engine::Button* pause = pauseBtn.Get())
        pause->onClick.AddListener([] {
            engine::Log::Info("on puase btn press");
            SoundManager::PlaySound(SoundType::BtnClick1);
            if (PausePanel* panel = GameManager::Instance()->pausePanel.Get()) panel->Show();
        });
    if (ButtonDown* action = actionBtn.Get())
        engine::ListenWhileAlive(action->onButtonDown, this, &PlayPanel::OnActionBtnDown);
}

// The click sound comes before the lookup, so a press is heard even when the target panel is
// unset. Both shops share one ShopPanel and differ in the item type given to Show: FoodShop opens
// it with ShopItemType::Food.
void PlayPanel::OnActionBtnDown() {
    SoundManager::PlaySound(SoundType::BtnClick1);
    GameManager* gm = GameManager::Instance();
    switch (actionBtnType) {
    case ActionBtnType::Mission:
        if (MissionPanel* panel = gm->missionPanel.Get()) panel->Show();
        break;
    case ActionBtnType::FoodShop:
        if (ShopPanel* panel = gm->shopPanel.Get()) panel->Show(ShopItemType::Food);
        break;
    case ActionBtnType::WeaponShop:
        if (ShopPanel* panel = gm->shopPanel.Get()) panel->Show(ShopItemType::Weapon);
        break;
    }
}

void PlayPanel::Show() {
    BasePanelUI::Show();
    UpdateCoinText();
    UpdateDayText();
}

void PlayPanel::Hide() {
    BasePanelUI::Hide();
}

void PlayPanel::UpdateDayText() {
    if (engine::Text* label = dayText.Get())
        label->text = "DAY:" + std::to_string(GameManager::Instance()->playerData.day);
}

void PlayPanel::UpdateCoinText() {
    GameManager* gm = GameManager::Instance();
    if (engine::Text* label = coinCountText.Get()) label->text = std::to_string(gm->playerData.coin);
    // The markers depend on the balance, not on the label, so they are refreshed even when
    // coinCountText is unset.
    if (PlayPanelShopTip* tip = gm->shopTip.Get()) tip->UpdateShopTip();
}

void PlayPanel::ShowWeaponActionBtn() {
    ShowActionBtn(ActionBtnType::WeaponShop);
}

void PlayPanel::ShowFoodActionBtn() {
    ShowActionBtn(ActionBtnType::FoodShop);
}

void PlayPanel::ShowMissionBtn() {
    ShowActionBtn(ActionBtnType::Mission);
}

// The type is stored first because ActionImageCtrl picks the face from it. After FoodShop, for
// example, the food image is on and the weapon and mission images are off.
void PlayPanel::ShowActionBtn(ActionBtnType type) {
    actionBtnType = type;
    if (ButtonDown* action = actionBtn.Get()) action->gameObject()->SetActive(true);
    ActionImageCtrl();
}

// Every face gets an explicit on or off, so the one of the previous type cannot stay visible
// beside the new one.
void PlayPanel::ActionImageCtrl() {
    SetImageActive(actionFoodImage.Get(), actionBtnType == ActionBtnType::FoodShop);
    SetImageActive(actionWeaponImage.Get(), actionBtnType == ActionBtnType::WeaponShop);
    SetImageActive(actionMissionImage.Get(), actionBtnType == ActionBtnType::Mission);
}

// Leaves actionBtnType and the faces as they are; the next ShowActionBtn sets them again.
void PlayPanel::HideActionBtn() {
    if (ButtonDown* action = actionBtn.Get()) action->gameObject()->SetActive(false);
}

void PlayPanel::ShowFoodIcon(const ItemData* itemData) {
    // Returning before the box is touched means a null item leaves an icon already on show in
    // place.
    if (!itemData) return;
    if (engine::GameObject* box = foodCDRoot.Get()) box->SetActive(true);
    if (engine::Image* icon = curFoodIcon.Get())
        icon->sprite = GameManager::Instance()->GetItemIcon(*itemData);
}

void PlayPanel::HideFoodEffectIcon() {
    if (engine::GameObject* box = foodCDRoot.Get()) box->SetActive(false);
}

void PlayPanel::Reflect(engine::TypeBuilder<PlayPanel>& t) {
    BasePanelUI::Reflect(t);
    t.Field("dayText", &PlayPanel::dayText);
    t.Field("coinCountText", &PlayPanel::coinCountText);
    t.Field("pauseBtn", &PlayPanel::pauseBtn);
    t.Field("moveLeftBtn", &PlayPanel::moveLeftBtn);
    t.Field("moveRightBtn", &PlayPanel::moveRightBtn);
    t.Field("actionBtn", &PlayPanel::actionBtn);
    t.Field("actionFoodImage", &PlayPanel::actionFoodImage);
    t.Field("actionWeaponImage", &PlayPanel::actionWeaponImage);
    t.Field("actionMissionImage", &PlayPanel::actionMissionImage);
    t.State("actionBtnType", &PlayPanel::actionBtnType);
    t.Field("weaponDialog", &PlayPanel::weaponDialog);
    t.Field("foodDialog", &PlayPanel::foodDialog);
    t.Field("kingDialog", &PlayPanel::kingDialog);
    t.Field("foodCDRoot", &PlayPanel::foodCDRoot);
    t.Field("curFoodIcon", &PlayPanel::curFoodIcon);
    t.State("curFoodEffectTime", &PlayPanel::curFoodEffectTime);
    t.Op("UpdateDayText", &PlayPanel::UpdateDayText);
    t.Op("UpdateCoinText", &PlayPanel::UpdateCoinText);
    // The scene binds these show operations by name, so a renamed method has to keep its string
    // here.
    t.Op("ShowWeaponActionBtn", &PlayPanel::ShowWeaponActionBtn);
    t.Op("ShowFoodActionBtn", &PlayPanel::ShowFoodActionBtn);
    t.Op("ShowMissionBtn", &PlayPanel::ShowMissionBtn);
    t.Op("ActionImageCtrl", &PlayPanel::ActionImageCtrl);
    t.Op("HideActionBtn", &PlayPanel::HideActionBtn);
    t.Op("HideFoodEffectIcon", &PlayPanel::HideFoodEffectIcon);
}
