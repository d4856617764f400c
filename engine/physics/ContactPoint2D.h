#pragma once
#include "engine/core/Math.h"

namespace engine {

/// One point of a collision as it began.
struct ContactPoint2D {
    Vector2 point;  // world position
    Vector2 normal; // unit, pointing from the other collider towards the receiving one
};

} // namespace engine
