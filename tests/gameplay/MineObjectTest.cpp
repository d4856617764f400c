// A piece of ore in the real physics world: the throw's force, landing on "Tilemap", lying
// still as a trigger, the fade and its destruction 6 s after the first touch, and collection
// by "Player" while flying, lying or fading.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>

#include "GameplayFixture.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/IContactListener.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "gameplay/HudText.h"
#include "gameplay/MineObject.h"

using engine::RigidbodyType2D;
using gameplaytest::GameplayTest;

namespace {

/// Notes the game time of the first solid contact its object hears.
class FirstTouch : public engine::Behaviour, public engine::IContactListener {
public:
    std::optional<double> time;
    void OnCollisionEnter2D(engine::Collision2D&) override {
        if (!time) time = engine::Engine::Current().time().time;
    }
    static void Reflect(engine::TypeBuilder<FirstTouch>& t) { Behaviour::Reflect(t); }
};

/// Counts every contact, solid or trigger, its object hears.
class AnyContact : public engine::Behaviour, public engine::IContactListener {
public:
    int count = 0;
    void OnCollisionEnter2D(engine::Collision2D&) override { ++count; }
    void OnTriggerEnter2D(engine::Collider2D*) override { ++count; }
    static void Reflect(engine::TypeBuilder<AnyContact>& t) { Behaviour::Reflect(t); }
};

class MineObjectTest : public GameplayTest {
protected:
    MineObjectTest() {
        engine::TypeOf<FirstTouch>();
        engine::TypeOf<AnyContact>();
        InstallPhysics();
        hudRoot = engine::GameObject::Create("HudRoot");
        engine::GameObject* hud = engine::GameObject::Create("Hud");
        auto* text = hud->AddComponent<HudText>();
        text->tmp = hud->AddComponent<engine::TextMesh>();
        hud->SetActive(false);
        gm = StartManager([&](GameManager& m) {
            MineData ore;
            ore.id = 1;
            ore.mineValue = 5;
            m.mineDataList = {ore};
            m.hudRootTsf = hudRoot->transform();
            m.hudPrefab = text;
        });
    }

    /// A static ground whose top face is at y = 0.
    engine::GameObject* Ground(const std::string& name = "Tilemap") {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetPosition({0, -0.5f, 0});
        go->AddComponent<engine::BoxCollider2D>()->size = {100, 1};
        go->AddComponent<FirstTouch>();
        return go;
    }

    /// A floating knight (no gravity) of 1 × 2 units.
    engine::GameObject* Knight(engine::Vector3 pos, const std::string& name = "Player") {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetPosition(pos);
        auto* rb = go->AddComponent<engine::Rigidbody2D>();
        rb->gravityScale = 0;
        rb->mass = 50;
        go->AddComponent<engine::BoxCollider2D>()->size = {1, 2};
        return go;
    }

    /// A piece of ore kind 1 (worth 5) with a round collider of radius 0.25.
    MineObject* Piece(engine::Vector3 pos) {
        engine::GameObject* go = engine::GameObject::Create("Ore1");
        go->transform()->SetPosition(pos);
        auto* ore = go->AddComponent<MineObject>();
        ore->id = 1;
        ore->mineIcon = go->AddComponent<engine::SpriteRenderer>();
        auto* col = go->AddComponent<engine::CircleCollider2D>();
        col->radius = 0.25f;
        ore->collider2d = col;
        ore->Rig = go->AddComponent<engine::Rigidbody2D>();
        ore->Rig->freezeRotation = true;
        return ore;
    }

    double Now() { return engine.time().time; }
    /// Runs frames until game time reaches `t`.
    void RunUntil(double t) {
        while (Now() < t - 1e-6)
            engine.StepFrames(1);
    }
    /// Runs frames until the ground has been touched; its time.
    double RunUntilTouched(engine::GameObject* ground) {
        auto* touch = ground->GetComponent<FirstTouch>();
        for (int i = 0; i < 90 && !touch->time; ++i)
            engine.StepFrames(1);
        EXPECT_TRUE(touch->time.has_value());
        return touch->time.value_or(0);
    }

