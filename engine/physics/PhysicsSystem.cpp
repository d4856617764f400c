/*
 * Runs the Box2D world and keeps it in line with the components. A fixed step copies transforms
 * and fields into bodies and fixtures, advances the world, writes moved poses back and then tells
 * listeners which contacts began or ended. Box2D's contact events are only recorded as they arrive
 * and are delivered afterwards in rounds. Components enter and leave through Add and Remove; a
 * removal asked for during a step or a callback waits in m_deferredRemovals. The m_synced fields
 * hold the pose last exchanged, which tells a move made outside the simulation from one made by
 * it.
 */
#include "engine/physics/PhysicsSystem.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/IContactListener.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

namespace {

// Box2D user data holds the component's handle, never a raw pointer: a contact that
// outlives its collider resolves to nothing instead of dangling.
uintptr_t Pack(ObjectId id) {
    // The index takes the upper 32 bits and the serial the lower: index 3 with serial 7 packs to
    // 0x300000007. Unpack has to split it the same way.
    return (uintptr_t(id.index) << 32) | uintptr_t(id.serial);
}
ObjectId Unpack(uintptr_t p) {
    return {uint32_t(p >> 32), uint32_t(p & 0xffffffffu)};
}
b2Vec2 ToB2(Vector2 v) {
    return {v.x, v.y};
}
Vector2 FromB2(const b2Vec2& v) {
    return {v.x, v.y};
}

b2BodyType ToB2(RigidbodyType2D t) {
    switch (t) {
    case RigidbodyType2D::Kinematic:
        return b2_kinematicBody;
    case RigidbodyType2D::Static:
        return b2_staticBody;
    case RigidbodyType2D::Dynamic:
        break;
    }
    return b2_dynamicBody;
}

// Exact, unlike Near in Collider2D.cpp: it only guards a cached result, where a needless miss
// costs one recomputation while a tolerance would let small moves pile up unseen.
bool Same(const Affine2D& x, const Affine2D& y) {
    return x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d && x.tx == y.tx && x.ty == y.ty &&
           x.tz == y.tz;
}

Affine2D BodyFrame(const b2Body* b) {
    const b2Transform& xf = b->GetTransform();
    // The image of the x axis, that of the y axis, then the position: a body turned by 90 degrees
    // gives about {0, 1, -1, 0}. A body has no scale, so this frame has none either.
    return {xf.q.c, xf.q.s, -xf.q.s, xf.q.c, xf.p.x, xf.p.y, 0};
}

/// Moves a body by game code; bodies resting on it would otherwise sleep on in mid-air.
void Teleport(b2Body* b, float x, float y, float degrees) {
    b->SetTransform({x, y}, degrees * math::Deg2Rad);
    if (b->GetType() != b2_staticBody) b->SetAwake(true);
    for (b2ContactEdge* e = b->GetContactList(); e; e = e->next)
        e->other->SetAwake(true);
}

/// Two colliders (lower serial first) and the kind of their contact.
struct PairKey {
    uint32_t a = 0, b = 0;
    // Part of the key, so when a collider turns from solid to trigger the pair ends under one key
    // and begins under the other.
    bool trigger = false;
    bool operator==(const PairKey&) const = default;
};

/// Open-addressing map from collider pairs to small values: contacts come and go every step,
/// and a node-based map would allocate for each; this one allocates only when it grows.
template <class V> class PairTable {
public:
    V* Find(const PairKey& k) {
        if (m_slots.empty()) return nullptr;
        // The scan stops at the first free slot, and there is one because Get keeps a quarter of
        // the table empty. The pointer holds only until the next Get or Erase, as both may move
        // slots.
        for (size_t i = Home(k);; i = (i + 1) & Mask()) {
            Slot& s = m_slots[i];
            if (!s.used) return nullptr;
            if (s.key == k) return &s.value;
        }
    }
    bool Contains(const PairKey& k) const { return const_cast<PairTable*>(this)->Find(k) != nullptr; }
    /// The value of `k`, inserted as `fresh` when missing; `inserted` says which.
    V& Get(const PairKey& k, const V& fresh, bool& inserted) {
        // Grows before the table gets more than three quarters full: 64 slots take 48 entries, and
        // the next Get doubles them, even for a key already present. A new table has no slots and
        // receives its first 64 here.
        if ((m_count + 1) * 4 > m_slots.size() * 3) Grow();
        for (size_t i = Home(k);; i = (i + 1) & Mask()) {
            Slot& s = m_slots[i];
            if (!s.used) {
                s = {k, fresh, true};
                ++m_count;
                inserted = true;
                return s.value;
            }
            if (s.key == k) {
                inserted = false;
                return s.value;
            }
        }
    }
    void Erase(const PairKey& k) {
        if (m_slots.empty()) return;
        size_t i = Home(k);
        while (m_slots[i].used && !(m_slots[i].key == k))
            i = (i + 1) & Mask();
        if (!m_slots[i].used) return;
        // Backward-shift deletion keeps every probe chain unbroken without tombstones.
        for (size_t j = (i + 1) & Mask(); m_slots[j].used; j = (j + 1) & Mask()) {
            const size_t h = Home(m_slots[j].key);
            // Entry j may fill the hole at i only if its home does not lie behind the hole, or
            // Find would start past it. With the hole at 6 and j at 7, home 5 gives distances 2
            // and 1, so it moves; home 7 gives 0 and 1, so it stays.
            if (((j - h) & Mask()) >= ((j - i) & Mask())) {
                m_slots[i] = m_slots[j];
                i = j;
            }
        }
        m_slots[i].used = false;
        --m_count;
    }
    void Clear() {
        if (m_count == 0) return;
        for (Slot& s : m_slots)
            s.used = false;
        m_count = 0;
    }

private:
    struct Slot {
        PairKey key;
        V value{};
        bool used = false;
    };
    size_t Mask() const { return m_slots.size() - 1; }
    size_t Home(const PairKey& k) const {
        // The product is formed before the xor, so the trigger flag flips just the lowest bit and
        // the two kinds of one pair get neighbouring homes. The shift below brings high bits down,
        // because Mask keeps only low ones.
        uint64_t h = (uint64_t(k.a) << 32 | k.b) * 0x9E3779B97F4A7C15ull ^ uint64_t(k.trigger);
        return size_t(h ^ (h >> 29)) & Mask();
    }
    void Grow() {
        // The size stays a power of two (64, 128, 256), which Mask depends on. Entries are
        // inserted anew because their home changes with the size.
        std::vector<Slot> old(std::max<size_t>(64, m_slots.size() * 2));
        old.swap(m_slots);
        m_count = 0;
        for (const Slot& s : old)
            if (s.used) {
                bool inserted;
                Get(s.key, s.value, inserted);
            }
    }
    std::vector<Slot> m_slots;
    size_t m_count = 0;
};

/// What happened to one pair since the last delivery.
struct Change {
    PairKey key;
    // In the key's order, lower serial first, and not in Box2D's fixture order; the normal and the
    // velocities below are turned to match.
    ObjectId a, b;
    bool before = false; // touching when the round began
    bool hasContact = false;
    Vector2 normal; // from a to b
    int pointCount = 0;
    Vector2 points[b2_maxManifoldPoints];
    Vector2 velocityA, velocityB;
};

} // namespace

