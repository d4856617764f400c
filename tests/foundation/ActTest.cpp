/*
 * Drives single acts and the two kinds of group through their life: play, finish, stop, release
 * and delayed start. A probe act notes its calls in a shared journal and in its own counters, and
 * normally finishes when the test calls Finish, so a test decides the order in which children
 * report. A child's Finish runs the callback its group has set; the group then waits for more
 * reports, starts the next child or finishes itself, which can travel on to an outer group. Delays
 * run on game time, so those tests also step the engine.
 */
#include "foundation/Act.h"

#include "foundation/ActParallel.h"
#include "foundation/ActSerial.h"
#include "tests/foundation/FoundationFixture.h"

using namespace engine;

namespace {

// One journal for all probes, so it shows the order of calls across acts. It is static and
// outlives a test, which is why the fixture clears it.
std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

/// An act that records what it is told and finishes when the test says so.
class ProbeAct : public Act {
public:
    explicit ProbeAct(std::string n, bool finishOnPlay = false)
        : name(std::move(n))
        , finishAtOnce(finishOnPlay) {}
    // The journal entry has to come before Finish. Finish calls into the group, which may play the
    // next child right inside this call; writing afterwards would put b.Play ahead of a.Play.
    void Play() override {
        Act::Play();
        ++plays;
        Journal().push_back(name + ".Play");
        if (finishAtOnce) Finish();
    }
    // Stopping does not call Finish, so a stop alone sends no report to the group.
    void Stop() override {
        Act::Stop();
        ++stops;
        Journal().push_back(name + ".Stop");
    }
    void Release() override {
        Act::Release();
        ++releases;
    }
    std::string name;
    bool finishAtOnce;
    int plays = 0, stops = 0, releases = 0;
};

class ActTest : public foundationtest::FoundationTest {
protected:
    ActTest() { Journal().clear(); }
    std::shared_ptr<ProbeAct> Probe(const std::string& n, bool finishAtOnce = false) {
        return std::make_shared<ProbeAct>(n, finishAtOnce);
    }
    template <class Group>
    std::shared_ptr<Group> GroupOf(std::initializer_list<std::shared_ptr<ProbeAct>> children) {
        auto g = std::make_shared<Group>();
        for (auto& c : children)
            g->AddChildAct(c);
        // Counts reports of the group as a whole; the callbacks on the children belong to the
        // group itself.
        g->SetFinishCallBack([this](Act*) { ++groupFinishes; });
        return g;
    }
    int groupFinishes = 0;
};

TEST_F(ActTest, FinishRunsTheCallbackOncePerPlay) {
    ProbeAct act("a");
    int calls = 0;
    Act* reported = nullptr;
    act.SetFinishCallBack([&](Act* a) {
        ++calls;
        reported = a;
    });
    act.Play();
    act.Finish();
    // A repeated Finish is silent until another Play arms the act again.
    act.Finish();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(reported, &act);
    act.Play();
    act.Finish();
    EXPECT_EQ(calls, 2);
    act.SetFinishCallBack([&](Act*) { calls += 10; }); // replaces
    act.Play();
    act.Finish();
    // 2 + 10 = 12; had the first callback been kept beside the new one, the count would be 13.
    EXPECT_EQ(calls, 12);
}

// Release has three effects here: the delay goes back to 0, the pending start is cancelled, and
// the finish callback is dropped, so a later Finish reaches nobody.
TEST_F(ActTest, ReleaseDetachesTheAct) {
    ProbeAct act("a");
    int calls = 0;
    act.SetFinishCallBack([&](Act*) { ++calls; });
    act.SetDely(0.5f);
    act.BeginPlay();
    EXPECT_TRUE(act.isStartPending());
    act.Release();
    EXPECT_TRUE(act.isReleased());
    EXPECT_FLOAT_EQ(act.delayTime(), 0);
    EXPECT_FALSE(act.isStartPending()); // a released act does not start later
    Run(1.f);
    EXPECT_EQ(act.plays, 0);
    act.Finish();
    EXPECT_EQ(calls, 0);
}

TEST_F(ActTest, BeginPlayStartsOnceAtOnceOrAfterItsDelay) {
    ProbeAct now("now");
    now.BeginPlay();
    EXPECT_EQ(now.plays, 1);

    ProbeAct later("later");
    later.SetDely(0.25f);
    later.BeginPlay();
    EXPECT_EQ(later.plays, 0); // not also at once
    // 7 steps are 0.233 s, short of the 0.25 s delay; the 8th makes 0.267 s and starts the act.
    engine.StepFrames(7, 1.f / 30);
    EXPECT_EQ(later.plays, 0);
    engine.Step(1.f / 30);
    EXPECT_EQ(later.plays, 1);
    Run(1.f);
    EXPECT_EQ(later.plays, 1);

    ProbeAct stopped("stopped");
    stopped.SetDely(0.25f);
    stopped.BeginPlay();
    // Stop works on an act that has not started yet: it cancels the waiting start.
    stopped.Stop();
    EXPECT_FALSE(stopped.isStartPending());
    Run(1.f);
    EXPECT_EQ(stopped.plays, 0);
}

TEST_F(ActTest, DestroyingAnActWithAPendingStartIsSafe) {
    auto act = Probe("gone");
    act->SetDely(0.1f);
    act->BeginPlay();
    act.reset();
    Run(0.5f); // the pending start went with the act
    EXPECT_TRUE(Journal().empty());
}

TEST_F(ActTest, AddingAndRemovingChildren) {
    LogCapture log;
    ActSerial group;
    auto a = Probe("a"), b = Probe("b");
    group.AddChildAct(a);
    EXPECT_EQ(log.Count("新增行为节点"), 1u);
    group.AddChildAct(a); // already there: nothing, no log
    EXPECT_EQ(group.m_childAct.size(), 1u);
    EXPECT_EQ(log.Count("新增行为节点"), 1u);
    group.AddChildAct(ActList::ActPtr());
    EXPECT_TRUE(log.Contains("行为节点为空"));
    // The cast picks the overload that takes a pointer to a list; a bare nullptr would also
    // convert to a child pointer.
    group.AddChildAct(static_cast<const ActList::ActPtrList*>(nullptr));
    EXPECT_TRUE(log.Contains("行为节点列表为空"));
    group.RemoveChildAct(ActList::ActPtr());
    EXPECT_TRUE(log.Contains("要移除的子节点为null"));

    // Of the two children a is already in the list, so just b is appended and the order becomes a,
    // b.
    group.AddChildAct(ActList::ActPtrList{b, a});
    EXPECT_EQ(group.m_childAct, (ActList::ActPtrList{a, b}));
    group.RemoveChildAct(ActList::ActPtrList{a});
    EXPECT_EQ(group.m_childAct, (ActList::ActPtrList{b}));

    group.Play(); // b runs: the list is locked
    // Cleared so that the messages checked below come from the refused calls, not from the changes
    // made above.
    log.Clear();
    group.AddChildAct(a);
    group.AddChildAct(ActList::ActPtrList{a});
    group.RemoveChildAct(b);
    group.RemoveChildAct(ActList::ActPtrList{b});
    EXPECT_EQ(group.m_childAct, (ActList::ActPtrList{b}));
    EXPECT_TRUE(log.Contains("行为正在播放中，不能新增子节点"));
    EXPECT_TRUE(log.Contains("行为正在播放中，不能新增子节点列表"));
    EXPECT_TRUE(log.Contains("行为正在播放，不能移除子节点"));
    EXPECT_TRUE(log.Contains("行为正在播放中，不能移除子节点列表"));
}

// The group tracks which children have reported, not how many reports came in. After a, a again
// and b there are three reports but two distinct children, so the group must still wait for c.
TEST_F(ActTest, ParallelFinishesOnceWhenEveryDistinctChildHasReported) {
    auto a = Probe("a"), b = Probe("b"), c = Probe("c");
    auto group = GroupOf<ActParallel>({a, b, c});
    group->Play();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a.Play", "b.Play", "c.Play"}));
    EXPECT_TRUE(group->m_playing);
    a->Finish();
    group->OnChildActFinishCallBack(a.get()); // the same child again: counted once
    b->Finish();
    EXPECT_EQ(groupFinishes, 0);
    c->Finish();
    EXPECT_EQ(groupFinishes, 1);
    EXPECT_FALSE(group->m_playing);
    // The child is played again first, because an act that has already finished would not report
    // at all.
    c->Play();
    c->Finish(); // a late report after the finish changes nothing
    EXPECT_EQ(groupFinishes, 1);
}

TEST_F(ActTest, ParallelPlayedTwiceLogsAndAReplayCountsAfresh) {
    LogCapture log;
    auto a = Probe("a"), b = Probe("b");
    auto group = GroupOf<ActParallel>({a, b});
    group->Play();
    // Playing a running group is refused with a log line, and its children are not started a
    // second time.
    group->Play();
    EXPECT_TRUE(log.Contains("行为正在播放中"));
    EXPECT_EQ(a->plays, 1);
    a->Finish();
    b->Finish();
    EXPECT_EQ(groupFinishes, 1);
    group->Play(); // a finished group plays again and waits for its children again
    EXPECT_EQ(a->plays, 2);
    EXPECT_TRUE(group->m_playing);
    // The reports of the first run must be forgotten by now; with b's old report still held, a
    // alone would finish the group.
    a->Finish();
    EXPECT_EQ(groupFinishes, 1);
    b->Finish();
    EXPECT_EQ(groupFinishes, 2);
}

// With no child there is nobody whose report could end the group, so Play has to finish it before
// returning.
TEST_F(ActTest, AnEmptyParallelLogsAndFinishesAtOnce) {
    LogCapture log;
    auto group = GroupOf<ActParallel>({});
    group->Play();
    EXPECT_TRUE(log.Contains("该行为没有子行为节点"));
    EXPECT_EQ(groupFinishes, 1);
    EXPECT_FALSE(group->m_playing);
}

// Stop skips b, which has already reported, and reaches the two still running. A stopped group
// counts as neither playing nor finished, so a late report from a child must not complete it.
TEST_F(ActTest, StoppingAParallelStopsTheUnfinishedChildrenAndReportsNothing) {
    auto a = Probe("a"), b = Probe("b"), c = Probe("c");
    auto group = GroupOf<ActParallel>({a, b, c});
    group->Play();
    b->Finish();
    group->Stop();
    EXPECT_EQ(a->stops, 1);
    EXPECT_EQ(b->stops, 0);
    EXPECT_EQ(c->stops, 1);
    EXPECT_FALSE(group->m_playing);
    EXPECT_EQ(groupFinishes, 0);
    a->Finish(); // reports after the stop do not finish the group
    EXPECT_EQ(groupFinishes, 0);
}

TEST_F(ActTest, SerialStartsEachChildAfterThePreviousReports) {
    auto a = Probe("a"), b = Probe("b"), c = Probe("c");
    auto group = GroupOf<ActSerial>({a, b, c});
    group->Play();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a.Play"}));
    // Playing and finishing c by hand sends a genuine report from a child whose turn has not come;
    // the index must stay on a.
    c->Play();
    c->Finish(); // not the running child: ignored
    EXPECT_EQ(group->curIndex(), 0);
    Journal().clear();
    a->Finish();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"b.Play"}));
    b->Finish();
    EXPECT_EQ(groupFinishes, 0);
    c->Finish(); // c was finished by hand above; it finishes again after its own Play
    EXPECT_EQ(groupFinishes, 1);
    EXPECT_FALSE(group->m_playing);
}

