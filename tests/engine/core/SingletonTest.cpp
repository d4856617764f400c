/*
 * Checks how a singleton component is found, created, replaced and recorded. Instance() is
 * expected to return the recorded component, else to search the scene for an active one, else to
 * create an object for it. The record belongs to the type and outlives a single test, so the
 * fixture clears it before each one.
 */
#include "engine/core/Singleton.h"

#include "tests/engine/core/CoreFixture.h"

using namespace engine;

class Manager : public Singleton<Manager> {
public:
    int awakes = 0;
    void Awake() override { ++awakes; }
};

namespace {

class SingletonTest : public coretest::EngineTest {
protected:
    SingletonTest() { Manager::SetInstance(nullptr); }
};

TEST_F(SingletonTest, FindsTheFirstActiveComponentInTheScene) {
    GameObject* off = GameObject::Create("Off");
    off->AddComponent<Manager>();
    // Created first but inactive, so the search must pass over it.
    off->SetActive(false);
    GameObject* on = GameObject::Create("On");
    auto* m = on->AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), m);
    EXPECT_EQ(Manager::RecordedInstance().Get(), m);
}

TEST_F(SingletonTest, CreatesANamedObjectWhenThereIsNone) {
    Manager* m = Manager::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->gameObject()->name(), "Singleton of Manager");
    EXPECT_EQ(m->awakes, 1) << "the created step ran at once";
    EXPECT_EQ(Manager::Instance(), m);
    // The second call reused the first object instead of creating another.
    EXPECT_EQ(engine.FindObjectsOfType<Manager>().size(), 1u);
}

TEST_F(SingletonTest, InstanceIsWritableAndDuplicatesAreNotDetected) {
    auto* a = GameObject::Create("A")->AddComponent<Manager>();
    auto* b = GameObject::Create("B")->AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), a);
    // Replaces the record only; both components stay in the scene.
    Manager::SetInstance(b);
    EXPECT_EQ(Manager::Instance(), b);
    EXPECT_EQ(engine.FindObjectsOfType<Manager>().size(), 2u);
}

TEST_F(SingletonTest, ADestroyedInstanceIsReplacedNotHandedOut) {
    Ref<Manager> a = GameObject::Create("A")->AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), a.Get());
    engine.scenes().CreateScene("next"); // the manager did not survive the load
    LogCapture log;
    Manager* m = Manager::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(a.Exists());
    // A different serial proves a new component, even if memory was reused.
    EXPECT_NE(m->GetInstanceID(), a.id().serial);
    EXPECT_EQ(m->gameObject()->name(), "Singleton of Manager");
    EXPECT_TRUE(log.Contains("no longer exists"));
}

} // namespace