    engine::GameObject* hudRoot = nullptr;
    GameManager* gm = nullptr;
};

} // namespace

TEST_F(MineObjectTest, AThrowAppliesItsForceOnceAsAPlainForce) {
    struct Case {
        int minX, maxX;
        float rateY;
        int baseY;
        float mass;
        engine::Vector2 force;
    };
    const Case cases[] = {
        {3, 3, 2, 5, 1, {-3, 11}},
        {3, 4, 2, 5, 2, {-3, 11}},
        {0, 0, 0, 0, 1, {0, 0}},
        {4, 4, 0.5f, -1, 1, {-4, 1}},
    };
    const float dt = 0.02f; // one fixed step per frame
    for (const Case& c : cases) {
        MineObject* ore = Piece({0, 10, 0});
        ore->minX = c.minX;
        ore->maxX = c.maxX;
        ore->rateY = c.rateY;
        ore->baseY = c.baseY;
        ore->Rig->mass = c.mass;
        ore->Rig->gravityScale = 0;
        ore->ThrowObject(7);
        engine.StepFrames(1, dt);
        engine::Vector2 v = ore->Rig->velocity();
        EXPECT_NEAR(v.x, c.force.x * dt / c.mass, 1e-5) << c.minX;
        EXPECT_NEAR(v.y, c.force.y * dt / c.mass, 1e-5) << c.minX;
        engine.StepFrames(3, dt);
        EXPECT_NEAR(ore->Rig->velocity().x, v.x, 1e-5) << "applied once";
        EXPECT_NEAR(ore->Rig->velocity().y, v.y, 1e-5) << "applied once";
        EXPECT_EQ(ore->mineIcon->sortingOrder, 7);
        engine::Destroy(ore->gameObject());
        engine.StepFrames(1, dt);
    }
}

TEST_F(MineObjectTest, ThrowStrengthIsDrawnFromMinXUpToButNotIncludingMaxX) {
    const float dt = 0.02f;
    std::set<int> seen;
    for (int i = 0; i < 40; ++i) {
        MineObject* ore = Piece({float(i) * 2, 10, 0});
        ore->minX = 2;
        ore->maxX = 5;
        ore->rateY = 1;
        ore->baseY = 10;
        ore->Rig->gravityScale = 0;
        ore->ThrowObject(1);
        engine.StepFrames(1, dt);
        engine::Vector2 f = ore->Rig->velocity() / dt;
        int a = int(std::lround(-f.x));
        seen.insert(a);
        EXPECT_NEAR(f.y, float(a) + 10, 1e-3);
        engine::Destroy(ore->gameObject());
    }
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
}

TEST_F(MineObjectTest, ALandedPieceLiesStillAsATriggerAndIsGoneSixSecondsAfterTheFirstTouch) {
    engine::GameObject* ground = Ground();
    MineObject* ore = Piece({0, 1, 0});
    engine::Ref<engine::GameObject> piece(ore->gameObject());
    double touched = RunUntilTouched(ground);

    RunUntil(touched + 0.4);
    EXPECT_EQ(ore->Rig->bodyType, RigidbodyType2D::Dynamic);
    EXPECT_FALSE(ore->collider2d->isTrigger);

    RunUntil(touched + 0.6);
    EXPECT_EQ(ore->Rig->bodyType, RigidbodyType2D::Kinematic);
    EXPECT_TRUE(ore->collider2d->isTrigger);
    engine::Vector3 lying = ore->transform()->position();
    RunUntil(touched + 2);
    EXPECT_EQ(ore->Rig->velocity(), (engine::Vector2{0, 0}));
    EXPECT_EQ(ore->transform()->position(), lying);

    RunUntil(touched + 5.4);
    EXPECT_FLOAT_EQ(ore->mineIcon->color.a, 1);
    RunUntil(touched + 5.8);
    ASSERT_TRUE(piece.Exists());
    EXPECT_LT(ore->mineIcon->color.a, 1);
    EXPECT_GT(ore->mineIcon->color.a, 0);
    EXPECT_TRUE(ore->FadeTween().IsPlaying());

    while (piece.Exists() && Now() < touched + 7)
        engine.StepFrames(1);
    EXPECT_FALSE(piece.Exists());
    // Each delayed step may run up to a frame late.
    EXPECT_GE(Now(), touched + 6 - 1e-3);
    EXPECT_LE(Now(), touched + 6 + 0.12);
    EXPECT_EQ(gm->Coin(), 0);
}

