/*
 * Calls TypeOf for the module's two components and its settings type, gathering their registration
 * behind one function.
 */
#include "engine/platform/PlatformTypes.h"

#include "engine/core/Reflection.h"
#include "engine/platform/AdViewOverlay.h"
#include "engine/platform/AndroidSimSettings.h"
#include "engine/platform/AndroidSimulator.h"

namespace engine {

void RegisterPlatformTypes() {
    TypeOf<AndroidSimulator>();
    TypeOf<AndroidSimSettings>();
    TypeOf<AdViewOverlay>();
}

} // namespace engine
