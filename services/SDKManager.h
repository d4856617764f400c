#pragma once
// The ad-mediation manager: lives in the boot scene beside Main and survives every scene load.
// When Main starts it applies the privacy-consent rule (InitSDKManager) and then creates one
// child object per switched-on service (InitSdk). Rewarded videos and interstitials take the
// networks of their queue in rotation; a request goes to the network the rotation picks
// (AdNetworks), which answers "not loaded" unless a wrapper registered for it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "foundation/Singleton.h"
#include "services/EADType.h"

namespace engine {
class GameObject;
}
class PrivacyUI;
class SDKData;

class SDKManager : public engine::Singleton<SDKManager> {
public:
    /// Running it means the player has earned the reward.
    using RewardVideoCallBack = std::function<void()>;

    engine::Ref<PrivacyUI> privacyUI; // the consent dialog; may be absent

    // Service switches, set per build.
    bool Admob = false;
    bool AdmobTest = false; // only chooses the "admobtest" log text
    bool Gad = false;
    bool Umeng = false;
    bool TT = false;
    bool pavoFcm = false;
    bool TopOn = false;
    bool EngineAds = false;

private:
    std::shared_ptr<SDKData> sdkData;

public:
    EADType bannerAdType = EADType::None; // nothing reads it
    std::vector<EADType> rewardVideoQueue;

private:
    int curRewardVideoIndex = 0;

public:
    std::vector<EADType> interQueue;
    std::vector<EADType> iosRewardVideoQueue; // kept for iOS; nothing reads them
    std::vector<EADType> iosInterQueue;

private:
    int curInterIndex = 0;
    RewardVideoCallBack rewardVideoCallBack;
    bool m_sdkDataLoaded = false; // the asset was asked for once, found or not

public:
    /// The settings asset "SDKData", loaded on first use and kept; nullptr (logged once) when
    /// the resources lack it.
    const SDKData* SdkData();

    /// Marks its object to survive scene loads.
    void Awake() override;

    /// Called once by Main when it starts. Starts the services at once (InitSdk) on Google
    /// Play and TapIO, for title 17 on Pavo, once "showPrivacy" is stored, or without a
    /// dialog; otherwise shows the consent dialog: accepting stores "showPrivacy" = 1 and
    /// starts the services, refusing quits on Android and does nothing elsewhere.
    void InitSDKManager();
    /// Creates the service objects of the switches that are on, in a fixed order, as
    /// children of the manager.
    void InitSdk();
    /// Makes `obj` a child of the manager.
    void SetParent(engine::GameObject* obj);
    /// Main.CallPavoFcm for every title but 16 and 17.
    void CallPavoFcm();

    /// Keeps `callback` as the reward of the last request, takes the next network of the
    /// rewarded-video rotation and shows its video when that network has one loaded.
    void ShowRewardVideo(RewardVideoCallBack callback);
    /// The rewarded-video queue holds a network; the rotation does not move.
    bool IsRewardVideoReady() const;
    /// Takes the next network of the interstitial rotation and shows its interstitial when
    /// loaded.
    void ShowInterAd();
    /// The next network of a rotation: wraps to the first entry when the index has run past
    /// the end, then moves the index one past the entry returned. EADType::None (logged) on
    /// an empty queue.
    EADType GetNextRewardVideoType();
    EADType GetNextInterType();

    // Per-network and banner operations: the networks load and show on their own.
    void LoadRewardVideo() {}
    void LoadGadRewardVideo() {}
    void LoadTTRewardVideo() {}
    void LoadAdmobRewardVideo() {}
    void LoadTopOnRewardVideo() {}
    void ShowGadRewardVideo() {}
    void ShowTTRewardVideo() {}
    void ShowAdmobRewardVideo() {}
    void ShowTopOnRewardVideo() {}
    void LoadInterAd() {}
    void ShowBanner() {}
    void HideBanner() {}

    /// Test access to the private working fields.
    int CurRewardVideoIndex() const { return curRewardVideoIndex; }
    int CurInterIndex() const { return curInterIndex; }
    const RewardVideoCallBack& StoredRewardVideoCallBack() const { return rewardVideoCallBack; }

    static void Reflect(engine::TypeBuilder<SDKManager>& t);

private:
    engine::GameObject* CreateService(const char* name);
    void OnReward();
};
