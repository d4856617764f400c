#pragma once
#include "engine/core/Math.h"

namespace engine {

class Collider2D;

/// The first collider a ray met.
struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vector2 point;
    Vector2 normal;
    float distance = 0; // from the ray's origin, world units
    float fraction = 0; // of the ray's length
};

} // namespace engine