TEST_F(MineObjectTest, APieceTouchingTheKnightInFlightIsCollectedAtOnce) {
    Knight({0, 0, 0});
    MineObject* ore = Piece({0, 1.6f, 0});
    engine::Ref<engine::GameObject> piece(ore->gameObject());
    for (int i = 0; i < 30 && piece.Exists(); ++i)
        engine.StepFrames(1);
    ASSERT_FALSE(piece.Exists());
    EXPECT_EQ(gm->Coin(), 5);
    EXPECT_EQ(store().GetInt("coin", 0), 5);
    EXPECT_EQ(PlayingEffects(), (std::vector<std::string>{"GetCoin"}));

    ASSERT_EQ(hudRoot->transform()->childCount(), 1);
    engine::Transform* hud = hudRoot->transform()->GetChild(0);
    EXPECT_EQ(hud->gameObject()->GetComponent<HudText>()->tmp->text, "+5");
    // Placed 2 units above the piece where it was caught (the text then starts rising).
    EXPECT_NEAR(hud->localPosition().x, 0, 0.05f);
    EXPECT_GT(hud->localPosition().y, 3.0f);
}

TEST_F(MineObjectTest, APieceLyingOnTheGroundIsCollectedWhenTheKnightWalksIntoIt) {
    engine::GameObject* ground = Ground();
    engine::GameObject* knight = Knight({-5, 1.2f, 0});
    MineObject* ore = Piece({0, 1, 0});
    engine::Ref<engine::GameObject> piece(ore->gameObject());
    double touched = RunUntilTouched(ground);
    RunUntil(touched + 1);
    ASSERT_TRUE(ore->collider2d->isTrigger);

    knight->GetComponent<engine::Rigidbody2D>()->SetVelocity({10, 0});
    for (int i = 0; i < 30 && piece.Exists(); ++i)
        engine.StepFrames(1);
    EXPECT_FALSE(piece.Exists());
    EXPECT_EQ(gm->Coin(), 5);
    EXPECT_LT(Now(), touched + 1.8);
}

TEST_F(MineObjectTest, APieceCollectedWhileFadingIsWorthItsFullValueAndItsFadeIsHeld) {
    engine::GameObject* ground = Ground();
    MineObject* ore = Piece({0, 1, 0});
    engine::Ref<engine::GameObject> piece(ore->gameObject());
    double touched = RunUntilTouched(ground);
    RunUntil(touched + 5.7);
    ASSERT_TRUE(ore->FadeTween().IsPlaying());

    ore->AddScore();
    EXPECT_FALSE(ore->FadeTween().IsPlaying());
    EXPECT_FALSE(ore->IsInvoking());
    EXPECT_EQ(gm->Coin(), 5);
    engine.StepFrames(1);
    EXPECT_FALSE(piece.Exists());
    EXPECT_EQ(gm->Coin(), 5);
}

TEST_F(MineObjectTest, ContactsWithOtherNamesAreIgnored) {
    // Names are compared exactly: neither of these lands or collects the piece.
    for (const char* groundName : {"tilemap", "Ground"}) {
        engine::GameObject* ground = Ground(groundName);
        MineObject* ore = Piece({0, 1, 0});
        double touched = RunUntilTouched(ground);
        RunUntil(touched + 1);
        EXPECT_EQ(ore->Rig->bodyType, RigidbodyType2D::Dynamic) << groundName;
        EXPECT_FALSE(ore->collider2d->isTrigger) << groundName;
        EXPECT_FALSE(ore->IsInvoking()) << groundName;
        engine::Destroy(ground);
        engine::Destroy(ore->gameObject());
        engine.StepFrames(1);
    }
    Knight({0, 0, 0}, "player");
    MineObject* ore = Piece({0, 1.6f, 0});
    engine::Ref<engine::GameObject> piece(ore->gameObject());
    engine.StepFrames(30);
    EXPECT_TRUE(piece.Exists());
    EXPECT_EQ(gm->Coin(), 0);
}

