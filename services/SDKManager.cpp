/*
 * Starts the services behind the consent rule and hands out ad requests in rotation.
 * InitSDKManager either goes straight to InitSdk or waits for the dialog's accept callback to do
 * so; InitSdk then hangs one object per switched-on service under the manager. Each ad request
 * takes one step through its queue, asks AdNetworks for that network and shows the ad only if it
 * is loaded. Rewarded videos and interstitials keep separate indexes, so one kind of request does
 * not move the other's rotation.
 */
#include "services/SDKManager.h"

#include <fmt/core.h>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Reflection.h"
#include "engine/core/ResourceCache.h"
#include "engine/core/Transform.h"
#include "foundation/UConst.h"
#include "services/AdNetworks.h"
#include "services/AdmobSDK.h"
#include "services/EngineAdsSDK.h"
#include "services/PavoFcm.h"
#include "services/SDKData.h"
#include "services/UmengSDK.h"
#include "shell/Main.h"
#include "shell/PrivacyUI.h"

namespace {

// Titles 16 and 17 carry no anti-addiction bridge.
bool TitleWithoutFcm(EGameType title) {
    return int(title) == 16 || int(title) == 17;
}

/// One step of a rotation. The index stays one past the entry returned and wraps on the next
/// call; an empty queue has nothing to return.
EADType NextInRotation(const std::vector<EADType>& queue, int& index, const char* queueName) {
    // This check runs before the index is used, so a queue shortened between calls cannot be read
    // past its end. With two entries and index 0, three calls return entries 0, 1 and 0, leaving
    // the index at 1, 2 and 1.
    if (index < 0 || index >= int(queue.size())) index = 0;
    if (queue.empty()) {
        engine::Log::Error(fmt::format("{} is empty: no ad network to take", queueName));
        return EADType::None;
    }
    return queue[size_t(index++)];
}

} // namespace

const SDKData* SDKManager::SdkData() {
    // The flag is set before loading, so a missing asset is looked for and logged once, and later
    // calls return nullptr without another load.
    if (!sdkData && !m_sdkDataLoaded) {
        m_sdkDataLoaded = true;
        sdkData = engine::Resources::Load<SDKData>(SDKData::kResourcePath);
        if (!sdkData) engine::Log::Error("SDKData is missing: the services have no ids");
    }
    return sdkData.get();
}

void SDKManager::Awake() {
    engine::DontDestroyOnLoad(gameObject());
}

void SDKManager::InitSDKManager() {
    Main* main = Main::Instance();
    const EChannelType channel = main->channelType;
    PrivacyUI* dialog = privacyUI.Get();
    // Any one condition is enough to skip the dialog. The test for a null dialog belongs to this
    // chain: past the early return below, dialog is known to be set. Main must already exist,
    // since its fields are read without a check.
    const bool noDialog = channel == EChannelType::GooglePlay || channel == EChannelType::TapIO ||
                          (int(main->gameType) == 17 && channel == EChannelType::Pavo) ||
                          engine::Prefs::GetInt(UConst::Key_Show_Privacy, 0) > 0 || !dialog;
    if (noDialog) {
        InitSdk();
        return;
    }
    engine::Ref<SDKManager> self(this);
    dialog->ShowPrivacyUI(
        dialog->LocalizedText("agree", "同意"), dialog->LocalizedText("refuse", "拒绝"),
        [self] {
            // The consent is stored first and does not depend on the manager, so it is kept even
            // if the manager is gone when the player answers. The next start then finds a value
            // above 0 and skips the dialog.
            engine::Prefs::SetInt(UConst::Key_Show_Privacy, 1);
            if (SDKManager* manager = self.Get()) manager->InitSdk();
        },
        [] {
            if (engine::Application::platform() == engine::RuntimePlatform::Android)
                engine::Application::Quit();
        });
}

engine::GameObject* SDKManager::CreateService(const char* name) {
    return engine::GameObject::Create(name);
}

// Call this once per run: each call creates a fresh set of objects for the switches that are on.
// TopOn, Gad and TT get an object without a component here, while the others also get their
// wrapper.
void SDKManager::InitSdk() {
    if (TopOn) SetParent(CreateService("TopOnSDK"));
    if (pavoFcm && !TitleWithoutFcm(Main::Instance()->gameType)) {
        engine::GameObject* go = CreateService("PavoFcm");
        go->AddComponent<PavoFcm>();
        SetParent(go);
    }
    if (Admob) {
        engine::GameObject* go = CreateService("AdmobSDK");
        go->AddComponent<AdmobSDK>();
        SetParent(go);
        engine::Log::Info(fmt::format("admobtest{}", AdmobTest ? "True" : "False"));
    }
    if (EngineAds) {
        engine::GameObject* go = CreateService("EngineAdsSDK");
        go->AddComponent<EngineAdsSDK>();
        SetParent(go);
    }
    // The Tencent wrapper is a component of its own; the switch only names its object.
    if (Gad) SetParent(CreateService("GdtSDK"));
    if (Umeng) {
        engine::GameObject* go = CreateService("UMengSDK");
        go->AddComponent<UmengSDK>();
        SetParent(go);
    }
    if (TT) SetParent(CreateService("TTSDK"));
}

