/*
 * Keeps its object across scene loads and copies two game ids from the SDK manager's data at
 * start. Until then, or when the data is missing, both ids are empty; InitEngineAds does nothing.
 */
#include "services/EngineAdsSDK.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "services/SDKData.h"
#include "services/SDKManager.h"

void EngineAdsSDK::Awake() {
    // Without this the ids would be lost with the object when another scene replaces this one.
    engine::DontDestroyOnLoad(gameObject());
}

void EngineAdsSDK::Start() {
    const SDKData* data = SDKManager::Instance()->SdkData();
    if (!data) {
        engine::Log::Error("EngineAdsSDK: no SDKData, the game ids stay empty");
        return;
    }
    androidGameId = data->engineAdsAndroidGameId;
    IOSGameId = data->engineAdsIOSGameId;
}

void EngineAdsSDK::InitEngineAds() {}

void EngineAdsSDK::Reflect(engine::TypeBuilder<EngineAdsSDK>& t) {
    Singleton<EngineAdsSDK>::Reflect(t);
    t.State("androidGameId", &EngineAdsSDK::androidGameId);
    t.State("IOSGameId", &EngineAdsSDK::IOSGameId);
    t.State("placements1", &EngineAdsSDK::placements1);
    t.State("placements2", &EngineAdsSDK::placements2);
    t.Op("InitEngineAds", &EngineAdsSDK::InitEngineAds);
}
