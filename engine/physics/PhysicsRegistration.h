#pragma once
namespace engine {

/// Rigidbody2D, the colliders and PhysicsMaterial2D; the program and tests call it once.
void RegisterPhysicsTypes();

} // namespace engine
