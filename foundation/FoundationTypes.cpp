/*
 * Requests the reflection type of each foundation class, which is what enters it in the registry.
 */
#include "foundation/FoundationTypes.h"

#include "engine/core/Reflection.h"
#include "foundation/EventManager.h"
#include "foundation/LinkSettings.h"
#include "foundation/PoolManager.h"

void RegisterFoundationTypes() {
    engine::TypeOf<PoolManager>();
    engine::TypeOf<VomoEvent::EventManager>();
    engine::TypeOf<LinkSettings>();
}
