// The own thread of a simulated service: tasks in the order of their due times, on a clock
// that tests move by hand, never on the caller's thread.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/SimServiceThread.h"

namespace {

using engine::SimServiceThread;
using Millis = SimServiceThread::Millis;

// Checks that a service thread runs posted tasks by due time and away from the caller's thread.
// With a manual clock, set before anything is posted, time moves through Advance; the last case
// leaves the real clock running. Tasks add to a shared log or set variables of the test, which
// reads them after Advance, Flush or RunAll has returned. The log takes a lock because the service
// thread writes it and the test thread reads it.
class Recorder {
public:
    void Add(std::string s) {
        std::lock_guard lock(m);
        items.push_back(std::move(s));
    }
    // Copies under the lock, so the caller compares a list that no later task can change.
    std::vector<std::string> Get() {
        std::lock_guard lock(m);
        return items;
    }

private:
    std::mutex m;
    std::vector<std::string> items;
};

TEST(SimServiceThreadTest, AManualClockRunsTasksInDueOrderOnlyWhenAdvancedPastThem) {
    SimServiceThread t("test");
    t.SetManualClock(true);
    Recorder r;
    t.Post([&] { r.Add("b@200"); }, Millis(200));
    t.Post([&] { r.Add("a@100"); }, Millis(100));
    t.Post([&] { r.Add("c@200"); }, Millis(200)); // same time: in posting order
    // One millisecond short of the earliest task; the next step reaches exactly 100, which already
    // counts as due.
    t.Advance(Millis(99));
    EXPECT_TRUE(r.Get().empty());
    EXPECT_EQ(t.waiting(), 3u);
    t.Advance(Millis(1));
    EXPECT_EQ(r.Get(), (std::vector<std::string>{"a@100"}));
    t.Advance(Millis(100));
    EXPECT_EQ(r.Get(), (std::vector<std::string>{"a@100", "b@200", "c@200"}));
    EXPECT_EQ(t.waiting(), 0u);
}

TEST(SimServiceThreadTest, TasksPostedByTasksRunWithinTheSameAdvanceWhenTheyFallDue) {
    SimServiceThread t("test");
    t.SetManualClock(true);
    Recorder r;
    t.Post(
        [&] {
            r.Add("first");
            t.Post([&] { r.Add("now"); });
            t.Post([&] { r.Add("later"); }, Millis(50));
            t.Post([&] { r.Add("too late"); }, Millis(500));
        },
        Millis(10));
    // Runs first at 10 and later at 10 + 50 = 60; too late, due at 510, is left for RunAll.
    t.Advance(Millis(100));
    EXPECT_EQ(r.Get(), (std::vector<std::string>{"first", "now", "later"}));
    t.RunAll();
    EXPECT_EQ(r.Get().back(), "too late");
}

TEST(SimServiceThreadTest, TasksRunOnTheServiceThreadNotTheCaller) {
    SimServiceThread t("test");
    std::thread::id ran;
    bool current = false;
    t.Post([&] {
        ran = std::this_thread::get_id();
        current = t.IsCurrent();
    });
    // Must come before the checks: ran and current are plain variables written on the service
    // thread.
    t.Flush();
    EXPECT_NE(ran, std::thread::id());
    EXPECT_NE(ran, std::this_thread::get_id());
    EXPECT_TRUE(current);
    EXPECT_FALSE(t.IsCurrent());
}

TEST(SimServiceThreadTest, StopDropsWaitingTasksAndALaterPostStartsAgain) {
    SimServiceThread t("test");
    t.SetManualClock(true);
    std::atomic<int> runs{0};
    t.Post([&] { ++runs; }, Millis(100));
    t.Stop();
    // Far past the 100 ms at which the dropped task was due.
    t.Advance(Millis(1000));
    EXPECT_EQ(runs, 0);
    t.Post([&] { ++runs; });
    t.Flush();
    EXPECT_EQ(runs, 1);
}

TEST(SimServiceThreadTest, TheRealClockRunsADelayedTaskByItself) {
    SimServiceThread t("test");
    std::atomic<bool> ran{false};
    t.Post([&] { ran = true; }, Millis(5));
    t.RunAll();
    EXPECT_TRUE(ran);
}

} // namespace