// Being a child ties a service object to the manager, which Awake keeps across scene loads. A null
// object is ignored.
void SDKManager::SetParent(engine::GameObject* obj) {
    if (!obj) return;
    obj->transform()->SetParent(transform());
}

void SDKManager::CallPavoFcm() {
    Main* main = Main::Instance();
    if (!TitleWithoutFcm(main->gameType)) main->CallPavoFcm();
}

// The callback is replaced before the network is chosen, so it stays stored even when no video can
// be shown. The rotation moves on even if the chosen network has nothing loaded: with two
// networks, a failed try on entry 0 makes the next request try entry 1.
void SDKManager::ShowRewardVideo(RewardVideoCallBack callback) {
    rewardVideoCallBack = std::move(callback);
    const EADType type = GetNextRewardVideoType();
    if (type == EADType::None) return;
    IAdNetwork& network = AdNetworks::For(type);
    if (!network.IsRewardVideoLoaded()) {
        engine::Log::Info(fmt::format("reward video not loaded: {}", engine::EnumName(type)));
        return;
    }
    engine::Ref<SDKManager> self(this);
    // The callback is not captured here; OnReward reads the stored one when the network reports
    // the reward, so a newer request's callback takes the place of an older one.
    network.ShowRewardVideo([self] {
        if (SDKManager* manager = self.Get()) manager->OnReward();
    });
}

void SDKManager::OnReward() {
    // A copy: the reward may ask for the next video.
    RewardVideoCallBack reward = rewardVideoCallBack;
    // Calling the member directly would let a nested ShowRewardVideo overwrite the function while
    // it is still running.
    if (reward) reward();
}

// This looks only at the queue, not at whether a network has a video loaded, so ShowRewardVideo
// can still end without showing one.
bool SDKManager::IsRewardVideoReady() const {
    return !rewardVideoQueue.empty();
}

void SDKManager::ShowInterAd() {
    const EADType type = GetNextInterType();
    if (type == EADType::None) return;
    // One network is tried per call; when it has nothing loaded, the next call starts from the
    // following entry.
    IAdNetwork& network = AdNetworks::For(type);
    if (!network.IsInterAdLoaded()) {
        engine::Log::Info(fmt::format("inter ad not loaded: {}", engine::EnumName(type)));
        return;
    }
    network.ShowInterAd();
}

EADType SDKManager::GetNextRewardVideoType() {
    return NextInRotation(rewardVideoQueue, curRewardVideoIndex, "rewardVideoQueue");
}

EADType SDKManager::GetNextInterType() {
    return NextInRotation(interQueue, curInterIndex, "interQueue");
}

void SDKManager::Reflect(engine::TypeBuilder<SDKManager>& t) {
    Singleton<SDKManager>::Reflect(t);
    t.Field("privacyUI", &SDKManager::privacyUI);
    t.Field("Admob", &SDKManager::Admob);
    t.Field("AdmobTest", &SDKManager::AdmobTest);
    t.Field("Gad", &SDKManager::Gad);
    t.Field("Umeng", &SDKManager::Umeng);
    t.Field("TT", &SDKManager::TT);
    t.Field("pavoFcm", &SDKManager::pavoFcm);
    t.Field("TopOn", &SDKManager::TopOn);
    t.Field("EngineAds", &SDKManager::EngineAds);
    t.State("sdkData", &SDKManager::sdkData);
    t.Field("bannerAdType", &SDKManager::bannerAdType);
    t.Field("rewardVideoQueue", &SDKManager::rewardVideoQueue);
    t.State("curRewardVideoIndex", &SDKManager::curRewardVideoIndex);
    t.Field("interQueue", &SDKManager::interQueue);
    t.Field("iosRewardVideoQueue", &SDKManager::iosRewardVideoQueue);
    t.Field("iosInterQueue", &SDKManager::iosInterQueue);
    t.State("curInterIndex", &SDKManager::curInterIndex);
    t.Op("InitSDKManager", &SDKManager::InitSDKManager);
    t.Op("InitSdk", &SDKManager::InitSdk);
    t.Op("CallPavoFcm", &SDKManager::CallPavoFcm);
    t.Op("IsRewardVideoReady", &SDKManager::IsRewardVideoReady);
    t.Op("ShowInterAd", &SDKManager::ShowInterAd);
    t.Op("GetNextRewardVideoType", &SDKManager::GetNextRewardVideoType);
    t.Op("GetNextInterType", &SDKManager::GetNextInterType);
    t.Op("LoadRewardVideo", &SDKManager::LoadRewardVideo);
    t.Op("LoadInterAd", &SDKManager::LoadInterAd);
    t.Op("ShowBanner", &SDKManager::ShowBanner);
    t.Op("HideBanner", &SDKManager::HideBanner);
}
