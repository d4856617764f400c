#pragma once
// A 2D rigid body. The body follows the object's transform: the physics system writes the
// simulated pose back after every fixed step, and a pose changed by game code between steps
// teleports the body. Colliders on the same object or on children attach to it.
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsMaterial2D.h"

class b2Body;

namespace engine {

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };
enum class CollisionDetectionMode2D { Discrete, Continuous };

} // namespace engine

SD_REFLECT_ENUM(engine::RigidbodyType2D, Dynamic, Kinematic, Static)
SD_REFLECT_ENUM(engine::ForceMode2D, Force, Impulse)
SD_REFLECT_ENUM(engine::CollisionDetectionMode2D, Discrete, Continuous)

namespace engine {

class PhysicsSystem;

class Rigidbody2D : public Component {
public:
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    float gravityScale = 1;
    /// Kilograms; the colliders' shapes only place the centre of mass and the inertia.
    float mass = 1;
    /// Linear damping per second.
    float drag = 0;
    float angularDrag = 0.05f;
    bool freezeRotation = false;
    /// False takes the body out of the simulation (its contacts end).
    bool simulated = true;
    /// Continuous: a dynamic body is swept against static and kinematic shapes so that it
    /// cannot pass through them between steps. Discrete: moved step by step only, far cheaper
    /// for many small slow bodies. Box2D sweeps all dynamic bodies or none, so Discrete ones
    /// are spared only while no simulated continuous one is in the world.
    CollisionDetectionMode2D collisionDetectionMode = CollisionDetectionMode2D::Continuous;
    /// Used by attached colliders that have no material of their own.
    std::shared_ptr<PhysicsMaterial2D> sharedMaterial;

    /// World units per second.
    Vector2 velocity() const;
    void SetVelocity(Vector2 v);
    /// Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    /// World position of the body; setting it teleports body and transform.
    Vector2 position() const;
    void SetPosition(Vector2 p);
    /// Degrees about z.
    float rotation() const;
    void SetRotation(float degrees);

    /// Force: applied over the next fixed step (velocity changes by F·dt/m).
    /// Impulse: changes the velocity at once by J/m. Dynamic bodies only.
    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    /// Moves the body to `p` during the next fixed step, pushing what is in the way
    /// (meant for kinematic bodies); the velocity is left as it was.
    void MovePosition(Vector2 p);
    bool IsAwake() const;
    void WakeUp();
    void Sleep();

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<Rigidbody2D>& t);

private:
    friend class PhysicsSystem;
    b2Body* m_body = nullptr;
    int m_simIndex = -1; // slot in the system's body list
    // Values for a body not created yet (it is created at the next fixed step).
    Vector2 m_velocity;
    float m_angularVelocity = 0;
    Vector2 m_pendingForce;
    Vector2 m_pendingImpulse;
    bool m_hasMoveTarget = false;
    Vector2 m_moveTarget;
    Vector2 m_savedVelocity; // while a MovePosition runs
    /// What the body was last given; compared as a whole to notice changes.
    struct Build {
        RigidbodyType2D type = RigidbodyType2D::Dynamic;
        float gravityScale = 1, drag = 0, angularDrag = 0, mass = 1;
        bool freezeRotation = false, simulated = true;
        bool operator==(const Build&) const = default;
    };
    Build Wanted() const {
        return {bodyType, gravityScale, drag, angularDrag, mass, freezeRotation, simulated};
    }
    Build m_build;
    bool m_massDirty = true;
    Vector2 m_syncedPosition;
    float m_syncedRotation = 0;
};

} // namespace engine
