/*
 * Makes the game's classes known to the engine's reflection by one flat run of calls, grouped from
 * data records through play and interface to services. It keeps no state and takes no branches.
 * The long include list belongs to it: other headers get by with forward declarations such as
 * those in GameRefs.h, but here the full classes are brought in. A new type that scene files must
 * name needs both its include and its call.
 */
#include "gameplay/GameplayTypes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "gameplay/CaveDepthLook.h"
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
#include "gameplay/NightDayJoin.h"
#include "gameplay/PlayerAnimationEvent.h"
#include "gameplay/PlayerController.h"
#include "gameplay/PortraitFraming.h"
#include "gameplay/ProgressFlourish.h"
#include "gameplay/SpriteAnimation.h"
#include "gameplay/TriggerCollision.h"
#include "gameplay/TriggerCollisionExit.h"
#include "gameplay/TriggerRelay.h"
#include "services/ActivityKeyData.h"
#include "services/AdmobSDK.h"
#include "services/CheckUpdateData.h"
#include "services/EngineAdsSDK.h"
#include "services/GdtSDK.h"
#include "services/GiftCodeEntry.h"
#include "services/GiftCodePanel.h"
#include "services/PavoFcm.h"
#include "services/PavoManager.h"
#include "services/PavoManagerTrigger.h"
#include "services/PavoSettings.h"
#include "services/PavoUpdatePanel.h"
#include "services/SDKData.h"
#include "services/SDKManager.h"
#include "services/TTADConfig.h"
#include "services/TTSDK.h"
#include "services/TopOnSDK.h"
#include "services/UmengAnalytics.h"
#include "services/UmengSDK.h"
#include "shell/AdsPanel.h"
#include "shell/AdsPanelData.h"
#include "shell/BootLoader.h"
#include "shell/BuildSettings.h"
#include "shell/ChangeLanguagePanel.h"
#include "shell/FocusFrame.h"
#include "shell/InfoPanel.h"
#include "shell/JoinQQ.h"
#include "shell/Localization.h"
#include "shell/LogoPanel.h"
#include "shell/Main.h"
#include "shell/PrivacyHyperText.h"
#include "shell/PrivacyUI.h"
#include "shell/RateUsPanel.h"
#include "shell/SoundManager.h"
#include "shell/SplashVideo.h"
#include "shell/VomoGameButton.h"
#include "shell/VomoGameData.h"
#include "shell/VomoGameItem.h"
#include "shell/VomoGameSettings.h"
#include "ui/BackgroundFitter.h"
#include "ui/BasePanelUI.h"
#include "ui/ButtonDown.h"
#include "ui/ButtonPress.h"
#include "ui/HideUnderWindows.h"
#include "ui/MainPanel.h"
#include "ui/MessageAdsTweenUI.h"
#include "ui/MessageAdsUI.h"
#include "ui/MessageBoxUI.h"
#include "ui/MessageTipUI.h"
#include "ui/MissionPanel.h"
#include "ui/MissionPanelItem.h"
#include "ui/OreHint.h"
#include "ui/PausePanel.h"
#include "ui/PlayPanel.h"
#include "ui/PlayPanelShopTip.h"
#include "ui/PortraitPlacement.h"
#include "ui/PowerHint.h"
#include "ui/ScreenShot.h"
#include "ui/ShopPanel.h"
#include "ui/ShopPanelItem.h"
#include "ui/UGuiImageShadow.h"
#include "ui/UICanvasScaler.h"
#include "ui/UIManager.h"

