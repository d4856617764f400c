// The zone relays in the real physics world: entering and leaving fire the wired event for
// the accepted names only, at most TriggerMaxCount times; solid contacts also write the
// "collision2d" line, trigger contacts do not.
#include <gtest/gtest.h>

#include "GameplayFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "gameplay/TriggerCollision.h"
#include "gameplay/TriggerCollisionExit.h"

using gameplaytest::GameplayTest;

namespace {

// Physics is installed before a test creates anything, so its bodies and colliders join that
// world. Each call of Zone points `enter` and `exit` at the newest relays, but the counters belong
// to the fixture and keep adding up across zones unless a test zeroes them.
class TriggerCollisionTest : public GameplayTest {
protected:
    TriggerCollisionTest() { InstallPhysics(); }

    /// A 2 × 2 zone at (10, 0) with both relays, counting their firings.
    engine::GameObject* Zone(bool trigger, const std::string& name = "Zone") {
        // The zone has a collider but no rigid body; the walker brings the body that makes
        // contacts happen.
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetPosition({10, 0, 0});
        auto* box = go->AddComponent<engine::BoxCollider2D>();
        box->size = {2, 2};
        box->isTrigger = trigger;
        enter = go->AddComponent<TriggerCollision>();
        exit = go->AddComponent<TriggerCollisionExit>();
        enter->m_voidEvent.AddListener([this] { ++entered; });
        exit->m_voidEvent.AddListener([this] { ++left; });
        return go;
    }

    /// A floating body of 1 × 1 far from the zone.
    engine::GameObject* Walker(const std::string& name) {
        // Without gravity or rotation the body moves only when a test sets its position or
        // velocity. It covers -0.5 to 0.5 and the zone 9 to 11, so they start well apart.
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetPosition({0, 0, 0});
        auto* rb = go->AddComponent<engine::Rigidbody2D>();
        rb->gravityScale = 0;
        rb->freezeRotation = true;
        go->AddComponent<engine::BoxCollider2D>()->size = {1, 1};
        return go;
    }

    // One entry and one exit. The frames after each move let physics see the overlap, and then its
    // end; moving back at once would leave no visit to report.
    void Visit(engine::GameObject* walker) {
        walker->transform()->SetPosition({10, 0, 0});
        engine.StepFrames(2);
        walker->transform()->SetPosition({0, 0, 0});
        engine.StepFrames(2);
    }

    TriggerCollision* enter = nullptr;
    TriggerCollisionExit* exit = nullptr;
    int entered = 0;
    int left = 0;
};

} // namespace

TEST_F(TriggerCollisionTest, ARelayFiresOnEveryVisitUpToItsMaximum) {
    struct Case {
        int maxCount;
        int visits;
        int fired;
    };
    // The firings are the smaller of maximum and visits: with maximum 2 and three visits the third
    // is ignored. Zero silences the relay, and INT_MAX works as no limit.
    const Case cases[] = {{1, 3, 1}, {2, 3, 2}, {0, 2, 0}, {INT_MAX, 3, 3}};
    for (const Case& c : cases) {
        engine::GameObject* zone = Zone(true);
        enter->TriggerMaxCount = c.maxCount;
        exit->TriggerMaxCount = c.maxCount;
        // Counts from the previous case would otherwise carry over.
        entered = left = 0;
        engine::GameObject* knight = Walker("Player");
        for (int i = 0; i < c.visits; ++i)
            Visit(knight);
        EXPECT_EQ(entered, c.fired) << "max " << c.maxCount;
        EXPECT_EQ(left, c.fired) << "max " << c.maxCount;
        // The relay counts firings, not visits: with maximum 1 and three visits it ends at 1.
        EXPECT_EQ(enter->curTriggerCount, c.fired);
        EXPECT_EQ(exit->curTriggerCount, c.fired);
        engine::Destroy(zone);
        engine::Destroy(knight);
        // This frame lets the destroys take effect before the next case puts a new zone in the
        // same place.
        engine.StepFrames(1);
    }
}

TEST_F(TriggerCollisionTest, OnlyTheTwoTargetNamesAreAccepted) {
    Zone(true);
    enter->targetName2 = "Helper";
    // Names must match exactly: a lower-case first letter or a trailing space is enough to be
    // refused.
    for (const char* name : {"Enemy", "player", "Player ", "Helper", "Player"}) {
        int before = entered;
        engine::GameObject* walker = Walker(name);
        Visit(walker);
        engine::Destroy(walker);
        bool accepted = std::string(name) == "Helper" || std::string(name) == "Player";
        EXPECT_EQ(entered - before, accepted ? 1 : 0) << name;
    }
    EXPECT_EQ(left, 1); // the exit relay keeps both names "Player"
}

TEST_F(TriggerCollisionTest, SolidContactsWriteTheCollisionLineAndTriggerContactsDoNot) {
    Zone(false, "Wall");
    engine::GameObject* knight = Walker("Player");
    engine::LogCapture log;
    // The walker's right edge is at 8.6 + 0.5 = 9.1, just past the wall's edge at 9, so the
    // contact begins at once and the velocity presses it on.
    knight->transform()->SetPosition({8.6f, 0, 0});
    knight->GetComponent<engine::Rigidbody2D>()->SetVelocity({5, 0});
    engine.StepFrames(3);
    EXPECT_EQ(entered, 1);
    // Stopped first, or it would drift back towards the wall after the move.
    knight->GetComponent<engine::Rigidbody2D>()->SetVelocity({0, 0});
    knight->transform()->SetPosition({0, 0, 0});
    engine.StepFrames(2);
    EXPECT_EQ(left, 1);
    size_t lines = 0;
    // The line joins its parts with no space after the walker's name, so the whole text is
    // compared. Both relays write the same text and can only be counted, not told apart.
    for (const engine::LogLine& line : log.Lines())
        if (line.text == "collision2d Playerthis name Wall") {
            ++lines;
            EXPECT_EQ(line.level, engine::LogLevel::Error);
        }
    EXPECT_EQ(lines, 2u); // one from each relay

    // Now `enter` and `exit` belong to this second zone. It is moved to the other side before any
    // frame runs, away from the wall, and `entered` continues from 1, so 2 below means one more
    // firing.
    engine::GameObject* zone2 = Zone(true, "Zone");
    zone2->transform()->SetPosition({-10, 0, 0});
    log.Clear();
    knight->transform()->SetPosition({-10, 0, 0});
    engine.StepFrames(2);
    EXPECT_EQ(entered, 2);
    EXPECT_FALSE(log.Contains("collision2d"));
}

TEST_F(TriggerCollisionTest, TheEventCallsWhatTheSceneBound) {
    GameManager* gm = StartManager();
    Zone(true);
    // The handler is bound by method name and joins the counting listener already on the event.
    // Entering must set Mine while the walker is still inside, and leaving must set None.
    enter->m_voidEvent.AddPersistentListener(gm, "SetPlayerActionMine");
    exit->m_voidEvent.AddPersistentListener(gm, "SetPlayerActionNone");
    engine::GameObject* knight = Walker("Player");
    knight->transform()->SetPosition({10, 0, 0});
    engine.StepFrames(2);
    EXPECT_EQ(gm->curPlayerActionType, PlayerActionType::Mine);
    knight->transform()->SetPosition({0, 0, 0});
    engine.StepFrames(2);
    EXPECT_EQ(gm->curPlayerActionType, PlayerActionType::None);
}
