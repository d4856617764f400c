/*
 * Pins down when component hooks run, from creation to the end of the engine. The Recorder writes
 * its hooks to a shared journal as "object.Hook"; TakeJournal returns the entries and empties it,
 * so a comparison covers just what happened since the last take. Time moves only through
 * engine.Step and StepFrames, which makes the expected order exact.
 */
#include "tests/engine/core/CoreFixture.h"

using namespace engine;
using coretest::Recorder;
using Strings = std::vector<std::string>;

namespace {

class LifecycleTest : public coretest::EngineTest {};

TEST_F(LifecycleTest, HooksRunInOrderAcrossTheFrame) {
    GameObject* go = GameObject::Create("A");
    auto* r = go->AddComponent<Recorder>();
    r->logUpdates = true;
    EXPECT_EQ(TakeJournal(), (Strings{"A.Awake", "A.OnEnable"})); // created at once
    engine.Step(1.f / 30);
    EXPECT_EQ(TakeJournal(), (Strings{"A.Start", "A.Update", "A.LateUpdate"}));
    EXPECT_EQ(r->fixedUpdates, 1); // 0.033 s holds one 0.02 s step
    Destroy(go);
    // Destroy leaves the object active for now: the next step still runs Update and LateUpdate,
    // then OnDisable and OnDestroy.
    EXPECT_TRUE(go->activeInHierarchy());
    engine.Step(1.f / 30);
    EXPECT_EQ(TakeJournal(), (Strings{"A.Update", "A.LateUpdate", "A.OnDisable", "A.OnDestroy"}));
}

TEST_F(LifecycleTest, FixedStepsFollowAccumulatedTime) {
    auto* r = GameObject::Create("A")->AddComponent<Recorder>();
    // 0.5 s holds 25 fixed steps of 0.02 s. One frame of 0.05 s holds two and a half, so the rest
    // must be carried over to the next frame; dropping it would give 20.
    engine.StepFrames(10, 0.05f); // 0.5 s of frames
    EXPECT_EQ(r->fixedUpdates, 25);
    EXPECT_EQ(r->updates, 10);
}

TEST_F(LifecycleTest, InactiveObjectsWaitForActivationAndAwakeRunsOnce) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C");
    child->transform()->SetParent(parent->transform());
    parent->SetActive(false);
    child->AddComponent<Recorder>();
    EXPECT_TRUE(TakeJournal().empty());
    engine.Step(1.f / 30);
    EXPECT_TRUE(TakeJournal().empty());

    parent->SetActive(true);
    EXPECT_EQ(TakeJournal(), (Strings{"C.Awake", "C.OnEnable"}));
    // The object goes inactive again before a step has run, so Start is still owed. The second
    // activation brings OnEnable without another Awake, and Start follows in the step.
    parent->SetActive(false);
    EXPECT_EQ(TakeJournal(), (Strings{"C.OnDisable"}));
    parent->SetActive(true);
    engine.Step(1.f / 30);
    EXPECT_EQ(TakeJournal(), (Strings{"C.OnEnable", "C.Start"}));
}

TEST_F(LifecycleTest, DisabledBehaviourIsAwakeButNotStartedUntilEnabled) {
    GameObject* go = GameObject::Create("A");
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>();
    r->SetEnabled(false);
    // Awake depends on the object being active, not on the component being enabled. OnEnable,
    // Start and Update wait for SetEnabled(true).
    go->SetActive(true);
    engine.Step(1.f / 30);
    EXPECT_EQ(TakeJournal(), (Strings{"A.Awake"}));
    EXPECT_EQ(r->updates, 0);
    r->SetEnabled(true);
    engine.Step(1.f / 30);
    EXPECT_EQ(TakeJournal(), (Strings{"A.OnEnable", "A.Start"}));
    EXPECT_EQ(r->updates, 1);
}