// Owns the Box2D world and records its contact events. They arrive inside Step, and also when a
// touching fixture or body is destroyed or a body is disabled. Box2D forbids changing the world
// from inside Step, so no listener is called from here.
struct PhysicsSystem::World final : b2ContactListener {
    b2World world{b2Vec2(0, -9.81f)};
    // Touching Box2D contacts per collider pair: an edge chain or a rebuilt shape may make
    // several, and listeners hear only when the count leaves or reaches zero.
    PairTable<int> touching;
    std::vector<Change> changes;
    std::vector<Change> delivering; // the round being delivered (kept for its capacity)
    PairTable<size_t> changeIndex;
    // Reused by every delivery, so that contacts do not allocate in a steady step.
    Collision2D collisionA, collisionB;
    Collider2D::Build wantedBuild; // reused by every collider's sync for its shape's capacity

    World() { world.SetContactListener(this); }
    // The tables are destroyed before world, which is the first member; detaching the listener
    // first means no late event can reach them.
    ~World() override { world.SetContactListener(nullptr); }

    void BeginContact(b2Contact* c) override { Note(c, true); }
    void EndContact(b2Contact* c) override { Note(c, false); }

    void Note(b2Contact* contact, bool begin) {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        ObjectId ia = Unpack(fa->GetUserData().pointer);
        ObjectId ib = Unpack(fb->GetUserData().pointer);
        if (ia == ib) return;
        // Box2D may report a pair in either order, and sorting by serial gives it a single key.
        // Serials 9 and 4 become a = 4 and b = 9, and then the normal and the bodies below must be
        // swapped too.
        const bool flip = ib.serial < ia.serial;
        if (flip) std::swap(ia, ib);
        const PairKey key{ia.serial, ib.serial, fa->IsSensor() || fb->IsSensor()};
        bool inserted = false;
        int& count = touching.Get(key, 0, inserted);
        // Read before counting. A box lying across two edge segments has a count of 2; when it
        // slides off one, the count is 1 and the pair still touches.
        const bool before = count > 0;
        count = std::max(0, count + (begin ? 1 : -1));
        // Zero entries are erased, so being in the table means touching, which IsTouching relies
        // on. The erase may move slots, so count must not be used after it.
        if (count == 0) touching.Erase(key);
        // The first event of a round creates the Change and fixes its before flag; later ones only
        // find it. If a rebuilt shape ends and begins its contact within one round, before and
        // after are both true and nobody is told.
        size_t& index = changeIndex.Get(key, changes.size(), inserted);
        if (inserted) changes.push_back(Change{key, ia, ib, before});
        Change& ch = changes[index];
        // Details are taken from the first solid begin of the round only: Box2D gives sensors no
        // manifold, and an exit is reported without points.
        if (!begin || key.trigger || ch.hasContact) return;
        ch.hasContact = true;
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        ch.normal = flip ? -FromB2(wm.normal) : FromB2(wm.normal);
        ch.pointCount = std::min(contact->GetManifold()->pointCount, int(b2_maxManifoldPoints));
        for (int i = 0; i < ch.pointCount; ++i)
            ch.points[i] = FromB2(wm.points[i]);
        b2Body* ba = fa->GetBody();
        b2Body* bb = fb->GetBody();
        if (flip) std::swap(ba, bb);
        // Read now, because the solver may change both velocities before the change is delivered.
        ch.velocityA = FromB2(ba->GetLinearVelocity());
        ch.velocityB = FromB2(bb->GetLinearVelocity());
    }

    bool IsTouching(const PairKey& k) const { return touching.Contains(k); }
};

PhysicsSystem::PhysicsSystem()
    : m_world(std::make_unique<World>()) {}

