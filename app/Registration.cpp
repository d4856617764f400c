// Every module's types, registered once at start-up.
#include "engine/audio/AudioTypes.h"
#include "engine/core/TypeRegistration.h"
#include "engine/video/VideoTypes.h"
#include "foundation/EventManager.h"

void engine::RegisterAllTypes() {
    RegisterCoreTypes();
    RegisterAudioTypes();
    RegisterVideoTypes();
    TypeOf<VomoEvent::EventManager>();
}
