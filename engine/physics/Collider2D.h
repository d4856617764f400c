#pragma once
// Base of the 2D colliders. A collider attaches to the Rigidbody2D on its object or on the
// nearest parent; without one it is a static body of its own. The transform's scale (and
// any offset from the body's object) applies to the shape. Changes to the fields (size,
// isTrigger, material, scale ...) take effect at the next fixed step.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsMaterial2D.h"

class b2Body;
class b2Fixture;
class b2Shape;
struct b2FixtureDef;

namespace engine {

class Rigidbody2D;
class PhysicsSystem;
class IContactListener;

class Collider2D : public Behaviour {
public:
    /// A trigger reports overlaps (OnTriggerEnter2D/Exit2D) and is passed through; changing it
    /// at run time ends the contacts of the old kind and begins those of the new one.
    bool isTrigger = false;
    /// Shape centre relative to the object, in local units.
    Vector2 offset;
    /// Overrides the body's material; none: the body's, else friction 0.4, bounciness 0.
    std::shared_ptr<PhysicsMaterial2D> sharedMaterial;
    /// Which contacts happen at all: two colliders meet only when each one's category has a
    /// bit in the other's mask. Set by code, not saved with the scene; a change rebuilds the
    /// shape (its contacts end and begin again).
    uint16_t contactCategory = 1;
    uint16_t contactMask = 0xFFFF;

    /// The body this collider moves with, or nullptr for a static collider.
    Rigidbody2D* attachedRigidbody() const;
    /// The point (world) lies inside the shape as last simulated.
    bool OverlapPoint(Vector2 worldPoint) const;

    void OnEnable() override;
    void OnDisable() override;

    template <class Self> static void Reflect(TypeBuilder<Self>& t) {
        Behaviour::Reflect(t);
        t.Field("isTrigger", &Collider2D::isTrigger);
        t.Field("offset", &Collider2D::offset);
        t.Field("sharedMaterial", &Collider2D::sharedMaterial);
    }

protected:
    Collider2D() = default;
    /// The shape's own parameters (size, radius, points), written into `out` after clearing it;
    /// a change rebuilds the fixtures at the next fixed step.
    virtual void ShapeParams(std::vector<Vector2>& out) const = 0;
    /// Creates the shape's fixtures on `body` through `AddFixture`. `local` maps the collider's
    /// space (offset included by the shape) into the body's; `def` carries material and owner.
    virtual void BuildShapes(b2Body& body, b2FixtureDef& def, const Affine2D& local) = 0;
    void AddFixture(b2Body& body, b2FixtureDef& def, const b2Shape& shape);
    /// Logs that the shape is too small to simulate; the collider then has no fixture.
    void WarnTooSmall(const char* what) const;
    /// Shortest edge (and smallest diameter) Box2D can simulate, world units.
    static float MinEdge();

private:
    friend class PhysicsSystem;
    /// What the fixtures were last built from; any difference, as a whole, rebuilds them.
    struct Build {
        b2Body* body = nullptr; // the body the fixtures hang on; none while not built
        Rigidbody2D* attached = nullptr;
        Affine2D local; // shape space -> body space
        Vector2 offset;
        bool trigger = false;
        uint16_t category = 1, mask = 0xFFFF;
        float friction = 0, bounciness = 0;
        std::vector<Vector2> shape;
        /// Equal, `local` within the float noise of poses read back through transforms.
        bool Matches(const Build& o) const;
    };
    Build m_build;
    std::vector<b2Fixture*> m_fixtures; // one, or one per segment of an edge chain
    b2Body* m_ownBody = nullptr;        // static body of a collider without Rigidbody2D
    int m_simIndex = -1;
    bool m_attachKnown = false; // no body came or went on the object or above it since it was found
    const Transform* m_attachParent = nullptr;
    Vector2 m_syncedPosition; // pose of m_ownBody's object
    float m_syncedRotation = 0;
    // Inputs of the last shape-to-body computation, to skip it when unchanged.
    bool m_localKnown = false;
    const Transform* m_localFromParent = nullptr;
    Affine2D m_localFromParentFrame;
    Vector3 m_localFromPosition, m_localFromScale;
    float m_localFromRotation = 0;
    Vector2 m_localFromBodyP;
    float m_localFromBodyC = 1, m_localFromBodyS = 0;
    Affine2D m_localCached;
    /// The contact listeners of an object's components, found once per change of its
    /// component list (a cast per component and contact would cost more than the contact).
    struct Listeners {
        const GameObject* object = nullptr;
        uint64_t serial = 0;
        int count = 0; // -1: more than fit, searched at each delivery
        struct Entry {
            uint32_t index; // in the object's components
            IContactListener* listener;
            Behaviour* behaviour; // the same component, when it is a behaviour
        };
        Entry at[4];
    };
    Listeners m_ownListeners, m_bodyListeners;
};

} // namespace engine
