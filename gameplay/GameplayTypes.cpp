#include "gameplay/GameplayTypes.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "gameplay/GameCamera.h"
#include "gameplay/GameData.h"
#include "gameplay/GameManager.h"
#include "gameplay/GameTables.h"
#include "gameplay/HudText.h"
#include "gameplay/MineCave.h"
#include "gameplay/MineObject.h"
#include "gameplay/NPCDialog.h"
#include "gameplay/NPCDirection.h"
#include "gameplay/NightDayCtrl.h"
#include "gameplay/NightDayItem.h"
#include "gameplay/PlayerAnimationEvent.h"
#include "gameplay/PlayerController.h"
#include "gameplay/SpriteAnimation.h"
#include "gameplay/TriggerCollision.h"
#include "gameplay/TriggerCollisionExit.h"
#include "gameplay/TriggerRelay.h"
#include "shell/ChangeLanguagePanel.h"
#include "shell/InfoPanel.h"
#include "shell/Localization.h"
#include "shell/SoundManager.h"
#include "ui/BackgroundFitter.h"
#include "ui/BasePanelUI.h"
#include "ui/ButtonDown.h"
#include "ui/ButtonPress.h"
#include "ui/MainPanel.h"
#include "ui/MessageAdsTweenUI.h"
#include "ui/MessageAdsUI.h"
#include "ui/MessageBoxUI.h"
#include "ui/MessageTipUI.h"
#include "ui/MissionPanel.h"
#include "ui/MissionPanelItem.h"
#include "ui/PausePanel.h"
#include "ui/PlayPanel.h"
#include "ui/PlayPanelShopTip.h"
#include "ui/ScreenShot.h"
#include "ui/ShopPanel.h"
#include "ui/ShopPanelItem.h"
#include "ui/UGuiImageShadow.h"
#include "ui/UICanvasScaler.h"
#include "ui/UIManager.h"

void RegisterGameTypes() {
    // Records and assets
    engine::TypeOf<ItemEffectData>();
    engine::TypeOf<ItemData>();
    engine::TypeOf<MineData>();
    engine::TypeOf<CaveData>();
    engine::TypeOf<MissionData>();
    engine::TypeOf<PlayerData>();
    engine::TypeOf<PlayerAttributeData>();
    engine::TypeOf<NpcDialogData>();
    engine::TypeOf<GameTables>();

    // Gameplay
    engine::TypeOf<GameManager>();
    engine::TypeOf<HudText>();
    engine::TypeOf<GameCamera>();
    engine::TypeOf<PlayerController>();
    engine::TypeOf<MineCave>();
    engine::TypeOf<MineObject>();
    engine::TypeOf<NPCDirection>();
    engine::TypeOf<NPCDialog>();
    engine::TypeOf<PlayerAnimationEvent>();
    engine::TypeOf<SpriteAnimation>();
    engine::TypeOf<TriggerCollision>();
    engine::TypeOf<TriggerCollisionExit>();
    engine::TypeOf<TriggerRelay>();
    engine::TypeOf<NightDayCtrl>();
    engine::TypeOf<NightDayItem>();

    // Interface
    engine::TypeOf<BasePanelUI>();
    engine::TypeOf<MainPanel>();
    engine::TypeOf<PlayPanel>();
    engine::TypeOf<PausePanel>();
    engine::TypeOf<PlayPanelShopTip>();
    engine::TypeOf<ButtonDown>();
    engine::TypeOf<ButtonPress>();
    engine::TypeOf<ShopPanel>();
    engine::TypeOf<ShopPanelItem>();
    engine::TypeOf<MissionPanel>();
    engine::TypeOf<MissionPanelItem>();
    engine::TypeOf<UIManager>();
    engine::TypeOf<MessageBoxUI>();
    engine::TypeOf<MessageTipUI>();
    engine::TypeOf<MessageAdsUI>();
    engine::TypeOf<MessageAdsTweenUI>();

    // Shell
    engine::TypeOf<Localization>();
    engine::TypeOf<ChangeLanguagePanel>();
    engine::TypeOf<SoundManager>();
    engine::TypeOf<InfoPanel>();

    // Screen fitting, shadows and screenshots
    engine::TypeOf<BackgroundFitter>();
    engine::TypeOf<UICanvasScaler>();
    engine::TypeOf<UGuiImageShadow>();
    engine::TypeOf<ScreenShot>();
}