// The value each TypeOf call returns is dropped; the call is made for its effect alone. Members
// inherited from Behaviour need no call of their own here, because a Reflect such as HudText's or
// MineCave's starts by running Behaviour::Reflect on the same builder.
void RegisterGameTypes() {
    // Records and assets
    engine::TypeOf<ItemEffectData>();
    // This and the next three are the row types of the lists in GameTables. GameManager holds
    // lists of the same four types, so one description of a row serves both the scene and the
    // table asset.
    engine::TypeOf<ItemData>();
    engine::TypeOf<MineData>();
    engine::TypeOf<CaveData>();
    engine::TypeOf<MissionData>();
    // Unlike the rows above, this one holds changing progress: GameManager keeps a single
    // instance, restores it in InitPlayerData and stores each change.
    engine::TypeOf<PlayerData>();
    // Derived data: the manager recomputes it from the equipped weapon and the food in force.
    // MineCave reads its damage on each blow and its power for the depth limit.
    engine::TypeOf<PlayerAttributeData>();
    // The value type of the manager's npcDialogDic, which InitNpcDialog builds at run time from
    // the language in force.
    engine::TypeOf<NpcDialogData>();
    // An asset, not a component: GameManager refers to it through a shared pointer and copies its
    // lists when created.
    engine::TypeOf<GameTables>();

    // Gameplay
    engine::TypeOf<GameManager>();
    // GameManager's hudPrefab refers to an object with this component.
    engine::TypeOf<HudText>();
    engine::TypeOf<GameCamera>();
    engine::TypeOf<PlayerController>();
    // The hit animation reaches this class by operation name, so SetMaxLayer and OnFall must stay
    // among the operations its Reflect lists.
    engine::TypeOf<MineCave>();
    // The piece schedules its own landing and fade with Invoke, using the names SetRig and
    // DestoryCoin. Both are listed as operations in its Reflect under exactly that spelling, so a
    // rename has to change both places.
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
    engine::TypeOf<NightDayJoin>();
    engine::TypeOf<CaveDepthLook>();
    engine::TypeOf<ProgressFlourish>();
    engine::TypeOf<PortraitFraming>();

    // Interface
    engine::TypeOf<BasePanelUI>();
    engine::TypeOf<MainPanel>();
    engine::TypeOf<PlayPanel>();
    engine::TypeOf<PausePanel>();
    engine::TypeOf<PlayPanelShopTip>();
    engine::TypeOf<OreHint>();
    engine::TypeOf<PowerHint>();
    engine::TypeOf<HideUnderWindows>();
    engine::TypeOf<PortraitPlacement>();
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
    engine::TypeOf<BuildSettings>();
    engine::TypeOf<Main>();
    engine::TypeOf<LogoPanel>();
    engine::TypeOf<SplashVideo>();
    engine::TypeOf<BootLoader>();
    engine::TypeOf<Localization>();
    engine::TypeOf<ChangeLanguagePanel>();
    engine::TypeOf<SoundManager>();
    engine::TypeOf<InfoPanel>();
    engine::TypeOf<PrivacyHyperText>();
    engine::TypeOf<PrivacyUI>();
    engine::TypeOf<FocusFrame>();

    // Cross-promotion
    engine::TypeOf<VomoGameData>();
    // This type and PromotionPageEntry have no header named after them in the list above; they
    // come in through another included header, so removing an include that looks unrelated can
    // break these two lines.
    engine::TypeOf<VomoGameEntry>();
    engine::TypeOf<PromotionPageEntry>();
    engine::TypeOf<VomoGameSettings>();
    engine::TypeOf<AdsPanelData>();
    engine::TypeOf<AdsPanel>();
    engine::TypeOf<RateUsPanel>();
    engine::TypeOf<VomoGameButton>();
    engine::TypeOf<VomoGameItem>();
    engine::TypeOf<JoinQQ>();

    // Ad mediation and services
    engine::TypeOf<SDKData>();
    engine::TypeOf<SDKManager>();
    engine::TypeOf<AdmobSDK>();
    engine::TypeOf<TTSDK>();
    engine::TypeOf<TopOnSDK>();
    engine::TypeOf<TTADConfig>();
    engine::TypeOf<EngineAdsSDK>();
    engine::TypeOf<UmengSDK>();
    engine::TypeOf<GdtSDK>();
    engine::TypeOf<PavoFcm>();
    // Only the nested type is registered, not UmengAnalytics itself. C++ cannot forward-declare a
    // nested class from outside its owner, so this line depends on the full header.
    engine::TypeOf<UmengAnalytics::Call>();

    // Game-box services: intro, update check, gift codes
    engine::TypeOf<PavoSettings>();
    // Likewise without a header of its own name among the includes.
    engine::TypeOf<CheckUpdateResultData>();
    engine::TypeOf<CheckUpdateData>();
    engine::TypeOf<ActivityKeyData>();
    engine::TypeOf<PavoManager>();
    engine::TypeOf<PavoUpdatePanel>();
    engine::TypeOf<PavoManagerTrigger>();
    engine::TypeOf<GiftCodePanel>();
    engine::TypeOf<GiftCodeEntry>();

    // Screen fitting, shadows and screenshots
    engine::TypeOf<BackgroundFitter>();
    engine::TypeOf<UICanvasScaler>();
    engine::TypeOf<UGuiImageShadow>();
    engine::TypeOf<ScreenShot>();
}