// The children finish inside their own Play, so the whole run a, b, group finish is nested in the
// group's Play call. The playing flag must still be down when that call returns, even though the
// finish came before Play was done.
TEST_F(ActTest, SerialOfChildrenThatFinishAtOnceAndAnEmptySerialEndFinishedNotPlaying) {
    auto group = GroupOf<ActSerial>({Probe("a", true), Probe("b", true)});
    group->Play();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a.Play", "b.Play"}));
    EXPECT_EQ(groupFinishes, 1);
    EXPECT_FALSE(group->m_playing);
    group->Play(); // and it can run again
    EXPECT_EQ(groupFinishes, 2);

    auto empty = GroupOf<ActSerial>({});
    empty->Play();
    EXPECT_EQ(groupFinishes, 3);
    EXPECT_FALSE(empty->m_playing);
}

TEST_F(ActTest, StoppingASerialStopsTheRunningChildAndTheLaterOnes) {
    auto a = Probe("a"), b = Probe("b"), c = Probe("c");
    auto group = GroupOf<ActSerial>({a, b, c});
    group->Play();
    a->Finish();
    group->Stop();
    EXPECT_EQ(a->stops, 0);
    EXPECT_EQ(b->stops, 1);
    EXPECT_EQ(c->stops, 1);
    EXPECT_FALSE(group->m_playing);
    // The index is moved past the last of the three children, so b's late report finds no running
    // child and c is not started.
    EXPECT_EQ(group->curIndex(), 3);
    b->Finish();
    EXPECT_EQ(c->plays, 0);
    EXPECT_EQ(groupFinishes, 0);
}

