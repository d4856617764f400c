#pragma once
// How a tween component goes on after reaching its end.
#include "engine/core/ReflectionFwd.h"

namespace engine {

enum class LoopStyle {
    Once = 0,     // stops at the end and raises its finished event
    Loop = 1,     // starts over from the beginning, forever
    PingPong = 2, // runs back and forth between the ends, forever
};

} // namespace engine

SD_REFLECT_ENUM(engine::LoopStyle, Once, Loop, PingPong)
