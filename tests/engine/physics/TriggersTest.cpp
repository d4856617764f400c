/*
 * Checks how trigger colliders report overlaps and how that changes when a collider is switched,
 * disabled or deactivated while something touches it. The scenes are built with the fixture's
 * helpers, advanced in steps of 0.02 s, and judged mainly by the exact event strings in the logs
 * of both partners. Positions back this up where a trigger must not hold or move a body. Some
 * expectations follow a change directly with no step in between, because there the notification
 * itself has to be immediate.
 */
#include "PhysicsFixture.h"

namespace physicstest {
namespace {

using engine::Vector2;

class TriggersTest : public PhysicsTest {};

TEST_F(TriggersTest, FallingThroughAZoneEntersAndLeavesWithTheOtherCollider) {
    Ground();
    auto* zone = Zone("Zone", {0, 3}, {4, 2});
    auto* box = Box("Box", {0, 6});
    // 150 steps are 3 s of simulated time, enough to cross the zone (y = 2 to 4) and settle on the
    // ground with the centre at 0.5.
    Steps(150);
    EXPECT_EQ(LogOf(box).events,
              (std::vector<std::string>{"TriggerEnter:Zone", "TriggerExit:Zone", "CollisionEnter:Ground"}));
    EXPECT_EQ(LogOf(box).others[0], zone->GetComponent<engine::Collider2D>());
    EXPECT_EQ(LogOf(zone).events, (std::vector<std::string>{"TriggerEnter:Box", "TriggerExit:Box"}));
    EXPECT_EQ(LogOf(zone).others[0], box->GetComponent<engine::Collider2D>());
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.02f) << "a trigger does not hold the box";
}

TEST_F(TriggersTest, SwitchingIsTriggerAtRunTimeChangesTheKindOfContact) {
    Ground();
    auto* platform = engine::GameObject::Create("Platform");
    platform->transform()->SetPosition({0, 2});
    auto* platformBox = platform->AddComponent<engine::BoxCollider2D>();
    platformBox->size = {4, 0.2f};
    platform->AddComponent<ContactLog>();
    auto* box = Box("Box", {0, 3});
    Steps(60);
    ASSERT_EQ(LogOf(box).events, std::vector<std::string>{"CollisionEnter:Platform"});
    // The platform's top is at 2 + 0.1 = 2.1, so a resting box of height 1 has its centre near
    // 2.6. Anything above 2.5 shows that it is still being held.
    ASSERT_GT(box->transform()->position().y, 2.5f);

    platformBox->isTrigger = true;
    // One step must deliver both events: the solid contact ends first, then the same pair starts
    // again as a trigger.
    Steps(1);
    EXPECT_EQ(LogOf(box).events,
              (std::vector<std::string>{"CollisionEnter:Platform", "CollisionExit:Platform",
                                        "TriggerEnter:Platform"}));
    EXPECT_EQ(LogOf(platform).events,
              (std::vector<std::string>{"CollisionEnter:Box", "CollisionExit:Box", "TriggerEnter:Box"}));
    Steps(100);
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.02f) << "fell through the platform";
    EXPECT_EQ(LogOf(box).Count("TriggerExit:Platform"), 1);

    // And back: a solid platform again, the box is below it and touches nothing of it.
    platformBox->isTrigger = false;
    // The count stays at 1, which is the first landing; a second entry would mean that the
    // platform found the box again from above.
    Steps(5);
    EXPECT_EQ(LogOf(box).Count("CollisionEnter:Platform"), 1);
}

TEST_F(TriggersTest, KinematicTriggerIsPickedUpByAWalkingBody) {
    Ground();
    auto* piece = Box("Ore", {3, 0.25f}, {0.5f, 0.5f}, engine::RigidbodyType2D::Kinematic);
    piece->GetComponent<engine::BoxCollider2D>()->isTrigger = true;
    auto* player = Box("Player", {0, 0.5f});
    // Keeps the box upright while its velocity is overwritten on each step.
    RbOf(player).freezeRotation = true;
    Steps(10);
    // The gap is 2.75 - 0.5 = 2.25 and a step covers 4 * 0.02 = 0.08, so contact is due after
    // about 29 steps. The limit of 60 ends the loop if it never comes.
    for (int i = 0; i < 60 && LogOf(piece).events.empty(); ++i) {
        // Only the horizontal speed is forced; the vertical part is passed back so that gravity
        // and the ground keep acting.
        RbOf(player).SetVelocity({4, RbOf(player).velocity().y});
        Steps(1);
    }
    EXPECT_EQ(LogOf(piece).events, std::vector<std::string>{"TriggerEnter:Player"});
    EXPECT_EQ(LogOf(player).Count("TriggerEnter:Ore"), 1);
    EXPECT_NEAR(piece->transform()->position().y, 0.25f, 1e-5f) << "a kinematic trigger stays put";
}

TEST_F(TriggersTest, DeactivatingOneSideTellsTheOtherAtOnce) {
    struct Case {
        const char* name;
        bool deactivateZone; // otherwise the box goes
    };
    for (const Case c : {Case{"box goes", false}, Case{"zone goes", true}}) {
        SCOPED_TRACE(c.name);
        auto* zone = Zone("Zone", {0, 0}, {4, 4});
        auto* box = Box("Box", {0, 0});
        // Without gravity the box stays inside the zone, so an exit can only come from the
        // deactivation.
        RbOf(box).gravityScale = 0;
        Steps(2);
        ASSERT_EQ(LogOf(zone).events, std::vector<std::string>{"TriggerEnter:Box"});
        (c.deactivateZone ? zone : box)->SetActive(false);
        auto* gone = c.deactivateZone ? zone : box;
        auto* stays = c.deactivateZone ? box : zone;
        // No step is run between SetActive and this check, since the exit must be sent from within
        // the call.
        EXPECT_EQ(LogOf(stays).events.back(), "TriggerExit:" + gone->name()) << "told before any step";
        EXPECT_EQ(LogOf(gone).Count("TriggerExit:" + stays->name()), 0) << "the side going away is not told";
        gone->SetActive(true);
        // The two still overlap after reactivation, so a single step has to report a fresh enter.
        Steps(1);
        EXPECT_EQ(LogOf(stays).events.back(), "TriggerEnter:" + gone->name());
        // The next case reuses the same names and positions, so the old pair is removed and a step
        // is run before it starts.
        engine::Destroy(zone);
        engine::Destroy(box);
        Steps(1);
    }
}

TEST_F(TriggersTest, DisablingTheColliderAloneEndsItsContacts) {
    auto* zone = Zone("Zone", {0, 0}, {4, 4});
    auto* box = Box("Box", {0, 0});
    RbOf(box).gravityScale = 0;
    Steps(2);
    // As with deactivation, both exits are expected before another step. The difference is that
    // the box's own log gets one too.
    box->GetComponent<engine::BoxCollider2D>()->SetEnabled(false);
    EXPECT_EQ(LogOf(zone).events, (std::vector<std::string>{"TriggerEnter:Box", "TriggerExit:Box"}));
    EXPECT_EQ(LogOf(box).events, (std::vector<std::string>{"TriggerEnter:Zone", "TriggerExit:Zone"}))
        << "its object is still active, so its own listeners hear it too";
}

} // namespace
} // namespace physicstest