// The inner parallel is an ordinary child of the serial. When a reports, the serial starts it and
// with it b and c; the second of their reports finishes the inner group, which in turn reports to
// the root. The root hands itself to its callback, not the child that caused the finish.
TEST_F(ActTest, GroupsNestAndAFinishTravelsUpToTheRoot) {
    auto a = Probe("a"), b = Probe("b"), c = Probe("c");
    auto inner = std::make_shared<ActParallel>();
    inner->AddChildAct(b);
    inner->AddChildAct(c);
    auto root = std::make_shared<ActSerial>();
    root->AddChildAct(a);
    root->AddChildAct(inner);
    int rootFinishes = 0;
    root->SetFinishCallBack([&](Act* act) {
        EXPECT_EQ(act, root.get());
        ++rootFinishes;
    });
    root->Play();
    a->Finish();
    EXPECT_EQ(b->plays, 1);
    EXPECT_EQ(c->plays, 1);
    c->Finish();
    b->Finish();
    EXPECT_EQ(rootFinishes, 1);
}

// The children are released once each and the lists are emptied, so the groups let go of their
// acts and are no longer playing.
TEST_F(ActTest, ReleaseOfAGroupReleasesItsChildren) {
    auto a = Probe("a"), b = Probe("b");
    auto serial = GroupOf<ActSerial>({a});
    auto parallel = GroupOf<ActParallel>({b});
    serial->Play();
    parallel->Play();
    serial->Release();
    parallel->Release();
    EXPECT_EQ(a->releases, 1);
    EXPECT_EQ(b->releases, 1);
    EXPECT_TRUE(serial->m_childAct.empty());
    EXPECT_TRUE(parallel->m_childAct.empty());
    EXPECT_FALSE(serial->m_playing);
    EXPECT_FALSE(parallel->m_playing);
}

