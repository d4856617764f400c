/*
 * Drives a slot pool through small scripted tables and checks that a handle resolves exactly as
 * long as its own allocation lives. Compile-time checks first keep handles of different tags
 * apart. The main test replays the steps of a case against a fresh pool, with a second pool on
 * hand for foreign handles, and keeps the handles in a map under one-letter names; after the last
 * step it compares the live count and what the named handles resolve to. Two further tests cover
 * walking the slots by index and freeing a value whose destructor allocates from the same pool.
 */
#include "engine/core/SlotPool.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

using engine::Handle;
using engine::SlotPool;

namespace {

struct AppleTag;
struct PearTag;
using ApplePool = SlotPool<int, AppleTag>;
using AppleHandle = ApplePool::HandleType;

// A handle of one tag is no handle of another: no conversion, no lookup in the other's pool.
template <class Pool, class H>
concept CanLookUp = requires(Pool p, H h) {
    p.Get(h);
};
static_assert(CanLookUp<ApplePool, Handle<AppleTag>>);
static_assert(!CanLookUp<ApplePool, Handle<PearTag>>);
static_assert(!std::is_convertible_v<Handle<PearTag>, Handle<AppleTag>>);
static_assert(!std::is_constructible_v<Handle<AppleTag>, Handle<PearTag>>);

enum class Op {
    Allocate, // handle = Allocate(), its value = value
    Free,     // Free(handle) answers `value != 0`
    Clear,    // Clear()
    Grow,     // `value` more allocations; every named handle's value stays where it was
    SameSlot, // handle took the slot of `other`, with a new serial
    Foreign,  // handle = an allocation of another pool of the same kind
};

// Steps are written as short brace lists, so the order of the members matters: {Op::Free, 'a', 0}
// expects Free to refuse 'a', and {Op::SameSlot, 'b', 0, 'a'} needs the filler 0 to reach `other`.
struct Step {
    Op op;
    char handle = 0;
    int value = 0;
    char other = 0;
};

struct Case {
    const char* name;
    std::vector<Step> steps;
    // Counts the live slots of the pool, named or not: 1 for 'a', 1000 from Grow and 1 for 'b'
    // give 1002.
    size_t live;
    std::map<char, std::optional<int>> expect; // what each named handle resolves to
};

const Case kCases[] = {
    {"allocate gives distinct live handles",
     {{Op::Allocate, 'a', 1}, {Op::Allocate, 'b', 2}},
     2,
     {{'a', 1}, {'b', 2}}},
    {"a freed handle resolves to null and a second free is refused",
     {{Op::Allocate, 'a', 1}, {Op::Allocate, 'b', 2}, {Op::Free, 'a', 1}, {Op::Free, 'a', 0}},
     1,
     {{'a', std::nullopt}, {'b', 2}}},
    {"reuse takes the freed slot with a new serial; the old handle stays stale",
     {{Op::Allocate, 'a', 1}, {Op::Free, 'a', 1}, {Op::Allocate, 'b', 2}, {Op::SameSlot, 'b', 0, 'a'}},
     1,
     {{'a', std::nullopt}, {'b', 2}}},
    {"a reused slot starts from a default value",
     {{Op::Allocate, 'a', 7}, {Op::Free, 'a', 1}, {Op::Allocate, 'b', 0}},
     1,
     {{'b', 0}}},
    {"the last freed slot is reused first",
     {{Op::Allocate, 'a', 1},
      {Op::Allocate, 'b', 2},
      {Op::Free, 'a', 1},
      {Op::Free, 'b', 1},
      {Op::Allocate, 'c', 3},
      {Op::SameSlot, 'c', 0, 'b'}},
     1,
     {{'a', std::nullopt}, {'b', std::nullopt}, {'c', 3}}},
    {"a handle of another pool of the same kind is refused",
     {{Op::Allocate, 'a', 1}, {Op::Foreign, 'f'}, {Op::Free, 'f', 0}},
     1,
     {{'a', 1}, {'f', std::nullopt}}},
    {"growth over many blocks keeps handles and values in place",
     {{Op::Allocate, 'a', 1}, {Op::Grow, 0, 1000}, {Op::Allocate, 'b', 2}},
     1002,
     {{'a', 1}, {'b', 2}}},
    {"clear makes every handle stale, also after new allocations",
     {{Op::Allocate, 'a', 1}, {Op::Allocate, 'b', 2}, {Op::Clear}, {Op::Allocate, 'c', 3}},
     1,
     {{'a', std::nullopt}, {'b', std::nullopt}, {'c', 3}}},
    {"the unset handle resolves to null and frees nothing",
     {{Op::Allocate, 'a', 1}, {Op::Free, 'u', 0}},
     1,
     {{'a', 1}, {'u', std::nullopt}}},
};

TEST(SlotPoolTest, HandlesResolveOnlyWhileTheirAllocationLives) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ApplePool pool;
        ApplePool other;
        std::map<char, AppleHandle> handles; // 'u' and any name never allocated: the unset handle
        for (const Step& s : c.steps) {
            switch (s.op) {
            case Op::Allocate:
                handles[s.handle] = pool.Allocate();
                ASSERT_TRUE(handles[s.handle].IsSet());
                ASSERT_NE(pool.Get(handles[s.handle]), nullptr);
                // Slots are reused, so a value left by an earlier owner, such as the 7 in the
                // default-value case, would show up here before the new value is written.
                EXPECT_EQ(*pool.Get(handles[s.handle]), 0);
                *pool.Get(handles[s.handle]) = s.value;
                break;
            case Op::Free:
                EXPECT_EQ(pool.Free(handles[s.handle]), s.value != 0);
                break;
            case Op::Clear:
                pool.Clear();
                break;
            case Op::Grow: {
                // Addresses are recorded rather than values, so a block that moved during growth
                // is caught even if its contents were copied along. A stale handle records null
                // and has to stay null.
                std::map<char, const int*> before;
                for (auto& [name, h] : handles)
                    before[name] = pool.Get(h);
                // The extra handles are dropped at once, which leaves their slots live. Writing -1
                // would spoil a named value in the later check if two allocations shared storage.
                for (int i = 0; i < s.value; ++i)
                    *pool.Get(pool.Allocate()) = -1;
                for (auto& [name, h] : handles)
                    EXPECT_EQ(pool.Get(h), before[name]) << "handle " << name;
                break;
            }
            case Op::SameSlot:
                // An equal index with a different serial is what tells the new owner of a slot
                // from the old one.
                EXPECT_EQ(handles[s.handle].index, handles[s.other].index);
                EXPECT_NE(handles[s.handle].serial, handles[s.other].serial);
                break;
            case Op::Foreign:
                handles[s.handle] = other.Allocate();
                break;
            }
        }
        EXPECT_EQ(pool.size(), c.live);
        for (auto& [name, value] : c.expect) {
            const int* got = pool.Get(handles[name]);
            if (value)
                EXPECT_TRUE(got && *got == *value) << "handle " << name << " should hold " << *value;
            else
                EXPECT_EQ(got, nullptr) << "handle " << name << " should be stale";
        }
    }
}

