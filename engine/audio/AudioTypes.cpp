/*
 * Calls TypeOf once for the clip type and the source type.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Reflection.h"

void engine::RegisterAudioTypes() {
    TypeOf<AudioClip>();
    TypeOf<AudioSource>();
}