TEST_F(ActTest, AChildOutlivingItsGroupReportsIntoNothing) {
    auto a = Probe("a");
    {
        ActSerial group;
        group.AddChildAct(a);
        // Once removed, the child is no longer in the list, so the dying group cannot reach it
        // there to take the callback back. The callback itself has to cope with the group being
        // gone.
        group.RemoveChildAct(a); // keeps the group's callback
    }
    a->Play();
    a->Finish(); // the group is gone: no call into it
    EXPECT_TRUE(a->isFinished());
}

TEST_F(ActTest, ADelayedChildStartsWhenItsDelayHasPassed) {
    auto a = Probe("a"), b = Probe("b");
    b->SetDely(0.2f);
    auto group = GroupOf<ActSerial>({a, b});
    group->Play();
    a->Finish();
    EXPECT_EQ(b->plays, 0);
    // 0.2 s are 6 frames at the fixture's 30 per second.
    Run(0.2f);
    EXPECT_EQ(b->plays, 1);
    group->Stop();
    b->SetDely(0.2f);
    group->Play();
    a->Finish();
    // Here b is the current child but still waiting for its delay; the count stays at 1 although
    // the next 0.5 s exceed that delay.
    group->Stop(); // cancels b's pending start
    Run(0.5f);
    EXPECT_EQ(b->plays, 1);
}

} // namespace
