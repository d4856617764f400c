/*
 * Registers the wrapper through its singleton base and adds no members.
 */
#include "services/TopOnSDK.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

void TopOnSDK::Reflect(engine::TypeBuilder<TopOnSDK>& t) {
    Singleton<TopOnSDK>::Reflect(t);
}
