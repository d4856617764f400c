/*
 * Requests the reflected types of the clip, controller and animator for effect alone, dropping the
 * results.
 */
#include "engine/anim/AnimRegistration.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Reflection.h"

namespace engine {

void RegisterAnimTypes() {
    TypeOf<AnimationClip>();
    TypeOf<AnimatorController>();
    TypeOf<Animator>();
}

} // namespace engine