PhysicsSystem::~PhysicsSystem() {
    // The world frees its bodies and fixtures itself, but the components may live on and must not
    // keep pointers into it. With the index at -1, a later Remove returns at once.
    for (Rigidbody2D* rb : m_bodies) {
        rb->m_body = nullptr;
        rb->m_simIndex = -1;
    }
    for (Collider2D* c : m_colliders) {
        c->m_fixtures.clear();
        c->m_build = {};
        c->m_ownBody = nullptr;
        c->m_simIndex = -1;
    }
}

PhysicsSystem* PhysicsSystem::Current() {
    return Engine::HasCurrent() ? Engine::Current().GetSystem<PhysicsSystem>() : nullptr;
}

Vector2 PhysicsSystem::gravity() const {
    return FromB2(m_world->world.GetGravity());
}
void PhysicsSystem::SetGravity(Vector2 g) {
    m_world->world.SetGravity(ToB2(g));
}
size_t PhysicsSystem::bodyCount() const {
    return size_t(m_world->world.GetBodyCount());
}

Rigidbody2D* PhysicsSystem::FindAttachment(const Collider2D* c) {
    // Nearest first: the object itself, then its parents. A body that is not registered here is
    // passed over and the search continues above it.
    for (const Transform* t = c->transform(); t; t = t->parent())
        if (auto* rb = t->gameObject()->GetComponent<Rigidbody2D>(); rb && rb->m_simIndex >= 0) return rb;
    return nullptr;
}

// ---------------------------------------------------------------------------------------
// Registration

template <class T> void PhysicsSystem::Unlist(std::vector<T*>& list, T* x) {
    // The last entry fills the gap: removing B from A, B, C, D leaves A, D, C, and D gets index 1.
    // The index of x is reset last because x may itself be the last entry. Since the order
    // changes, this must not run while the list is being walked.
    const size_t i = size_t(x->m_simIndex);
    list[i] = list.back();
    list[i]->m_simIndex = int(i);
    list.pop_back();
    x->m_simIndex = -1;
}

void PhysicsSystem::Add(Rigidbody2D* rb) {
    if (rb->m_simIndex >= 0) { // re-enabled before a deferred removal ran
        // Its removal is still waiting, so it is still listed; cancelling the removal keeps its
        // Box2D body and contacts. Otherwise ApplyDeferred would drop a component that is enabled
        // again.
        std::erase(m_deferredRemovals, rb->id());
        return;
    }
    rb->m_simIndex = int(m_bodies.size());
    m_bodies.push_back(rb);
    // Colliders on this object or below it may have settled on a body further up or on a static
    // one of their own; the next Sync has to search again.
    ForgetAttachments(rb);
}

void PhysicsSystem::Add(Collider2D* c) {
    if (c->m_simIndex >= 0) {
        std::erase(m_deferredRemovals, c->id());
        return;
    }
    c->m_simIndex = int(m_colliders.size());
    m_colliders.push_back(c);
}

void PhysicsSystem::Remove(Rigidbody2D* rb) {
    if (rb->m_simIndex < 0) return;
    // During a step the component lists are being walked, and during a callback the delivery still
    // reads the component's state, so the removal is only queued. Otherwise it happens now and its
    // exits are delivered before this returns.
    if (m_callbackDepth > 0 || m_inStep) {
        Defer(rb->id());
        return;
    }
    Drop(rb);
    Deliver();
}

void PhysicsSystem::Remove(Collider2D* c) {
    if (c->m_simIndex < 0) return;
    if (m_callbackDepth > 0 || m_inStep) {
        Defer(c->id());
        return;
    }
    Drop(c);
    Deliver();
}

void PhysicsSystem::Defer(ObjectId id) {
    if (std::find(m_deferredRemovals.begin(), m_deferredRemovals.end(), id) == m_deferredRemovals.end())
        m_deferredRemovals.push_back(id);
}

void PhysicsSystem::Drop(Rigidbody2D* rb) {
    if (rb->m_body) {
        // Kept for a body re-created when the component is enabled again.
        rb->m_velocity = FromB2(rb->m_body->GetLinearVelocity());
        rb->m_angularVelocity = rb->m_body->GetAngularVelocity() * math::Rad2Deg;
    }
    DestroyBody(rb);
    Unlist(m_bodies, rb);
    ForgetAttachments(rb);
}

void PhysicsSystem::ForgetAttachments(Rigidbody2D* rb) {
    // Only colliders on the body's object and below it can attach to it.
    auto visit = [](auto&& self, const Transform* t) -> void {
        for (Component* comp : t->gameObject()->components())
            if (auto* c = dynamic_cast<Collider2D*>(comp)) c->m_attachKnown = false;
        for (const Transform* child : t->children())
            self(self, child);
    };
    visit(visit, rb->transform());
}

void PhysicsSystem::Drop(Collider2D* c) {
    // Fixtures go first: destroying the static body would free them while m_fixtures still pointed
    // at them.
    DestroyFixture(c);
    if (c->m_ownBody) {
        m_world->world.DestroyBody(c->m_ownBody);
        c->m_ownBody = nullptr;
    }
    Unlist(m_colliders, c);
}

void PhysicsSystem::OnComponentDestroyed(Component* comp) {
    // Normally OnDisable has removed it already; a removal deferred by a callback pass
    // cannot wait any longer once the component itself goes.
    auto* rb = dynamic_cast<Rigidbody2D*>(comp);
    auto* c = dynamic_cast<Collider2D*>(comp);
    if ((!rb || rb->m_simIndex < 0) && (!c || c->m_simIndex < 0)) return;
    std::erase(m_deferredRemovals, comp->id());
    if (rb)
        Drop(rb);
    else
        Drop(c);
    // Inside a delivery the exits follow in its next round.
    if (m_callbackDepth == 0 && !m_inStep) Deliver();
}

