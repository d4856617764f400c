#pragma once
// The AdMob wrapper, on the "AdmobSDK" object that SDKManager.InitSdk makes when its switch
// is on. AdMob is not part of this build, so the wrapper has nothing to do.
#include "engine/core/Component.h"
#include "foundation/Singleton.h"

class AdmobSDK : public engine::Singleton<AdmobSDK> {
public:
    static void Reflect(engine::TypeBuilder<AdmobSDK>& t);
};
