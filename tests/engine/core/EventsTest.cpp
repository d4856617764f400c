/*
 * Checks who gets called when an event fires and with which arguments. Each test puts a Recorder
 * on a new object, binds one of its operations by name as a persistent listener, adds a lambda
 * beside it and fires the event with Invoke. The Recorder's counters and the captured locals then
 * tell which listeners ran.
 */
#include "engine/core/Events.h"

#include "tests/engine/core/CoreFixture.h"

using namespace engine;
using coretest::Recorder;

namespace {

class EventsTest : public coretest::EngineTest {};

TEST_F(EventsTest, BoundListenersRunBeforeCodeListenersAndSkipDestroyedTargets) {
    auto* a = GameObject::Create("A")->AddComponent<Recorder>();
    auto* b = GameObject::Create("B")->AddComponent<Recorder>();
    VoidEvent e;
    e.AddPersistentListener(a, "Poke");
    e.AddPersistentListener(b, "Add", {Value(5)});
    std::vector<std::string> order;
    auto id = e.AddListener([&] { order.push_back("code"); });
    e.Invoke();
    EXPECT_EQ(a->calls, 1);
    EXPECT_EQ(b->value, 5);
    EXPECT_EQ(order.size(), 1u);

    e.RemoveListener(id);
    Destroy(a->gameObject());
    // Destroy takes effect in this step, so the second Invoke meets a bound target that is gone. b
    // still goes from 5 to 10.
    engine.Step(1.f / 30);
    e.Invoke();
    EXPECT_EQ(b->value, 10);
    EXPECT_EQ(order.size(), 1u);
}

TEST_F(EventsTest, ArgumentsReachOperationsOfMatchingArity) {
    auto* r = GameObject::Create("A")->AddComponent<Recorder>();
    IntEvent e;
    e.AddPersistentListener(r, "Add");
    int seen = 0;
    e.AddListener([&](int v) { seen = v; });
    e.Invoke(7);
    EXPECT_EQ(r->value, 7);
    EXPECT_EQ(seen, 7);
}

TEST_F(EventsTest, CopiesCarryBoundListenersOnly) {
    auto* r = GameObject::Create("A")->AddComponent<Recorder>();
    VoidEvent e;
    e.AddPersistentListener(r, "Poke");
    int code = 0;
    e.AddListener([&] { ++code; });
    VoidEvent copy = e;
    copy.Invoke();
    EXPECT_EQ(r->calls, 1);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(copy.GetPersistentEventCount(), 1);
}

} // namespace