TEST_F(MineObjectTest, AtStartThePieceLooksUpItsOreRowAndTakesItsOwnRenderer) {
    MineObject* ore = Piece({0, 10, 0});
    engine::GameObject* other = engine::GameObject::Create("Elsewhere");
    ore->mineIcon = other->AddComponent<engine::SpriteRenderer>();
    engine.StepFrames(1);
    EXPECT_EQ(ore->MineRow().id, 1);
    EXPECT_EQ(ore->MineRow().mineValue, 5);
    EXPECT_EQ(ore->mineIcon.Get(), ore->GetComponent<engine::SpriteRenderer>());
}

// A piece lying on another piece (here one held on a stone that is not "Tilemap", so it never
// lands) is held still once settled, without landing: no trigger, no fade scheduled. When the
// piece below turns into a trigger (as a landed one does) it falls and then lands as usual.
TEST_F(MineObjectTest, APieceSettledOnAnotherIsHeldStillAndFallsWhenItsSupportIsPassedThrough) {
    engine::GameObject* stone = Ground("Stone");
    engine::GameObject* ground = engine::GameObject::Create("Tilemap");
    ground->transform()->SetPosition({0, -3.5f, 0});
    ground->AddComponent<engine::BoxCollider2D>()->size = {100, 1};
    ground->AddComponent<FirstTouch>();
    MineObject* lower = Piece({0, 0.25f, 0});
    MineObject* upper = Piece({0, 0.8f, 0});
    RunUntil(2);
    ASSERT_TRUE(upper->IsResting());
    EXPECT_EQ(upper->Rig->bodyType, RigidbodyType2D::Kinematic);
    EXPECT_FALSE(upper->collider2d->isTrigger);
    EXPECT_FALSE(upper->IsInvoking()) << "resting is not landing";
    EXPECT_FALSE(lower->IsResting()) << "it lies on a stone, not on a piece";
    EXPECT_NEAR(upper->transform()->position().y, 0.75f, 0.05f);

    // The stone goes and the lower piece becomes a trigger: both fall to the ground below.
    engine::Destroy(stone);
    lower->collider2d->isTrigger = true;
    double touched = RunUntilTouched(ground);
    EXPECT_FALSE(upper->IsResting());
    RunUntil(touched + 0.6);
    EXPECT_EQ(upper->Rig->bodyType, RigidbodyType2D::Kinematic);
    EXPECT_TRUE(upper->collider2d->isTrigger) << "landed on the ground as usual";
    EXPECT_NEAR(upper->transform()->position().y, -2.75f, 0.05f);
}

// A landed piece meets no other piece (so a carpet of them costs the world nothing): one falling
// onto it passes through without a contact on either side and lands on the ground beneath,
// while the knight still finds it.
TEST_F(MineObjectTest, APieceFallingOntoALandedOnePassesThroughAndTheKnightStillFindsBoth) {
    engine::GameObject* ground = Ground();
    MineObject* lower = Piece({0, 0.25f, 0});
    RunUntil(RunUntilTouched(ground) + 0.6);
    ASSERT_TRUE(lower->collider2d->isTrigger);
    auto* lowerHeard = lower->gameObject()->AddComponent<AnyContact>();

    MineObject* upper = Piece({0, 1.5f, 0});
    auto* upperHeard = upper->gameObject()->AddComponent<AnyContact>();
    RunUntil(Now() + 1.2);
    EXPECT_EQ(lowerHeard->count, 0);
    EXPECT_EQ(upperHeard->count, 1) << "only the ground";
    EXPECT_TRUE(upper->collider2d->isTrigger) << "landed on the ground";
    EXPECT_NEAR(upper->transform()->position().y, 0.25f, 0.05f);

    engine::GameObject* knight = Knight({-3, 1.2f, 0});
    knight->GetComponent<engine::Rigidbody2D>()->SetVelocity({10, 0});
    for (int i = 0; i < 30 && gm->Coin() < 10; ++i)
        engine.StepFrames(1);
    EXPECT_EQ(gm->Coin(), 10);
}