TEST(SlotPoolTest, WalkingTheSlotsFindsExactlyTheLiveHandles) {
    ApplePool pool;
    std::vector<AppleHandle> live;
    for (int i = 0; i < 5; ++i)
        live.push_back(pool.Allocate());
    pool.Free(live[1]);
    pool.Free(live[3]);
    std::vector<AppleHandle> walked;
    for (uint32_t i = 0; i < pool.slotCount(); ++i)
        if (AppleHandle h = pool.HandleAt(i); h.IsSet()) walked.push_back(h);
    // HandleAt answers unset for a freed slot, so the walk skips two of the five. The comparison
    // also fixes the order: the live handles are met in the order they were allocated.
    EXPECT_EQ(walked, (std::vector<AppleHandle>{live[0], live[2], live[4]}));
    // One past the last slot is a legal question and gets an unset handle.
    EXPECT_FALSE(pool.HandleAt(pool.slotCount()).IsSet());
}

TEST(SlotPoolTest, FreeingReleasesTheValueAndToleratesAReentrantAllocation) {
    // A value whose release starts another allocation in the same pool, as a finished
    // tween's captured state may.
    struct Releaser {
        // A moved-from shared_ptr is empty, so a Releaser that has been moved away does not run
        // the callback from its own destructor; a plain std::function gives no such promise.
        std::shared_ptr<std::function<void()>> onRelease;
        Releaser() = default;
        Releaser(Releaser&&) = default;
        Releaser& operator=(Releaser&&) = default;
        ~Releaser() {
            if (onRelease && *onRelease) (*onRelease)();
        }
    };
    SlotPool<Releaser> pool;
    auto first = pool.Allocate();
    SlotPool<Releaser>::HandleType started;
    pool.Get(first)->onRelease = std::make_shared<std::function<void()>>([&] { started = pool.Allocate(); });
    // The callback runs inside Free, so the pool must cope with Allocate while it is still giving
    // up the first value. One value goes and one arrives, hence a size of 1.
    EXPECT_TRUE(pool.Free(first));
    ASSERT_TRUE(started.IsSet());
    EXPECT_NE(pool.Get(started), nullptr);
    EXPECT_EQ(pool.Get(first), nullptr);
    EXPECT_EQ(pool.size(), 1u);
}

} // namespace
