/*
 * Checks delayed calls by operation name and coroutines, both of which advance with engine.Step
 * and so with game time. Delayed calls are watched through the Recorder's `calls` counter;
 * routines write into the shared journal next to the frame hooks, or count in their own fields.
 * Expected numbers depend on the step lengths given, so changing a step means working them out
 * again.
 */
#include "engine/core/Scheduler.h"

#include "engine/core/Reflection.h"
#include "tests/engine/core/CoreFixture.h"

using namespace engine;
using coretest::Recorder;
using Strings = std::vector<std::string>;

namespace {

class SchedulerTest : public coretest::EngineTest {};

TEST_F(SchedulerTest, DelayedCallsRunOnGameTimeAndCanBeCancelled) {
    auto* r = GameObject::Create("A")->AddComponent<Recorder>();
    r->Invoke("Poke", 0.1f);
    EXPECT_TRUE(r->IsInvoking("Poke"));
    EXPECT_TRUE(r->IsInvoking());
    // Two steps make 0.08 s, short of the 0.1 s delay; the third brings it to 0.12 s and the call
    // runs.
    engine.StepFrames(2, 0.04f);
    EXPECT_EQ(r->calls, 0);
    engine.Step(0.04f);
    EXPECT_EQ(r->calls, 1);
    EXPECT_FALSE(r->IsInvoking());

    r->InvokeRepeating("Poke", 0.f, 0.1f);
    engine.StepFrames(10, 0.05f); // 0.5 s: at 0, 0.1, ... 0.5 -> 5 or 6 calls depending on rounding
    // The 1 is the single call from the first part; the repeats must add at least five.
    EXPECT_GE(r->calls, 1 + 5);
    r->CancelInvoke("Poke");
    int before = r->calls;
    engine.StepFrames(5, 0.05f);
    EXPECT_EQ(r->calls, before);

    r->Invoke("Poke", 0.05f);
    // Without a name, every pending call of the component is cancelled.
    r->CancelInvoke();
    engine.StepFrames(3, 0.05f);
    EXPECT_EQ(r->calls, before);
}

TEST_F(SchedulerTest, OverloadsSharingANameAreTellApartByTheirArgumentCount) {
    const TypeInfo& t = TypeOf<Recorder>();
    ASSERT_NE(t.FindOp("Poke", 0), nullptr);
    EXPECT_EQ(t.FindOp("Poke", 0)->params.size(), 0u);
    ASSERT_NE(t.FindOp("Poke", 1), nullptr);
    EXPECT_EQ(t.FindOp("Poke", 1)->params.size(), 1u);
    EXPECT_EQ(t.FindOp("Poke", 3), t.FindOp("Poke")); // no fit: the first of the name
    EXPECT_EQ(t.FindOp("Nope", 0), nullptr);

    auto* r = GameObject::Create("A")->AddComponent<Recorder>();
    r->Invoke("Poke", 0.01f); // a delayed call takes the form without arguments
    engine.StepFrames(2, 0.02f);
    EXPECT_EQ(r->calls, 1);
    std::vector<Value> three{Value(int64_t(3))};
    ReadContext rc;
    ASSERT_TRUE(t.FindOp("Poke", three.size())->call(r, three, rc));
    // One call came from the delayed Poke, and the form with an argument adds that argument: 1 + 3
    // = 4.
    EXPECT_EQ(r->calls, 4);
}

TEST_F(SchedulerTest, DelayedCallsSurviveDeactivationButNotDestruction) {
    GameObject* go = GameObject::Create("A");
    auto* r = go->AddComponent<Recorder>();
    r->Invoke("Poke", 0.05f);
    go->SetActive(false);
    engine.StepFrames(3, 0.05f);
    EXPECT_EQ(r->calls, 1);

    GameObject* go2 = GameObject::Create("B");
    // A Ref is used because a plain pointer would dangle once the object has been destroyed.
    Ref<Recorder> r2 = go2->AddComponent<Recorder>();
    r2->Invoke("Poke", 0.05f);
    Destroy(go2);
    engine.StepFrames(3, 0.05f);
    EXPECT_FALSE(r2.Exists());
}

TEST_F(SchedulerTest, UnknownOperationIsRefusedWithALogLine) {
    LogCapture log;
    auto* r = GameObject::Create("A")->AddComponent<Recorder>();
    r->Invoke("NoSuchOp", 0.1f);
    r->Invoke("Add", 0.1f); // needs an argument
    EXPECT_FALSE(r->IsInvoking());
    EXPECT_EQ(log.Count("to call later"), 2u);
}

// Writes the frame hooks to the same journal as the routine's steps, so their relative order can
// be compared.
struct Waiter : Behaviour {
    void Update() override { coretest::Journal().push_back("Update"); }
    void LateUpdate() override { coretest::Journal().push_back("LateUpdate"); }
    // Each await picks another point to resume. After NextFrame and Seconds the routine goes on
    // between Update and LateUpdate; after EndOfFrame it goes on once LateUpdate has run.
    Routine Steps() {
        coretest::Journal().push_back("begin");
        co_await NextFrame{};
        coretest::Journal().push_back("next frame");
        co_await EndOfFrame{};
        coretest::Journal().push_back("end of frame");
        co_await Seconds{0.1f};
        coretest::Journal().push_back("after seconds");
        co_await Sub();
        coretest::Journal().push_back("after sub");
    }
    Routine Sub() {
        co_await NextFrame{};
        coretest::Journal().push_back("sub");
    }
};

TEST_F(SchedulerTest, RoutinesResumeAtTheirPointsInTheFrame) {
    auto* w = GameObject::Create("W")->AddComponent<Waiter>();
    engine.Step(1.f / 30); // Start
    // Throws away what the first frame wrote, so the journal begins with the routine.
    TakeJournal();
    // The routine runs to its first co_await inside this call, which is why "begin" appears
    // without a step.
    w->StartCoroutine(w->Steps());
    EXPECT_EQ(TakeJournal(), (Strings{"begin"}));
    engine.Step(1.f / 30);
    EXPECT_EQ(TakeJournal(), (Strings{"Update", "next frame", "LateUpdate", "end of frame"}));
    engine.StepFrames(2, 0.04f); // 0.08 s: not yet
    EXPECT_EQ(TakeJournal(), (Strings{"Update", "LateUpdate", "Update", "LateUpdate"}));
    // The wait began at the end of an earlier frame, so three steps count towards it: 0.12 s
    // passes the 0.1 s asked for.
    engine.Step(0.04f);
    EXPECT_EQ(TakeJournal(), (Strings{"Update", "after seconds", "LateUpdate"}));
    engine.Step(0.04f);
    // When Sub ends, the routine awaiting it goes on in the same frame, so both lines fall between
    // Update and LateUpdate.
    EXPECT_EQ(TakeJournal(), (Strings{"Update", "sub", "after sub", "LateUpdate"}));
    EXPECT_EQ(engine.scheduler().RunningCount(), 0u);
}

TEST_F(SchedulerTest, RoutinesStopWithTheirObjectAndByHandle) {
    struct Looper : Behaviour {
        int ticks = 0;
        Routine Loop() {
            for (;;) {
                ++ticks;
                co_await NextFrame{};
            }
        }
    };
    GameObject* go = GameObject::Create("L");
    auto* l = go->AddComponent<Looper>();
    RoutineHandle h = l->StartCoroutine(l->Loop());
    engine.StepFrames(3);
    // One tick comes from StartCoroutine itself and three from the frames.
    EXPECT_EQ(l->ticks, 4);
    l->StopCoroutine(h);
    engine.StepFrames(3);
    EXPECT_EQ(l->ticks, 4);
    EXPECT_FALSE(engine.scheduler().IsRunning(h));

    l->StartCoroutine(l->Loop());
    go->SetActive(false);
    engine.StepFrames(3);
    // The new routine ticks once when started. Deactivating the object then ends it, so the three
    // frames add nothing.
    EXPECT_EQ(l->ticks, 5);
    LogCapture log;
    EXPECT_FALSE(l->StartCoroutine(l->Loop()));
    EXPECT_TRUE(log.Contains("inactive"));
}

TEST_F(SchedulerTest, WaitUntilAndAsyncOperations) {
    struct User : Behaviour {
        bool flag = false;
        bool resumed = false;
        std::shared_ptr<AsyncOperation> op = std::make_shared<AsyncOperation>();
        bool opDone = false;
        Routine Wait() {
            // The condition reads a member through `this` and is tested again as frames pass;
            // setting the flag wakes nothing until the next step.
            co_await WaitUntil{[this] { return flag; }};
            resumed = true;
            co_await *op;
            opDone = true;
        }
    };
    auto* u = GameObject::Create("U")->AddComponent<User>();
    u->StartCoroutine(u->Wait());
    engine.StepFrames(3);
    EXPECT_FALSE(u->resumed);
    u->flag = true;
    engine.Step(1.f / 30);
    EXPECT_TRUE(u->resumed);
    engine.StepFrames(2);
    EXPECT_FALSE(u->opDone);
    // The operation is finished from outside, and the waiting routine notices in the step that
    // follows.
    u->op->MarkDone();
    engine.Step(1.f / 30);
    EXPECT_TRUE(u->opDone);
}

} // namespace
