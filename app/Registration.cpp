// Every module's types, registered once at start-up.
#include "engine/core/TypeRegistration.h"
#include "foundation/EventManager.h"

void engine::RegisterAllTypes() {
    RegisterCoreTypes();
    TypeOf<VomoEvent::EventManager>();
}
