// Every module's types, registered once at start-up (the program, benchmarks and tools call it).
#include "engine/anim/AnimRegistration.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Reflection.h"
#include "engine/core/TypeRegistration.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/platform/AdPluginSim.h"
#include "engine/platform/AdViewOverlay.h"
#include "engine/platform/FcmSdkSim.h"
#include "engine/platform/PlatformTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/tween/TweenTypes.h"
#include "engine/ui/UiTypes.h"
#include "engine/video/VideoTypes.h"
#include "foundation/EventManager.h"
#include "foundation/FoundationTypes.h"
#include "gameplay/GameplayTypes.h"

void engine::RegisterAllTypes() {
    RegisterCoreTypes();
    RegisterRenderTypes();
    RegisterUiTypes();
    RegisterAudioTypes();
    RegisterVideoTypes();
    RegisterPhysicsTypes();
    RegisterAnimTypes();
    RegisterTweenTypes();
    RegisterPlatformTypes();
    // The Android-side services the game talks to (ad network, anti-addiction SDK).
    AdPluginSim::Register();
    FcmSdkSim::Register();
    TypeOf<AdViewOverlay>();
    RegisterFoundationTypes();
    TypeOf<VomoEvent::EventManager>();
    RegisterGameTypes();
}
