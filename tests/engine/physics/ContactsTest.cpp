/*
 * Drops, moves, rescales, filters and removes shapes, then checks which contact events each side
 * hears and where bodies come to rest. A test builds objects with the fixture's helpers, advances
 * time with Steps, and reads the transform and the log attached to each object. Log entries have
 * the form kind:name, naming the other side, so comparing the whole events vector proves both the
 * order and the absence of repeats; Count serves where only a number matters. The ground's top
 * lies at y = 0, so an upright shape at rest has its centre at half its height.
 */
#include "PhysicsFixture.h"

#include "engine/physics/Physics2D.h"

namespace physicstest {
namespace {

using engine::Vector2;

class ContactsTest : public PhysicsTest {};

TEST_F(ContactsTest, BoxLandingTellsBothSidesOnceWithTheOther) {
    auto* ground = Ground();
    auto* box = Box("Box", {0, 2});
    Steps(100);

    EXPECT_EQ(LogOf(box).events, std::vector<std::string>{"CollisionEnter:Ground"});
    EXPECT_EQ(LogOf(ground).events, std::vector<std::string>{"CollisionEnter:Box"});
    EXPECT_EQ(LogOf(box).others[0], ground->GetComponent<engine::Collider2D>());
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.02f);

    // The fields are relative to the listener: in what the box is told, gameObject and rigidbody
    // describe the ground, while otherCollider and otherRigidbody are the box's own.
    const engine::Collision2D& c = LogOf(box).collisions[0];
    EXPECT_EQ(c.gameObject, ground);
    EXPECT_EQ(c.otherCollider, box->GetComponent<engine::Collider2D>());
    EXPECT_EQ(c.otherRigidbody, &RbOf(box));
    // The ground takes part without a rigidbody, so the far side's body is null and listeners must
    // allow for that.
    EXPECT_EQ(c.rigidbody, nullptr);
    // Stops the test here, because contacts[0] is read next and indexing an empty vector is
    // undefined.
    ASSERT_FALSE(c.contacts.empty());
    EXPECT_GT(c.contacts[0].normal.y, 0.99f) << "the normal points from the ground to the box";
    EXPECT_LT(c.relativeVelocity.y, -1.f) << "the box came down";
    // The same contact is told to the ground with the normal turned round, so each listener sees
    // it pointing towards itself.
    EXPECT_LT(LogOf(ground).collisions[0].contacts[0].normal.y, -0.99f);
}

TEST_F(ContactsTest, LiftingTheBoxEndsTheContactAndDroppingItBeginsAnother) {
    auto* ground = Ground();
    auto* box = Box("Box", {0, 1});
    Steps(60);
    box->transform()->SetPosition({0, 3}); // game code teleports the body
    Steps(1);
    EXPECT_EQ(LogOf(box).events, (std::vector<std::string>{"CollisionEnter:Ground", "CollisionExit:Ground"}));
    EXPECT_EQ(LogOf(ground).events, (std::vector<std::string>{"CollisionEnter:Box", "CollisionExit:Box"}));
    // One step of falling hardly lowers the box, so a height above 2.9 shows that the simulation
    // took the new position instead of writing the old one back.
    EXPECT_GT(box->transform()->position().y, 2.9f);
    Steps(100);
    EXPECT_EQ(LogOf(box).Count("CollisionEnter:Ground"), 2);
    // Still one exit: the second landing adds an enter only.
    EXPECT_EQ(LogOf(box).Count("CollisionExit:Ground"), 1);
}

TEST_F(ContactsTest, ThreeHundredBodiesEachEnterTheGroundExactlyOnce) {
    auto* ground = Ground();
    std::vector<engine::GameObject*> bodies;
    for (int i = 0; i < 300; ++i) {
        // Pieces stand 1 apart and are 0.3 wide, so neighbours never touch and each can only meet
        // the ground. Start heights run from 0.5 to 0.5 + 6 * 0.6 = 4.1, which spreads the
        // landings over many steps.
        const Vector2 at{-150 + i * 1.0f, 0.5f + float(i % 7) * 0.6f};
        const std::string name = "Piece" + std::to_string(i);
        // A ball of radius 0.15 and a box of side 0.3 share the resting height 0.15, so one check
        // below fits both.
        bodies.push_back(i % 2 ? Ball(name, at, 0.15f) : Box(name, at, {0.3f, 0.3f}));
    }
    Steps(150); // 3 s: everything has landed and settled

    // One enter for each piece and nothing else: a bounce told as exit and enter would push the
    // total above 300.
    EXPECT_EQ(LogOf(ground).events.size(), 300u);
    for (auto* b : bodies) {
        ASSERT_EQ(LogOf(b).events, std::vector<std::string>{"CollisionEnter:Ground"}) << b->name();
        EXPECT_NEAR(b->transform()->position().y, 0.15f, 0.02f) << b->name();
        EXPECT_LT(RbOf(b).velocity().Magnitude(), 0.01f) << b->name();
    }
    Steps(50);
    EXPECT_EQ(LogOf(ground).events.size(), 300u) << "resting bodies report nothing more";
}

// A stack asleep on the ground: when the lower body stops being solid (kinematic trigger, or
// gone), the one resting on it wakes and falls, whichever way the support went (pieces of
// ore rest on each other and rely on it).
TEST_F(ContactsTest, ABodyAsleepOnAnotherFallsWhenItsSupportGoes) {
    enum class Support { BecomesKinematicTrigger, IsDestroyed, ColliderDisabled };
    for (Support how : {Support::BecomesKinematicTrigger, Support::IsDestroyed, Support::ColliderDisabled}) {
        SCOPED_TRACE(int(how));
        auto* ground = Ground();
        // The boxes start already stacked: the lower one fills y from 0 to 1 and the upper one
        // from 1 to 2.
        auto* lower = Box("Lower", {0, 0.5f});
        auto* upper = Box("Upper", {0, 1.5f});
        // Ids are taken while all the pointers are valid, since one case leaves lower dangling.
        const auto ids = {ground->id(), lower->id(), upper->id()};
        Steps(150); // 3 s: settled and asleep
        ASSERT_FALSE(RbOf(upper).IsAwake());
        ASSERT_GT(upper->transform()->position().y, 1.4f) << "rests on the lower box";
        switch (how) {
        case Support::BecomesKinematicTrigger:
            // Both settings are plain field writes with no call that announces them, so the
            // simulation has to notice the difference itself and wake the sleeper above.
            RbOf(lower).bodyType = engine::RigidbodyType2D::Kinematic;
            lower->GetComponent<engine::Collider2D>()->isTrigger = true;
            break;
        case Support::IsDestroyed:
            engine::Destroy(lower);
            break;
        case Support::ColliderDisabled:
            lower->GetComponent<engine::Collider2D>()->SetEnabled(false);
            break;
        }
        Steps(100);
        EXPECT_NEAR(upper->transform()->position().y, 0.5f, 0.05f) << "hangs where its support was";
        // The upper box had only ever touched the lower one, so this single enter comes from the
        // fall.
        EXPECT_EQ(LogOf(upper).Count("CollisionEnter:Ground"), 1);
        // The destroyed support is gone: ask by id, never through the dangling pointer.
        for (auto id : ids)
            if (engine::Object* go = engine::ObjectTable::Find(id)) engine::Destroy(go);
        // Destruction is carried out during a step. Without this one the next case would build its
        // boxes among the old ones.
        Steps(1);
    }
}

TEST_F(ContactsTest, TransformScaleAppliesToShapes) {
    struct Case {
        const char* name;
        bool circle;
        engine::Vector3 scale;
        float restY;
    };
    // Unscaled shapes rest at 0.5, and restY is that half height times the scale: 0.5 * 3 = 1.5
    // for the tall box. A mirrored box keeps a positive size, and a circle scaled {1, 2} stays
    // round with radius 0.5 * 2 = 1.
    const Case cases[] = {
        {"box x2", false, {2, 2, 1}, 1.0f},
        {"box tall", false, {1, 3, 1}, 1.5f},
        {"box mirrored", false, {-1, 1, 1}, 0.5f},
        {"circle x3", true, {3, 3, 1}, 1.5f},
        {"circle uneven uses larger axis", true, {1, 2, 1}, 1.0f},
    };
    Ground();
    float x = -100;
    std::vector<std::pair<const Case*, engine::GameObject*>> made;
    for (const Case& c : cases) {
        auto* go = c.circle ? Ball(c.name, {x, 4}) : Box(c.name, {x, 4});
        go->transform()->SetLocalScale(c.scale);
        made.emplace_back(&c, go);
        // The widest shape is 3 across, so a spacing of 20 keeps the cases from touching each
        // other.
        x += 20;
    }
    Steps(150);
    for (auto& [c, go] : made)
        EXPECT_NEAR(go->transform()->position().y, c->restY, 0.03f) << c->name;
}

TEST_F(ContactsTest, ScaleChangeOfATouchingShapeReportsNothing) {
    auto* ground = Ground();
    auto* box = Box("Box", {0, 1});
    Steps(60);
    box->transform()->SetLocalScale({-1, 1, 1}); // a character turning round
    Steps(5);
    box->transform()->SetLocalScale({1, 1, 1});
    Steps(5);
    // The whole log is compared, so an exit followed by a new enter, as from a shape removed and
    // put back, would fail here.
    EXPECT_EQ(LogOf(ground).events, std::vector<std::string>{"CollisionEnter:Box"});
}

TEST_F(ContactsTest, EdgeColliderGroundCatchesABoxAcrossSegments) {
    auto* ground = engine::GameObject::Create("Edge");
    ground->AddComponent<engine::EdgeCollider2D>()->points = {{-5, 0}, {0, 0}, {5, 0}};
    // This ground is built by hand rather than by Ground(), so it needs its own log for its events
    // to be recorded.
    ground->AddComponent<ContactLog>();
    auto* box = Box("Box", {0, 2}, {2, 0.5f}); // lies over the joint of two segments
    Steps(100);
    // The box spans x from -1 to 1 and touches both segments, yet they belong to one collider and
    // give one enter.
    EXPECT_EQ(LogOf(box).events, std::vector<std::string>{"CollisionEnter:Edge"});
    EXPECT_NEAR(box->transform()->position().y, 0.25f, 0.02f);
}

TEST_F(ContactsTest, StaticColliderMovedByGameCodeMovesInTheWorld) {
    // The ground is kept small so that a shift of 30 takes it clear of the box at x = 0.
    auto* ground = Ground(10);
    auto* box = Box("Box", {0, 1});
    Steps(60);
    ground->transform()->SetPosition({30, -0.5f});
    Steps(30);
    EXPECT_EQ(LogOf(box).Count("CollisionExit:Ground"), 1);
    EXPECT_LT(box->transform()->position().y, -1.f) << "nothing holds the box any more";
}

TEST_F(ContactsTest, ColliderOnAChildMovesWithTheBodyAndTellsBothObjects) {
    auto* ground = Ground();
    auto* body = Body("Knight", {0, 3});
    auto* feet = engine::GameObject::Create("Feet");
    // Passing false keeps the local pose, and the next line then hangs the child 1 below the body.
    feet->transform()->SetParent(body->transform(), false);
    feet->transform()->SetLocalPosition({0, -1});
    feet->AddComponent<engine::BoxCollider2D>();
    feet->AddComponent<ContactLog>();
    Steps(100);
    // The feet's centre rests at 0.5 and the body sits 1 above it, hence 1.5.
    EXPECT_NEAR(body->transform()->position().y, 1.5f, 0.02f) << "the child's shape holds the body up";
    // A contact of a child's collider is told to the child and to the object holding the body. The
    // ground hears the name of the collider's object, Feet, and reaches the body through
    // rigidbody.
    EXPECT_EQ(LogOf(feet).events, std::vector<std::string>{"CollisionEnter:Ground"});
    EXPECT_EQ(LogOf(body).events, std::vector<std::string>{"CollisionEnter:Ground"});
    EXPECT_EQ(LogOf(ground).events, std::vector<std::string>{"CollisionEnter:Feet"});
    EXPECT_EQ(LogOf(ground).collisions[0].rigidbody, &RbOf(body));
}

TEST_F(ContactsTest, ClonesSimulateOnTheirOwn) {
    auto* ground = Ground();
    auto* box = Box("Ore", {0, 2});
    RbOf(box).mass = 3;
    auto* copy = engine::Instantiate(box);
    // Moved away before the first step, so the copy never overlaps the original.
    copy->transform()->SetPosition({5, 4});
    Steps(100);
    // The order is fixed by the drop heights: the original falls from 2 and the clone from 4.
    EXPECT_EQ(LogOf(ground).events,
              (std::vector<std::string>{"CollisionEnter:Ore", "CollisionEnter:Ore(Clone)"}));
    EXPECT_EQ(RbOf(copy).mass, 3);
    EXPECT_NEAR(copy->transform()->position().x, 5, 1e-4f);
    EXPECT_NEAR(copy->transform()->position().y, 0.5f, 0.02f);
}

TEST_F(ContactsTest, QueriesFindCollidersAsSimulated) {
    auto* ground = Ground();
    auto* zone = Zone("Zone", {5, 5}, {2, 2});
    Steps(1);
    auto* groundCollider = ground->GetComponent<engine::Collider2D>();
    EXPECT_EQ(engine::Physics2D::OverlapPoint({3, -0.2f}), groundCollider);
    // A point query does report a trigger, unlike the ray below, which goes through this same zone
    // by default.
    EXPECT_EQ(engine::Physics2D::OverlapPoint({5, 5}), zone->GetComponent<engine::Collider2D>());
    EXPECT_EQ(engine::Physics2D::OverlapPoint({3, 2}), nullptr);
    EXPECT_TRUE(groundCollider->OverlapPoint({0, -0.5f}));

    // The ray starts at y = 10 and crosses the zone, which fills y from 4 to 6, before reaching
    // the ground at y = 0 after a distance of 10.
    auto hit = engine::Physics2D::Raycast({5, 10}, {0, -1});
    ASSERT_TRUE(hit.has_value()) << "triggers are passed through by default";
    EXPECT_EQ(hit->collider, groundCollider);
    EXPECT_NEAR(hit->point.y, 0, 1e-4f);
    EXPECT_NEAR(hit->distance, 10, 1e-3f);
    EXPECT_NEAR(hit->normal.y, 1, 1e-4f);
    EXPECT_FALSE(engine::Physics2D::Raycast({5, 10}, {0, 1}, 100).has_value());
    // With a length of 5 the ray ends at y = 5, inside the zone and short of the ground.
    EXPECT_FALSE(engine::Physics2D::Raycast({5, 10}, {0, -1}, 5).has_value());
}

// Both sides must accept the other's category; otherwise the box falls through without a word.
TEST_F(ContactsTest, ContactCategoriesAndMasksDecideWhetherTwoCollidersMeet) {
    struct Case {
        const char* name;
        uint16_t groundCategory, groundMask, boxCategory, boxMask;
        bool meet;
    };
    // Two colliders meet when each category shares a bit with the other's mask. In the second row
    // 1 & 0xFFFE is 0, in the third 2 & 0xFFFD is 0, and in the last both 4 & 4 and 2 & 2 are set.
    const Case cases[] = {
        {"defaults", 1, 0xFFFF, 1, 0xFFFF, true},
        {"the box ignores the ground", 1, 0xFFFF, 2, 0xFFFE, false},
        {"the ground ignores the box", 1, 0xFFFD, 2, 0xFFFF, false},
        {"both accept each other's own bit", 4, 2, 2, 4, true},
    };
    for (const Case& c : cases) {
        auto* ground = Ground(400, "Ground");
        auto* box = Box("Box", {0, 1});
        auto* gc = ground->GetComponent<engine::Collider2D>();
        auto* bc = box->GetComponent<engine::Collider2D>();
        gc->contactCategory = c.groundCategory;
        gc->contactMask = c.groundMask;
        bc->contactCategory = c.boxCategory;
        bc->contactMask = c.boxMask;
        Steps(50);
        EXPECT_EQ(LogOf(box).Count("CollisionEnter:Ground"), c.meet ? 1 : 0) << c.name;
        EXPECT_EQ(LogOf(ground).Count("CollisionEnter:Box"), c.meet ? 1 : 0) << c.name;
        if (c.meet)
            EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.02f) << c.name;
        else
            EXPECT_LT(box->transform()->position().y, -1.f) << c.name << ": fell through";
        // Each case reuses the same names and places, so both objects must be gone before the next
        // begins.
        engine::Destroy(ground);
        engine::Destroy(box);
        Steps(1);
    }
}