TEST_F(LifecycleTest, HandlesAnswerSetAndExistsSeparately) {
    GameObject* go = GameObject::Create("A");
    Ref<Recorder> ref = go->AddComponent<Recorder>();
    Ref<GameObject> obj = go;
    Ref<Recorder> never;
    EXPECT_FALSE(never.IsSet());
    EXPECT_FALSE(never.Exists());

    Destroy(go);
    EXPECT_TRUE(ref.Exists()) << "destruction waits for the end of the frame";
    EXPECT_TRUE(ref->IsDestroying());
    engine.Step(1.f / 30);
    EXPECT_TRUE(ref.IsSet());
    EXPECT_FALSE(ref.Exists());
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_FALSE(obj.Exists());
    // A new object never takes over the old handle.
    GameObject* again = GameObject::Create("A");
    again->AddComponent<Recorder>();
    EXPECT_EQ(ref.Get(), nullptr);
}

TEST_F(LifecycleTest, DestroyingAParentTakesItsChildrenAndDelayedDestroyWaits) {
    GameObject* p = GameObject::Create("P");
    GameObject* c = GameObject::Create("C");
    c->transform()->SetParent(p->transform());
    c->AddComponent<Recorder>();
    Ref<GameObject> child = c;
    // Drops the Awake and OnEnable entries so that the comparison below begins with C.Start.
    TakeJournal();
    Destroy(p, 0.1f);
    engine.Step(0.05f);
    EXPECT_TRUE(child.Exists());
    // After the first step 0.05 s of the 0.1 s delay has passed; this one brings it to 0.11 s, and
    // the child goes with its parent.
    engine.Step(0.06f);
    EXPECT_FALSE(child.Exists());
    auto j = TakeJournal();
    EXPECT_EQ(j, (Strings{"C.Start", "C.OnDisable", "C.OnDestroy"}));
    EXPECT_EQ(engine.scenes().GetActiveScene()->rootCount(), 0);
}

TEST_F(LifecycleTest, ComponentDestroyKeepsTheObject) {
    GameObject* go = GameObject::Create("A");
    auto* r = go->AddComponent<Recorder>();
    Destroy(r);
    engine.Step(1.f / 30);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(go->components().size(), 1u);
    // There is no A.Start, because the component was destroyed before its first frame.
    EXPECT_EQ(TakeJournal(), (Strings{"A.Awake", "A.OnEnable", "A.OnDisable", "A.OnDestroy"}));
}

TEST_F(LifecycleTest, BehaviourAddedDuringUpdateStartsNextFrame) {
    struct Spawner : Behaviour {
        bool done = false;
        void Update() override {
            // Without this flag a further B would be created in the second step and add its own
            // journal entries.
            if (done) return;
            done = true;
            GameObject::Create("B")->AddComponent<Recorder>()->logUpdates = true;
        }
    };
    GameObject::Create("S")->AddComponent<Spawner>();
    engine.Step(1.f / 30);
    EXPECT_EQ(TakeJournal(), (Strings{"B.Awake", "B.OnEnable"}));
    engine.Step(1.f / 30);
    EXPECT_EQ(TakeJournal(), (Strings{"B.Start", "B.Update", "B.LateUpdate"}));
}

TEST_F(LifecycleTest, SurvivingObjectsOutliveASceneChange) {
    GameObject* keep = GameObject::Create("Keep");
    keep->AddComponent<Recorder>();
    GameObject::Create("Gone")->AddComponent<Recorder>();
    DontDestroyOnLoad(keep);
    TakeJournal();
    engine.scenes().CreateScene("next");
    // No step is needed here: creating the scene destroys the old scene's objects at once.
    EXPECT_EQ(TakeJournal(), (Strings{"Gone.OnDisable", "Gone.OnDestroy"}));
    EXPECT_EQ(GameObject::Find("Keep"), keep);
    EXPECT_EQ(GameObject::Find("Gone"), nullptr);
}

TEST_F(LifecycleTest, ShutdownRunsOnDestroyOfSceneObjects) {
    {
        // This engine is created while the fixture's own engine is alive. X, made through the
        // static Create, belongs to the inner one, as its hooks show when the block ends.
        engine::Engine inner{engine::EngineConfig{}};
        inner.scenes().CreateScene("s");
        GameObject::Create("X")->AddComponent<Recorder>();
        TakeJournal();
    }
    EXPECT_EQ(TakeJournal(), (Strings{"X.OnDisable", "X.OnDestroy"}));
}

} // namespace
