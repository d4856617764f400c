/*
 * Registers the wrapper by passing on its singleton base's reflection alone.
 */
#include "services/TTSDK.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

void TTSDK::Reflect(engine::TypeBuilder<TTSDK>& t) {
    Singleton<TTSDK>::Reflect(t);
}
