#pragma once
// The engine vendor's ad network, on the "EngineAdsSDK" object that SDKManager.InitSdk makes.
// It keeps its game ids from SDKData; the network itself is not started in this build.
#include <string>

#include "engine/core/Component.h"
#include "foundation/Singleton.h"

class EngineAdsSDK : public engine::Singleton<EngineAdsSDK> {
private:
    std::string androidGameId;
    std::string IOSGameId;
    std::string placements1 = "rewardedVideo"; // placement names, not used
    std::string placements2 = "video";

public:
    /// Marks its object to survive scene loads.
    void Awake() override;
    /// Copies the two game ids of SDKManager's SdkData (left empty, with a log line, when the
    /// asset is missing).
    void Start() override;
    void InitEngineAds();

    const std::string& GetAndroidGameId() const { return androidGameId; }
    const std::string& GetIOSGameId() const { return IOSGameId; }

    static void Reflect(engine::TypeBuilder<EngineAdsSDK>& t);
};
