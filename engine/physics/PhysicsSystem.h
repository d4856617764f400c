#pragma once
// The 2D physics world (Box2D underneath). Added to the engine once:
//     engine.AddSystem(std::make_unique<engine::PhysicsSystem>());
// On every fixed step (after the behaviours' FixedUpdate) it creates or updates bodies and
// shapes from the components, teleports bodies whose transform game code moved, steps the
// world, writes the poses back to the transforms and then delivers contact notifications
// (see IContactListener.h).
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/physics/RaycastHit2D.h"

namespace engine {

class Collider2D;
class Rigidbody2D;

class PhysicsSystem : public EngineSystem {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    /// The system of the current engine, or nullptr when none was added.
    static PhysicsSystem* Current();

    /// World units per second squared; (0, -9.81) at start.
    Vector2 gravity() const;
    void SetGravity(Vector2 g);
    int velocityIterations = 8;
    int positionIterations = 3;

    void FixedStep(float dt) override;
    void OnComponentDestroyed(Component* c) override;

    /// The first collider containing the point, or nullptr.
    Collider2D* OverlapPoint(Vector2 point, bool includeTriggers = true) const;
    /// The nearest collider along the ray within `distance`; nullopt when none.
    std::optional<RaycastHit2D> Raycast(Vector2 origin, Vector2 direction, float distance,
                                        bool includeTriggers = false) const;

    /// Bodies in the world (static bodies of lone colliders included).
    size_t bodyCount() const;
    /// The Rigidbody2D a collider attaches to: on its object or the nearest parent, enabled.
    static Rigidbody2D* FindAttachment(const Collider2D* c);

    // Called by the components when they become enabled / disabled.
    void Add(Rigidbody2D* rb);
    void Remove(Rigidbody2D* rb);
    void Add(Collider2D* c);
    void Remove(Collider2D* c);
    /// Applies pending component changes to the world now (the fixed step does it too).
    void Sync();

private:
    struct World;
    template <class T> static void Unlist(std::vector<T*>& list, T* x);
    void Defer(ObjectId id);
    void Drop(Rigidbody2D* rb);
    void Drop(Collider2D* c);
    void DestroyBody(Rigidbody2D* rb);
    /// The colliders that may attach to `rb` look for their body again at their next sync.
    static void ForgetAttachments(Rigidbody2D* rb);
    void DestroyFixture(Collider2D* c);
    void SyncBody(Rigidbody2D* rb);
    void SyncCollider(Collider2D* c);
    void ApplyMass(Rigidbody2D* rb);
    void WriteBack();
    // World frames of the bodies' parents, computed once per pass instead of once per body.
    struct ParentFrame {
        const Transform* parent;
        Affine2D toWorld, toLocal;
        float rotation;
    };
    const ParentFrame& FrameOf(const Transform* parent);
    void WorldPose(const Transform* t, Vector3& p, float& rot);
    /// Delivers the contact changes noted so far, then applies what the callbacks deferred.
    void Deliver();
    void DeliverRound();
    void ApplyDeferred();
    template <class F> void ForEachListener(Collider2D* c, F&& f);

    std::unique_ptr<World> m_world;
    std::vector<Rigidbody2D*> m_bodies;
    std::vector<Collider2D*> m_colliders;
    std::vector<ObjectId> m_deferredRemovals;
    std::vector<ParentFrame> m_parentFrames; // valid within one Sync or WriteBack
    int m_callbackDepth = 0;
    bool m_inStep = false;
};

} // namespace engine
