/*
 * Calls TypeOf for the core types and discards the results; only the calls' side effects matter.
 */
#include "engine/core/TypeRegistration.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/ResourceCache.h"

namespace engine {

void RegisterCoreTypes() {
    TypeOf<GameObject>();
    TypeOf<Transform>();
    TypeOf<RectTransform>();
    TypeOf<Object>();
}

} // namespace engine
