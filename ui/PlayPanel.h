#pragma once
// The heads-up screen during play: day and coin counters, pause, the walking buttons, the
// context action button, the NPCs' speech bubbles and the food in force.
#include "engine/core/Component.h"
#include "ui/ActionBtnType.h"
#include "ui/BasePanelUI.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
} // namespace engine
class ButtonDown;
class ButtonPress;
class NPCDialog;
struct ItemData;

class PlayPanel : public BasePanelUI {
public:
    engine::Ref<engine::Text> dayText;
    engine::Ref<engine::Text> coinCountText;
    engine::Ref<engine::Button> pauseBtn;
    engine::Ref<ButtonPress> moveLeftBtn;
    engine::Ref<ButtonPress> moveRightBtn;
    engine::Ref<ButtonDown> actionBtn;
    engine::Ref<engine::Image> actionFoodImage;
    engine::Ref<engine::Image> actionWeaponImage;
    engine::Ref<engine::Image> actionMissionImage;

private:
    ActionBtnType actionBtnType = ActionBtnType::WeaponShop;

public:
    engine::Ref<NPCDialog> weaponDialog;
    engine::Ref<NPCDialog> foodDialog;
    engine::Ref<NPCDialog> kingDialog;
    engine::Ref<engine::GameObject> foodCDRoot; // the box showing the food in force
    engine::Ref<engine::Image> curFoodIcon;

private:
    int curFoodEffectTime = 0; // not used

public:
    /// Pause opens the pause screen; the action button opens what `actionBtnType` names.
    void BtnEvent() override;
    using BasePanelUI::Show;
    /// Shows the panel, then refreshes the coin and day counters.
    void Show() override;
    void Hide() override;
    /// "DAY:<day>".
    void UpdateDayText();
    /// The balance, then the shop markers' refresh.
    void UpdateCoinText();
    /// The action button, showing and opening the weapon shop / food shop / missions.
    /// Bound by the scene (the knight entering a seller's or the king's zone).
    void ShowWeaponActionBtn();
    void ShowFoodActionBtn();
    void ShowMissionBtn();
    /// Shows exactly the action button's face for `actionBtnType`.
    void ActionImageCtrl();
    void HideActionBtn();
    /// Shows the food box with the item's icon; nothing for nullptr.
    void ShowFoodIcon(const ItemData* itemData);
    void HideFoodEffectIcon();
    ActionBtnType CurActionBtnType() const { return actionBtnType; }

    static void Reflect(engine::TypeBuilder<PlayPanel>& t);

private:
    void ShowActionBtn(ActionBtnType type);
    void OnActionBtnDown();
};
