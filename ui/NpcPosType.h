#pragma once
// Where a seller stands relative to the visible strip of the world.
#include "engine/core/ReflectionFwd.h"

enum class NpcPosType { Left = 0, Right = 1, In = 2 };

SD_REFLECT_ENUM(NpcPosType, Left, Right, In)
