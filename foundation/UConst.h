#pragma once
// The program's named constants: stored-setting keys, resource folders, template names and
// tuning rates. Keys with "{0}" are format strings: fmt::format(fmt::runtime(key), id).
// The three document addresses are settings (LinkSettings), read when asked for.
#include <cstdint>
#include <string>

class UConst {
public:
    inline static const std::string Str_PlayerName = "Player";
    inline static const std::string Str_TileMap = "Tilemap";
    inline static const std::string Key_ItemState = "itemState{0}";
    inline static const std::string Key_Day = "day";
    inline static const std::string Key_Coin = "coin";
    inline static const std::string Key_WeaponId = "curWeapon";
    inline static const std::string Key_DNState = "dnState";
    inline static const std::string Key_FoodId = "curFood";
    inline static const std::string Key_FoodTime = "curFoodTime";
    inline static const std::string Key_MissionValue = "m{0}v";
    inline static const std::string Key_MissionFinish = "m{0}f";
    static constexpr float Value_MineDurTime = 5.0f;
    static constexpr int32_t Value_DefaultWeaponId = 1;
    static constexpr int32_t ItemState_Get = 1;
    static constexpr int32_t ItemState_NotGet = -1;
    static constexpr float MoveSpeedRate = 0.3f;
    static constexpr float AttackSpeedRate = 0.2f;
    inline static const std::string TipDataImagePath = "UI/Art/AdsImage/";
    inline static const std::string VomoGameIconPath = "UI/Art/ICON/";
    inline static const std::string EnterGameNumber = "EnterGameNumber_u";
    inline static const std::string APP_ID = "";
    inline static const std::string AdsPanel_PrefabName = "AdsPanel";
    inline static const std::string MessageBoxUI_PrefabName = "MessageBoxUI";
    inline static const std::string MessageTipUI_PrefabName = "MessageTipUI";
    inline static const std::string Item_VomoGameItem = "VomoGameItem";
    inline static const std::string UM_Event_RewardVideo_EngineAds = "RewardVideo_EngineAds";
    inline static const std::string UM_Event_RewardVideo_Admob = "RewardVideo_Admob";
    inline static const std::string UM_Event_RewardVideo_GDT = "RewardVideo_GDT";
    inline static const std::string Event_PavoLogicFinish = "PAVO_LogicFinish";
    inline static const std::string Key_Show_Privacy = "showPrivacy";
    inline static const std::string Key_SystemLanguage = "systemLanguage";

    /// Privacy policy for the domestic channels (setting "privacyUrl").
    static std::string PrivacyUrl();
    /// User agreement (setting "userAgreementUrl").
    static std::string UserAgreementUrl();
    /// Privacy policy for Google Play and Apple (setting "privacyUrlGoogle").
    static std::string PrivacyUrl_Google();
};
