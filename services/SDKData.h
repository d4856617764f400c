#pragma once
// The services' ids and keys, one settings asset loaded by the resource path "SDKData"
// (resources/SDKData.asset). Every value is set per build; fields missing from the file stay
// empty. Only the engine vendor's game ids and the Tencent ids the ad-network wrapper needs are
// read; the others are carried for the services' own configuration.
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/ReflectionFwd.h"

class SDKData : public engine::Asset {
public:
    static constexpr const char* kResourcePath = "SDKData";

    // The application's name and the td service's id.
    std::string appName;
    std::string tdID;
    // AdMob on Android: application, banner, interstitial, rewarded video, native.
    std::string admobAndroidAppID;
    std::string admobAndroidBannerID;
    std::string admobAndroidInterstitialID;
    std::string admobAndroidRewardVideoID;
    std::string admobAndroidNatieID;
    // AdMob on iOS.
    std::string admobIOSAppID;
    std::string admobIOSBannerID;
    std::string admobIOSInterstitialID;
    std::string admobIOSRewardVideoID;
    std::string admobIOSNatieID;
    // The mta service's application keys.
    std::string mtaAndroidAppKey;
    std::string mtaIOSAppKey;
    // The engine vendor's network (read by EngineAdsSDK).
    std::string engineAdsAndroidGameId;
    std::string engineAdsIOSGameId;
    // Tencent's network on Android.
    std::string gadAPPID;
    std::string gadBannerPosID;
    std::string gadInterteristalPosID;
    std::string gadBannerPosIDV2;
    bool videoGadInterAds = false; // the Tencent interstitial is the full-screen video kind
    std::string gadInterteristalPosIDV2;
    std::string gadRewardVideoPosID;
    std::string gadSplashPosID;
    std::string gadNativeExpressPosId;
    // Tencent's network on iOS.
    std::string gadIOSAPPID;
    std::string gadIOSInterPosIDV2;
    std::string gadIOSBannerPosIDV2;
    std::string gadIOSReweardVideoPosID;
    std::string gadIOSNativeExpressPosID;
    // A second set of Tencent placements and the switch that would select it.
    bool gadJuHe = false;
    std::string gad_JH_RewardVideoPosId;
    std::string gad_JH_InterPosId;
    std::string gad_JH_IOS_RewardVideoPosId;
    std::string gad_JH_IOS_InterPosId;
    // The mtp service.
    int mtpGameId = 0;
    std::string mtpAppKey;
    // Umeng analytics keys.
    std::string umAndroidKey;
    std::string umIOSKey;
    // Bugly crash-report ids.
    std::string buglyAndroidId;
    std::string buglyIOSId;
    // The ym network: application, banner, image and video interstitials, rewarded video.
    std::string ymAppid;
    std::string ymBannerId;
    std::string ymInterImageId;
    std::string ymInterVideoId;
    std::string ymRewardVideoId;
    // ByteDance's network on Android and iOS.
    std::string ttAppid;
    std::string ttBannerCodeId;
    std::string ttInterCodeId;
    std::string ttRewardVideoCodeId;
    std::string ttIOSAppid;
    std::string ttIOSBannerCodeId;
    std::string ttIOSInterCodeId;
    std::string ttIOSRewardVideoCodeId;
    // TopOn.
    std::string topOnAppKey;
    std::string topOnAndroidAppId;
    std::string topOnAndroidInterId;
    std::string topOnAndroidRewardVideoId;
    std::string topOnIOSAppId;
    std::string topOnIOSInterId;
    std::string topOnIOSRewardVideoId;

    static void Reflect(engine::TypeBuilder<SDKData>& t);
};