void PhysicsSystem::DestroyBody(Rigidbody2D* rb) {
    if (!rb->m_body) return;
    // The fixtures go with the body; their colliders forget them.
    for (b2Fixture* f = rb->m_body->GetFixtureList(); f; f = f->GetNext())
        if (auto* c = static_cast<Collider2D*>(ObjectTable::Find(Unpack(f->GetUserData().pointer)))) {
            c->m_fixtures.clear();
            c->m_build = {};
        }
    m_world->world.DestroyBody(rb->m_body);
    rb->m_body = nullptr;
}

void PhysicsSystem::DestroyFixture(Collider2D* c) {
    if (c->m_build.body)
        for (b2Fixture* f : c->m_fixtures)
            c->m_build.body->DestroyFixture(f);
    c->m_fixtures.clear();
    if (c->m_build.attached) c->m_build.attached->m_massDirty = true;
    c->m_build.body = nullptr;
    c->m_build.attached = nullptr;
}

// ---------------------------------------------------------------------------------------
// Components -> world

const PhysicsSystem::ParentFrame& PhysicsSystem::FrameOf(const Transform* parent) {
    // Searched from the newest entry, so siblings handled one after another find their parent at
    // once. The callers use the returned reference before they call this again or clear the list.
    for (auto it = m_parentFrames.rbegin(); it != m_parentFrames.rend(); ++it)
        if (it->parent == parent) return *it;
    const Affine2D w = parent->localToWorld();
    return m_parentFrames.push_back({parent, w, w.Inverse(), parent->rotation()}), m_parentFrames.back();
}

// A root's world pose is its local pose; a child's comes from its parent's frame of this pass.
void PhysicsSystem::WorldPose(const Transform* t, Vector3& p, float& rot) {
    p = t->localPosition();
    rot = t->localRotation();
    if (const Transform* parent = t->parent()) {
        const ParentFrame& f = FrameOf(parent);
        p = f.toWorld.TransformPoint(p);
        rot += f.rotation;
    }
}

void PhysicsSystem::Sync() {
    // Sync only reads transforms, so parent frames stay valid for the whole pass.
    m_parentFrames.clear();
    // Continuous collision is one switch for the whole Box2D world: a single simulated dynamic
    // body in Continuous mode turns it on, and without one it is off.
    bool continuous = false;
    for (Rigidbody2D* rb : m_bodies) {
        SyncBody(rb);
        continuous = continuous || (rb->simulated && rb->bodyType == RigidbodyType2D::Dynamic &&
                                    rb->collisionDetectionMode == CollisionDetectionMode2D::Continuous);
    }
    m_world->world.SetContinuousPhysics(continuous);
    // Bodies come first because fixtures need a body with its current pose; masses come last
    // because they depend on the fixtures built here.
    for (Collider2D* c : m_colliders)
        SyncCollider(c);
    for (Rigidbody2D* rb : m_bodies) {
        if (rb->m_massDirty) ApplyMass(rb);
        // Forces and impulses wait for the mass of the current shapes.
        if (rb->m_pendingForce != Vector2::Zero())
            rb->m_body->ApplyForceToCenter(ToB2(rb->m_pendingForce), true);
        if (rb->m_pendingImpulse != Vector2::Zero())
            rb->m_body->ApplyLinearImpulseToCenter(ToB2(rb->m_pendingImpulse), true);
        rb->m_pendingForce = rb->m_pendingImpulse = Vector2::Zero();
    }
    m_parentFrames.clear();
}

void PhysicsSystem::SyncBody(Rigidbody2D* rb) {
    Transform* t = rb->transform();
    Vector3 p;
    float rot;
    WorldPose(t, p, rot);
    if (!rb->m_body) {
        b2BodyDef d;
        d.type = ToB2(rb->bodyType);
        d.position = {p.x, p.y};
        d.angle = rot * math::Deg2Rad;
        d.linearVelocity = ToB2(rb->m_velocity);
        d.angularVelocity = rb->m_angularVelocity * math::Deg2Rad;
        d.linearDamping = rb->drag;
        d.angularDamping = rb->angularDrag;
        d.gravityScale = rb->gravityScale;
        d.fixedRotation = rb->freezeRotation;
        if (rb->freezeRotation) d.angularVelocity = 0;
        d.enabled = rb->simulated;
        d.userData.pointer = Pack(rb->id());
        rb->m_body = m_world->world.CreateBody(&d);
        // The definition already carried every field compared further down except the mass, which
        // waits for ApplyMass, so this state counts as applied.
        rb->m_build = rb->Wanted();
        rb->m_massDirty = true;
        rb->m_syncedPosition = {p.x, p.y};
        rb->m_syncedRotation = rot;
        return;
    }
    b2Body* b = rb->m_body;
    if (const Rigidbody2D::Build want = rb->Wanted(); want != rb->m_build) {
        Rigidbody2D::Build& had = rb->m_build;
        // Only changed fields reach Box2D. SetType and SetFixedRotation recompute the mass from
        // the fixtures and so discard what ApplyMass had set, hence the dirty flag in both cases.
        if (want.type != had.type) {
            b->SetType(ToB2(want.type));
            rb->m_massDirty = true;
        }
        if (want.gravityScale != had.gravityScale) b->SetGravityScale(want.gravityScale);
        if (want.drag != had.drag) b->SetLinearDamping(want.drag);
        if (want.angularDrag != had.angularDrag) b->SetAngularDamping(want.angularDrag);
        if (want.freezeRotation != had.freezeRotation) {
            const float w = b->GetAngularVelocity(); // Box2D zeroes it here
            b->SetFixedRotation(want.freezeRotation);
            if (!want.freezeRotation) b->SetAngularVelocity(w);
            rb->m_massDirty = true;
        }
        if (want.simulated != had.simulated) b->SetEnabled(want.simulated);
        if (want.mass != had.mass) rb->m_massDirty = true;
        had = want;
    }
    // Freezing stops the spin once; this also removes a spin given to the body while it is frozen.
    if (rb->freezeRotation && b->GetAngularVelocity() != 0) b->SetAngularVelocity(0);
    // Exact comparison works because WriteBack stores the pose just as WorldPose will read it
    // again. A difference means that the object or a parent was moved, and the body has to follow.
    if (p.x != rb->m_syncedPosition.x || p.y != rb->m_syncedPosition.y || rot != rb->m_syncedRotation) {
        Teleport(b, p.x, p.y, rot);
        rb->m_syncedPosition = {p.x, p.y};
        rb->m_syncedRotation = rot;
    }
}

