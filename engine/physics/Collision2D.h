#pragma once
// What a behaviour is told about a solid contact. Valid during the callback only.
#include <vector>

#include "engine/physics/ContactPoint2D.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class GameObject;
class Transform;

struct Collision2D {
    Collider2D* collider = nullptr;        // the other collider
    Collider2D* otherCollider = nullptr;   // the receiving one
    Rigidbody2D* rigidbody = nullptr;      // the other collider's body, if any
    Rigidbody2D* otherRigidbody = nullptr; // the receiving collider's body, if any
    GameObject* gameObject = nullptr;      // the other collider's object
    Transform* transform = nullptr;        // its transform
    /// Velocity of the receiving body relative to the other one (as the contact began).
    Vector2 relativeVelocity;
    /// Points where the contact began; empty for exits.
    std::vector<ContactPoint2D> contacts;
};

} // namespace engine
