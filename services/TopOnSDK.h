#pragma once
// The TopOn wrapper. SDKManager.InitSdk makes only a bare "TopOnSDK" object for its switch;
// TopOn is not part of this build and the wrapper has nothing to do.
#include "engine/core/Component.h"
#include "foundation/Singleton.h"

class TopOnSDK : public engine::Singleton<TopOnSDK> {
public:
    static void Reflect(engine::TypeBuilder<TopOnSDK>& t);
};