// A change at run time takes effect at the next step: the contact ends on both sides.
TEST_F(ContactsTest, ChangingAMaskAtRunTimeEndsTheContact) {
    auto* ground = Ground();
    auto* box = Box("Box", {0, 1});
    Steps(50);
    ASSERT_EQ(LogOf(box).Count("CollisionEnter:Ground"), 1);
    // Clears the lowest bit, which is the ground's default category. Only the box's side changes,
    // and that is enough to end the contact.
    box->GetComponent<engine::Collider2D>()->contactMask = 0xFFFE;
    Steps(50);
    EXPECT_EQ(LogOf(box).Count("CollisionExit:Ground"), 1);
    EXPECT_EQ(LogOf(ground).Count("CollisionExit:Box"), 1);
    EXPECT_LT(box->transform()->position().y, -1.f);
}

TEST_F(ContactsTest, ListenersAreHeardAsTheObjectHoldsThemAtEachContact) {
    Ground();
    auto* box = Box("Box", {0, 1});
    Steps(60); // one contact heard, the listener list of the box known
    ASSERT_EQ(LogOf(box).Count("CollisionEnter:Ground"), 1);

    auto* added = box->AddComponent<ContactLog>(); // added between contacts: hears the next
    // LogOf(box) still means the first log although another was added, and the checks below rely
    // on that.
    LogOf(box).SetEnabled(false);                  // disabled: hears nothing more
    ContactLog* addedInCallback = nullptr;
    // The captured locals outlive the steps that run this callback. The null check limits it to
    // one extra listener.
    added->react = [&](const std::string& kind, engine::Collider2D*) {
        // added by a callback: hears the very contact being delivered
        if (kind == "CollisionExit" && !addedInCallback) addedInCallback = box->AddComponent<ContactLog>();
    };
    box->transform()->SetPosition({0, 3});
    Steps(1);
    EXPECT_EQ(added->events, std::vector<std::string>{"CollisionExit:Ground"});
    EXPECT_EQ(LogOf(box).Count("CollisionExit:Ground"), 0);
    ASSERT_NE(addedInCallback, nullptr);
    EXPECT_EQ(addedInCallback->events, std::vector<std::string>{"CollisionExit:Ground"});
    Steps(100);
    EXPECT_EQ(added->Count("CollisionEnter:Ground"), 1);
    EXPECT_EQ(addedInCallback->Count("CollisionEnter:Ground"), 1);
    // Unchanged from before the log was disabled: the second landing was not recorded.
    EXPECT_EQ(LogOf(box).Count("CollisionEnter:Ground"), 1);
}

} // namespace
} // namespace physicstest