void PhysicsSystem::SyncCollider(Collider2D* c) {
    Transform* t = c->transform();
    // Finding the body walks the parents; redo it only when bodies or the parent changed.
    Rigidbody2D* rb = c->m_build.attached;
    if (!c->m_build.body || !c->m_attachKnown || t->parent() != c->m_attachParent) {
        rb = FindAttachment(c);
        c->m_attachKnown = true;
        c->m_attachParent = t->parent();
    }
    b2Body* target = nullptr;
    if (rb) {
        if (!rb->m_body) SyncBody(rb);
        target = rb->m_body;
        if (c->m_ownBody) {
            // The collider now has a Rigidbody2D. Its fixtures must go before the static body they
            // hang on, as in Drop.
            DestroyFixture(c);
            m_world->world.DestroyBody(c->m_ownBody);
            c->m_ownBody = nullptr;
        }
    } else {
        Vector3 p;
        float rot;
        WorldPose(t, p, rot);
        if (!c->m_ownBody) {
            DestroyFixture(c);
            b2BodyDef d;
            d.type = b2_staticBody;
            d.position = {p.x, p.y};
            d.angle = rot * math::Deg2Rad;
            d.userData.pointer = Pack(c->id());
            c->m_ownBody = m_world->world.CreateBody(&d);
            c->m_syncedPosition = {p.x, p.y};
            c->m_syncedRotation = rot;
        } else if (p.x != c->m_syncedPosition.x || p.y != c->m_syncedPosition.y ||
                   rot != c->m_syncedRotation) {
            Teleport(c->m_ownBody, p.x, p.y, rot);
            c->m_syncedPosition = {p.x, p.y};
            c->m_syncedRotation = rot;
        }
        target = c->m_ownBody;
    }

    // The shape's map into the body changes only when the object moves against the body (a
    // collider below the body's object, or a pose set by game code): computed again only when
    // one of its inputs changed.
    const b2Transform& bx = target->GetTransform();
    const Transform* parent = t->parent();
    const Affine2D parentToWorld = parent ? FrameOf(parent).toWorld : Affine2D{};
    const Vector3 lp = t->localPosition();
    if (!c->m_localKnown || parent != c->m_localFromParent ||
        !Same(parentToWorld, c->m_localFromParentFrame) || lp != c->m_localFromPosition ||
        t->localRotation() != c->m_localFromRotation || t->localScale() != c->m_localFromScale ||
        bx.p.x != c->m_localFromBodyP.x || bx.p.y != c->m_localFromBodyP.y || bx.q.c != c->m_localFromBodyC ||
        bx.q.s != c->m_localFromBodyS) {
        const Affine2D world = parentToWorld * Affine2D::TRS(lp, t->localRotation(), t->localScale());
        // Expresses the object's pose in the body's frame: a body at (10, 0) without rotation and
        // an object at (12, 1) give a translation of (2, 1). The body frame has no scale, so the
        // transform's scale stays in the result and reaches the shape.
        c->m_localCached = BodyFrame(target).Inverse() * world;
        c->m_localKnown = true;
        c->m_localFromParent = parent;
        c->m_localFromParentFrame = parentToWorld;
        c->m_localFromPosition = lp;
        c->m_localFromRotation = t->localRotation();
        c->m_localFromScale = t->localScale();
        c->m_localFromBodyP = {bx.p.x, bx.p.y};
        c->m_localFromBodyC = bx.q.c;
        c->m_localFromBodyS = bx.q.s;
    }
    const Affine2D& local = c->m_localCached;
    const PhysicsMaterial2D* mat = c->sharedMaterial          ? c->sharedMaterial.get()
                                   : rb && rb->sharedMaterial ? rb->sharedMaterial.get()
                                                              : nullptr;
    // Still holds the values of the collider synced before. Every field of Build has to be
    // assigned below, and a field added to Build needs a line here as well.
    Collider2D::Build& want = m_world->wantedBuild;
    want.body = target;
    want.attached = rb;
    want.local = local;
    want.offset = c->offset;
    want.trigger = c->isTrigger;
    want.category = c->contactCategory;
    want.mask = c->contactMask;
    // The numbers are compared, not the material pointer, so editing a shared material rebuilds
    // the fixtures that use it at the next Sync.
    want.friction = mat ? mat->friction : 0.4f;
    want.bounciness = mat ? mat->bounciness : 0.f;
    c->ShapeParams(want.shape);
    if (c->m_build.Matches(want)) return;

    DestroyFixture(c);
    // Stored before BuildShapes runs, so a shape refused as too small is not tried again, and not
    // warned about again, until one of its inputs changes.
    c->m_build = want;
    // Box2D recomputes a body's mass whenever a fixture with density is created or destroyed, so
    // the component's mass has to be applied again.
    if (rb) rb->m_massDirty = true;
    b2FixtureDef fd;
    fd.friction = want.friction;
    fd.restitution = want.bounciness;
    // One density for all shapes only decides how the mass is spread among them; ApplyMass scales
    // the total to the component's mass.
    fd.density = 1;
    fd.isSensor = want.trigger;
    fd.filter.categoryBits = want.category;
    fd.filter.maskBits = want.mask;
    fd.userData.pointer = Pack(c->id());
    c->BuildShapes(*target, fd, local);
}

