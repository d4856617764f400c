#pragma once
// The wrapper of ByteDance's network. SDKManager.InitSdk makes only a bare "TTSDK" object for
// its switch; the network is not part of this build and the wrapper has nothing to do.
#include "engine/core/Component.h"
#include "foundation/Singleton.h"

class TTSDK : public engine::Singleton<TTSDK> {
public:
    static void Reflect(engine::TypeBuilder<TTSDK>& t);
};
