/*
 * Requests the reflection type of each video class, so a single call makes all three known to the
 * engine.
 */
#include "engine/video/VideoTypes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoImage.h"
#include "engine/video/VideoPlayer.h"

void engine::RegisterVideoTypes() {
    TypeOf<VideoClip>();
    TypeOf<VideoPlayer>();
    TypeOf<VideoImage>();
}
