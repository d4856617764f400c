/*
 * Adds nothing to its singleton base; reflection is simply passed on.
 */
#include "services/AdmobSDK.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

void AdmobSDK::Reflect(engine::TypeBuilder<AdmobSDK>& t) {
    Singleton<AdmobSDK>::Reflect(t);
}
