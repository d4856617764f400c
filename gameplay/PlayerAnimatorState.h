#pragma once
// The knight's animator states; the controller's state names are these value names.
#include "engine/core/ReflectionFwd.h"

enum class PlayerAnimatorState { Idle = 0, Attacking = 1, Walking = 2, Taunt = 3 };

SD_REFLECT_ENUM(PlayerAnimatorState, Idle, Attacking, Walking, Taunt)
