/*
 * Calls TypeOf for its effect alone and drops the results; a component missing from this list is
 * not registered by this function.
 */
#include "engine/tween/TweenTypes.h"

#include "engine/core/Reflection.h"
#include "engine/tween/CameraFollow.h"
#include "engine/tween/TweenAlpha.h"
#include "engine/tween/TweenColor.h"
#include "engine/tween/TweenPosition.h"
#include "engine/tween/TweenScale.h"

namespace engine {

void RegisterTweenTypes() {
    TypeOf<TweenPosition>();
    TypeOf<TweenScale>();
    TypeOf<TweenColor>();
    TypeOf<TweenAlpha>();
    TypeOf<CameraFollow>();
}

} // namespace engine
