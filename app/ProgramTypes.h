#pragma once
// The modules whose types the program registers, once at start-up: each module registers its
// own types, and the program (this list) decides which modules take part. Tests, benchmarks
// and fuzz harnesses that build the engine as the program does call it too.
#include "engine/anim/AnimRegistration.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/TypeRegistration.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/platform/AdPluginSim.h"
#include "engine/platform/FcmSdkSim.h"
#include "engine/platform/PlatformTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/tween/TweenTypes.h"
#include "engine/ui/UiTypes.h"
#include "engine/video/VideoTypes.h"
#include "foundation/FoundationTypes.h"
#include "gameplay/GameplayTypes.h"

inline void RegisterProgramTypes() {
    engine::RegisterCoreTypes();
    engine::RegisterRenderTypes();
    engine::RegisterUiTypes();
    engine::RegisterAudioTypes();
    engine::RegisterVideoTypes();
    engine::RegisterPhysicsTypes();
    engine::RegisterAnimTypes();
    engine::RegisterTweenTypes();
    engine::RegisterPlatformTypes();
    // The Android-side services the game talks to (ad network, anti-addiction SDK).
    engine::AdPluginSim::Register();
    engine::FcmSdkSim::Register();
    RegisterFoundationTypes();
    RegisterGameTypes();
}
