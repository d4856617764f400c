/*
 * Requests the type descriptions of the material, the body and the colliders in one place, with
 * the collider base ahead of the shapes derived from it.
 */
#include "engine/physics/PhysicsRegistration.h"

#include "engine/core/Reflection.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

void RegisterPhysicsTypes() {
    TypeOf<PhysicsMaterial2D>();
    TypeOf<Rigidbody2D>();
    TypeOf<Collider2D>();
    TypeOf<BoxCollider2D>();
    TypeOf<CircleCollider2D>();
    TypeOf<EdgeCollider2D>();
}

} // namespace engine
