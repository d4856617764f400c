#pragma once
// Static access to the current engine's 2D physics, in the style game code expects.
// Without a PhysicsSystem the queries find nothing and gravity reads (0, -9.81).
#include <optional>

#include "engine/core/Math.h"
#include "engine/physics/RaycastHit2D.h"

namespace engine {

class Collider2D;

class Physics2D {
public:
    static Vector2 gravity();
    static void SetGravity(Vector2 g);
    /// The first collider (triggers included) containing the world point, or nullptr.
    static Collider2D* OverlapPoint(Vector2 point);
    /// The nearest solid collider along the ray within `distance` world units.
    static std::optional<RaycastHit2D> Raycast(Vector2 origin, Vector2 direction, float distance = 1e6f);
};

} // namespace engine