void PhysicsSystem::ApplyMass(Rigidbody2D* rb) {
    rb->m_massDirty = false;
    b2Body* b = rb->m_body;
    // Only a dynamic body has a mass to set. The flag can be cleared for the others too, because a
    // change of type sets it again.
    if (!b || b->GetType() != b2_dynamicBody) return;
    b->ResetMassData();
    b2MassData md;
    b->GetMassData(&md);
    // Box2D needs a positive mass, so a zero or negative field is raised to 0.0001.
    const float m = std::max(rb->mass, 1e-4f);
    // A box of 2 by 1 has mass 2 at density 1; with a component mass of 10 its inertia is
    // multiplied by 5. If the shapes give no mass, all of it sits at the body's origin without
    // inertia.
    if (md.mass > 0) {
        md.I *= m / md.mass; // inertia about the origin scales with the mass
        md.mass = m;
    } else {
        md = {m, b2Vec2_zero, 0};
    }
    b->SetMassData(&md);
}

// ---------------------------------------------------------------------------------------
// The step

void PhysicsSystem::FixedStep(float dt) {
    // While this is set, Remove only queues. dt must be above zero, because the velocity towards a
    // move target is divided by it.
    m_inStep = true;
    Sync();
    for (Rigidbody2D* rb : m_bodies) {
        if (!rb->m_hasMoveTarget) continue;
        b2Body* b = rb->m_body;
        if (b->GetType() == b2_staticBody) {
            b->SetTransform(ToB2(rb->m_moveTarget), b->GetAngle());
            continue;
        }
        // The move is made as a velocity, so the body meets contacts on its way: from x = 1 to 1.5
        // with dt 0.02 it travels at 25 units per second. Its earlier velocity is put back after
        // the step.
        rb->m_savedVelocity = FromB2(b->GetLinearVelocity());
        b->SetLinearVelocity(ToB2((rb->m_moveTarget - FromB2(b->GetPosition())) / dt));
        b->SetAwake(true);
    }
    m_world->world.Step(dt, velocityIterations, positionIterations);
    for (Rigidbody2D* rb : m_bodies) {
        if (!rb->m_hasMoveTarget) continue;
        b2Body* b = rb->m_body;
        // Box2D caps a step's travel; a kinematic body still ends exactly where it was sent.
        if (b->GetType() == b2_kinematicBody) b->SetTransform(ToB2(rb->m_moveTarget), b->GetAngle());
        if (b->GetType() != b2_staticBody) b->SetLinearVelocity(ToB2(rb->m_savedVelocity));
    }
    // Poses are written before Deliver so that listeners see the transforms of this step. The move
    // flags are cleared only afterwards, because WriteBack uses them to include a body that is not
    // awake.
    WriteBack();
    for (Rigidbody2D* rb : m_bodies)
        rb->m_hasMoveTarget = false;
    m_inStep = false;
    Deliver();
}

void PhysicsSystem::WriteBack() {
    m_parentFrames.clear();
    for (Rigidbody2D* rb : m_bodies) {
        b2Body* b = rb->m_body;
        if (!b || b->GetType() == b2_staticBody || (!b->IsAwake() && !rb->m_hasMoveTarget)) continue;
        const b2Vec2 bp = b->GetPosition();
        const float deg = b->GetAngle() * math::Rad2Deg;
        Transform* t = rb->transform();
        if (!t->parent()) {
            // A root's world pose is its local pose: read-back is exact.
            t->SetLocalPosition({bp.x, bp.y, t->localPosition().z});
            t->SetLocalRotation(deg);
            rb->m_syncedPosition = {bp.x, bp.y};
            rb->m_syncedRotation = deg;
        } else {
            const ParentFrame& f = FrameOf(t->parent());
            // Box2D knows no depth, so the object's present world z goes through the inverse along
            // with the new x and y; otherwise the object would slip to another depth.
            const float z = f.toWorld.TransformPoint(t->localPosition()).z;
            const Vector3 local = f.toLocal.TransformPoint({bp.x, bp.y, z});
            t->SetLocalPosition(local);
            t->SetLocalRotation(deg - f.rotation);
            // Takes the pose as it reads back, not bp itself. If 3 comes back as 2.9999998, that
            // value is stored, and the next Sync sees no move and does not teleport the body.
            rb->m_syncedPosition = f.toWorld.TransformPoint(local).xy();
            rb->m_syncedRotation = t->localRotation() + f.rotation;
        }
        // Moving a transform moves the frames of everything below it.
        if (!t->children().empty()) m_parentFrames.clear();
    }
    m_parentFrames.clear();
}

// ---------------------------------------------------------------------------------------
// Notifications

template <class F> void PhysicsSystem::ForEachListener(Collider2D* c, F&& f) {
    auto refresh = [](Collider2D::Listeners& cache, const GameObject* go) {
        // The list is searched again only when the object or its component serial differs from
        // what the cache was made for.
        if (!go || (cache.object == go && cache.serial == go->componentsSerial())) return;
        cache.object = go;
        cache.serial = go->componentsSerial();
        cache.count = 0;
        const auto& comps = go->components();
        for (size_t i = 0; i < comps.size(); ++i) {
            auto* l = dynamic_cast<IContactListener*>(comps[i]);
            if (!l) continue;
            // The array holds four listeners. A fifth sets the count to -1, and callObject then
            // searches the components at every delivery.
            if (cache.count == int(std::size(cache.at))) {
                cache.count = -1;
                return;
            }
            cache.at[cache.count++] = {uint32_t(i), l, dynamic_cast<Behaviour*>(comps[i])};
        }
    };
    auto callByIndex = [&](GameObject* go, ObjectId goId, size_t from) {
        // By index: a callback may add components to the object.
        for (size_t i = from; i < go->components().size(); ++i) {
            Component* comp = go->components()[i];
            auto* l = dynamic_cast<IContactListener*>(comp);
            if (!l || comp->IsDestroying()) continue;
            if (auto* b = dynamic_cast<Behaviour*>(comp); b && !b->isActiveAndEnabled()) continue;
            f(*l);
            // The callback may have destroyed or deactivated the object, so it is looked up by id
            // before go is touched again.
            if (!ObjectTable::Find(goId) || !go->activeInHierarchy()) return;
        }
    };
    // The lists are copied: a callback may destroy the collider that holds them.
    auto callObject = [&](GameObject* go, const Collider2D::Listeners& list) {
        if (!go || go->IsDestroying() || !go->activeInHierarchy()) return;
        const ObjectId goId = go->id();
        const uint64_t serial = go->componentsSerial();
        if (list.count < 0) return callByIndex(go, goId, 0);
        size_t next = 0;
        // Stored indices hold only while the serial is unchanged. With listeners at 0, 2 and 5, if
        // the one at 2 appends a component, the loop ends and callByIndex goes on from 3, so
        // nobody is called twice.
        for (int k = 0; k < list.count && go->componentsSerial() == serial; ++k) {
            const Collider2D::Listeners::Entry& e = list.at[k];
            next = e.index + 1;
            if (go->components()[e.index]->IsDestroying()) continue;
            if (e.behaviour && !e.behaviour->isActiveAndEnabled()) continue;
            f(*e.listener);
            if (!ObjectTable::Find(goId) || !go->activeInHierarchy()) return;
        }
        // Components came or went during a callback: the rest as the list now stands.
        if (go->componentsSerial() != serial) callByIndex(go, goId, next);
    };
    GameObject* own = c->gameObject();
    Rigidbody2D* rb = c->m_build.attached;
    GameObject* bodyObject = rb ? rb->gameObject() : nullptr;
    // Taken before the first callback, because a listener on the collider's own object may destroy
    // the body's object. That object is served second, and only if it is a different one.
    const ObjectId bodyId = bodyObject ? bodyObject->id() : ObjectId{};
    refresh(c->m_ownListeners, own);
    const Collider2D::Listeners ownList = c->m_ownListeners;
    Collider2D::Listeners bodyList;
    if (bodyObject && bodyObject != own) {
        refresh(c->m_bodyListeners, bodyObject);
        bodyList = c->m_bodyListeners;
    }
    callObject(own, ownList);
    if (bodyObject && bodyObject != own && ObjectTable::Find(bodyId)) callObject(bodyObject, bodyList);
}

void PhysicsSystem::Deliver() {
    // Callbacks and the removals applied after them can cause new changes, which the next round
    // delivers. The limit of 8 stops listeners that keep causing more; what is left stays in
    // changes for the next Deliver.
    for (int round = 0; round < 8 && !m_world->changes.empty(); ++round) {
        DeliverRound();
        ApplyDeferred();
    }
}

void PhysicsSystem::DeliverRound() {
    // Not re-entered (callbacks defer removals), but a round must never deliver into itself.
    std::vector<Change> local;
    std::vector<Change>& changes = m_world->delivering.empty() ? m_world->delivering : local;
    // From here on new events collect in the emptied list and wait for the next round, so the list
    // walked below cannot grow. The index is cleared because its positions refer to the list just
    // taken.
    changes.swap(m_world->changes);
    m_world->changeIndex.Clear();
    ++m_callbackDepth;
    // An id names one object for the whole run, and these were colliders' ids.
    auto resolve = [](ObjectId id) { return static_cast<Collider2D*>(ObjectTable::Find(id)); };
    for (const Change& ch : changes) {
        // Asks for the state now, not at the time of the event. A pair that began and ended since
        // the last round has false on both sides and is skipped.
        const bool after = m_world->IsTouching(ch.key);
        if (after == ch.before) continue;
        Collider2D* a = resolve(ch.a);
        Collider2D* b = resolve(ch.b);
        if (!a || !b) continue;
        if (ch.key.trigger) {
            ForEachListener(
                a, [&](IContactListener& l) { after ? l.OnTriggerEnter2D(b) : l.OnTriggerExit2D(b); });
            // The first set of callbacks may have destroyed either collider, so both are looked up
            // again before the other side is told.
            if (!(a = resolve(ch.a)) || !(b = resolve(ch.b))) continue;
            ForEachListener(
                b, [&](IContactListener& l) { after ? l.OnTriggerEnter2D(a) : l.OnTriggerExit2D(a); });
            continue;
        }
        auto collision = [&](Collider2D* self, Collider2D* other, bool selfIsA) -> Collision2D& {
            // One reused object per side. Each field is set again on every use, so nothing is left
            // over from the previous pair.
            Collision2D& col = selfIsA ? m_world->collisionA : m_world->collisionB;
            col.contacts.clear();
            col.relativeVelocity = {};
            col.collider = other;
            col.otherCollider = self;
            col.rigidbody = other->m_build.attached;
            col.otherRigidbody = self->m_build.attached;
            col.gameObject = other->gameObject();
            col.transform = other->transform();
            if (after && ch.hasContact) {
                // The normal has to point towards the receiver. For a floor a and a box b on top
                // of it, the stored normal is (0, 1): the box receives it as it is and the floor
                // receives (0, -1). The relative velocity changes sign in the same way.
                const Vector2 n = selfIsA ? -ch.normal : ch.normal;
                for (int i = 0; i < ch.pointCount; ++i)
                    col.contacts.push_back({ch.points[i], n});
                col.relativeVelocity = selfIsA ? ch.velocityA - ch.velocityB : ch.velocityB - ch.velocityA;
            } else {
                auto vel = [](Rigidbody2D* rb) {
                    return rb && rb->m_body ? FromB2(rb->m_body->GetLinearVelocity()) : Vector2{};
                };
                // An exit has no recorded begin to draw on, so the present velocities are used; a
                // collider without a live body counts as standing still.
                col.relativeVelocity = vel(self->m_build.attached) - vel(other->m_build.attached);
            }
            return col;
        };
        Collision2D& ca = collision(a, b, true);
        ForEachListener(
            a, [&](IContactListener& l) { after ? l.OnCollisionEnter2D(ca) : l.OnCollisionExit2D(ca); });
        if (!(a = resolve(ch.a)) || !(b = resolve(ch.b))) continue;
        Collision2D& cb = collision(b, a, false);
        ForEachListener(
            b, [&](IContactListener& l) { after ? l.OnCollisionEnter2D(cb) : l.OnCollisionExit2D(cb); });
    }
    changes.clear();
    --m_callbackDepth;
}

void PhysicsSystem::ApplyDeferred() {
    if (m_callbackDepth > 0) return;
    // The queue is emptied before anything is dropped. Each id is looked up again, and its index
    // checked, since the component may have been destroyed or dropped in the meantime. Contacts
    // ended here are delivered by the next round of Deliver.
    auto ids = std::move(m_deferredRemovals);
    m_deferredRemovals.clear();
    for (ObjectId id : ids) {
        Object* o = ObjectTable::Find(id);
        if (auto* rb = dynamic_cast<Rigidbody2D*>(o); rb && rb->m_simIndex >= 0)
            Drop(rb);
        else if (auto* c = dynamic_cast<Collider2D*>(o); c && c->m_simIndex >= 0)
            Drop(c);
    }
}

// ---------------------------------------------------------------------------------------
// Queries

namespace {
ObjectId FixtureOwner(b2Fixture* f) {
    return Unpack(f->GetUserData().pointer);
}
} // namespace

Collider2D* PhysicsSystem::OverlapPoint(Vector2 point, bool includeTriggers) const {
    struct Query : b2QueryCallback {
        b2Vec2 p;
        bool triggers;
        Collider2D* found = nullptr;
        bool ReportFixture(b2Fixture* f) override {
            // The tree query compares bounding boxes only, so the exact test is made here;
            // returning true continues the search. A Box2D edge contains no point, so edge
            // colliders are not found this way.
            if ((!triggers && f->IsSensor()) || !f->TestPoint(p)) return true;
            found = dynamic_cast<Collider2D*>(ObjectTable::Find(FixtureOwner(f)));
            // Stops at the first collider found, in the order of Box2D's tree; a fixture whose
            // owner no longer resolves lets the search go on.
            return found == nullptr;
        }
    } q;
    q.p = ToB2(point);
    q.triggers = includeTriggers;
    b2AABB box;
    // A box of 0.001 to each side of the point; it only picks candidates and does not widen the
    // hit.
    box.lowerBound = q.p - b2Vec2(1e-3f, 1e-3f);
    box.upperBound = q.p + b2Vec2(1e-3f, 1e-3f);
    m_world->world.QueryAABB(&q, box);
    return q.found;
}

std::optional<RaycastHit2D> PhysicsSystem::Raycast(Vector2 origin, Vector2 direction, float distance,
                                                   bool includeTriggers) const {
    const float len = direction.Magnitude();
    // A zero direction cannot be normalised. The negated comparison also turns away a distance
    // that is not a number.
    if (len <= 0 || !(distance > 0)) return std::nullopt;
    // The direction's length does not matter: (3, 4) with distance 10 ends at origin + (6, 8). The
    // cap keeps the end point finite for an infinite distance.
    const Vector2 end = origin + direction / len * std::min(distance, 1e6f);
    struct Ray : b2RayCastCallback {
        bool triggers;
        std::optional<RaycastHit2D> hit;
        float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal,
                            float fraction) override {
            // Returning -1 makes Box2D ignore the fixture and leave the ray's length as it is.
            if (!triggers && f->IsSensor()) return -1;
            auto* c = dynamic_cast<Collider2D*>(ObjectTable::Find(FixtureOwner(f)));
            if (!c) return -1;
            hit = RaycastHit2D{c, FromB2(point), FromB2(normal), 0, fraction};
            // Cuts the ray at this hit, so later reports can only be nearer and the last one
            // stored is the nearest. Fixtures are not reported in order of distance.
            return fraction;
        }
    } r;
    r.triggers = includeTriggers;
    m_world->world.RayCast(&r, ToB2(origin), ToB2(end));
    // The fraction refers to the whole ray: 0.25 of a ray 10 units long is a distance of 2.5.
    if (r.hit) r.hit->distance = r.hit->fraction * (end - origin).Magnitude();
    return r.hit;
}

} // namespace engine
