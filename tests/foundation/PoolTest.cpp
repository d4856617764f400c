/*
 * Covers two kinds of pool and a growing list. The object pool is static and keeps idle objects by
 * type, handing out the latest returned first. Game object pools keep idle scene objects under a
 * root transform and hand out the oldest first; a group holds such pools by name, and the manager
 * holds three groups under one scene object. Destroyed scene objects go at the next engine step,
 * so the tests step before they look for them.
 */
#include "foundation/GameObjectPool.h"
#include "foundation/GameObjectPoolCtrl.h"
#include "foundation/ObjectPool.h"
#include "foundation/PoolManager.h"
#include "foundation/QuickList.h"
#include "tests/foundation/FoundationFixture.h"

using namespace engine;

namespace {

struct Widget {
    int value = 0;
};

class PoolTest : public foundationtest::FoundationTest {
protected:
    // The pool is static and outlasts a test, so idle widgets of an earlier test are dropped
    // first.
    PoolTest() { Core::ObjectPool::ReleaseAll<Widget>(); }
};

TEST_F(PoolTest, ObjectPoolHandsOutTheLastReturnedFirstThenFreshOnes) {
    auto a = std::make_shared<Widget>(), b = std::make_shared<Widget>();
    a->value = 1;
    b->value = 2;
    Core::ObjectPool::Return(a);
    Core::ObjectPool::Return(b);
    EXPECT_EQ(Core::ObjectPool::Take<Widget>(), b);
    EXPECT_EQ(Core::ObjectPool::Take<Widget>(), a);
    auto fresh = Core::ObjectPool::Take<Widget>();
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, a);
    EXPECT_NE(fresh, b);
    EXPECT_EQ(fresh->value, 0);
    EXPECT_EQ(a->value, 1); // a taken object is not reset
}

// A second return of the same idle object is refused with a log line. Parked twice, it would go to
// two takers who would then share it.
TEST_F(PoolTest, ObjectPoolParksAnObjectOnceAndIgnoresNone) {
    LogCapture log;
    auto a = std::make_shared<Widget>();
    Core::ObjectPool::Return(a);
    Core::ObjectPool::Return(a);
    Core::ObjectPool::Return(std::shared_ptr<Widget>());
    EXPECT_EQ(Core::ObjectPool::IdleCount<Widget>(), 1u);
    EXPECT_TRUE(log.Contains("already in the pool"));
    EXPECT_EQ(Core::ObjectPool::Take<Widget>(), a);
    EXPECT_NE(Core::ObjectPool::Take<Widget>(), a); // never the same object twice
    Core::ObjectPool::Return(std::make_shared<Widget>());
    Core::ObjectPool::ReleaseAll<Widget>();
    EXPECT_EQ(Core::ObjectPool::IdleCount<Widget>(), 0u);
}

TEST_F(PoolTest, PooledListsComeBackEmpty) {
    auto list = Core::ObjectPool::TakeListInt();
    list->assign({1, 2, 3});
    Core::ObjectPool::Return(list);
    auto again = Core::ObjectPool::TakeListInt();
    // The same list object comes back, without its three entries.
    EXPECT_EQ(again, list);
    EXPECT_TRUE(again->empty());
    auto longs = Core::ObjectPool::TakeListLong();
    longs->push_back(1);
    Core::ObjectPool::Return(longs);
    EXPECT_TRUE(Core::ObjectPool::TakeListLong()->empty());
}

TEST_F(PoolTest, CreateInstanceMakesKnownTypesOnly) {
    // Taking a Widget makes the type known to the pool. Unseen below is never taken, so the pool
    // has no way to build one from its type info alone.
    Core::ObjectPool::Take<Widget>();
    auto made = std::static_pointer_cast<Widget>(Core::ObjectPool::CreateInstance(typeid(Widget)));
    ASSERT_TRUE(made);
    LogCapture log;
    struct Unseen {};
    EXPECT_EQ(Core::ObjectPool::CreateInstance(typeid(Unseen)), nullptr);
    EXPECT_TRUE(log.Contains("cannot make"));
}

TEST(QuickListTest, GrowsFrom8To32To64) {
    QuickList<int> list;
    EXPECT_EQ(list.capacity(), 8);
    std::vector<int> capacities;
    for (int i = 0; i < 33; ++i) {
        list.Add(i);
        // Entry i is the capacity after Add number i + 1, so index 8 belongs to the 9th Add.
        capacities.push_back(list.capacity());
    }
    EXPECT_EQ(capacities[7], 8);
    EXPECT_EQ(capacities[8], 32); // the 9th Add
    EXPECT_EQ(capacities[31], 32);
    EXPECT_EQ(capacities[32], 64); // the 33rd Add
    EXPECT_EQ(list.Count(), 33);
    for (int i = 0; i < 33; ++i)
        EXPECT_EQ(list[i], i);
    EXPECT_EQ(QuickList<int>(3).capacity(), 3);
    QuickList<int> empty(0);
    empty.Add(1);
    // The sizes seen fit doubling with a floor of 32: 0 and 8 both go to 32, and 32 goes to 64.
    EXPECT_EQ(empty.capacity(), 32);
}

TEST(QuickListTest, RemoveShiftsDownAndLeavesTheOldLastSlot) {
    QuickList<std::string> list;
    for (const char* s : {"a", "b", "c"})
        list.Add(s);
    list.Remove("x");
    EXPECT_EQ(list.size, 3);
    // The entry c moves down from slot 2 to slot 1, and slot 2 keeps its old text. It can still be
    // read because access is checked against the storage, not against size.
    list.Remove("b");
    EXPECT_EQ(list.size, 2);
    EXPECT_EQ(list[0], "a");
    EXPECT_EQ(list[1], "c");
    EXPECT_EQ(list[2], "c"); // stale
    // This is the last entry, so nothing moves down over it and the slot is cleared instead.
    list.RemoveAt(1);
    EXPECT_EQ(list.size, 1);
    EXPECT_EQ(list[1], ""); // the removed last slot is cleared
    list.RemoveAt(5);
    EXPECT_EQ(list.size, 1);
}

TEST(QuickListTest, TrimAndToArray) {
    QuickList<int> list;
    list.Trim();
    EXPECT_TRUE(list.buffer.empty());
    list.Add(1);
    list.Add(2);
    for (int i = 0; i < 20; ++i)
        list.Add(i);
    // 2 + 20 = 22 entries have grown the storage to 32, which Clear leaves in place.
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list[0], 1); // Clear keeps the storage
    list.Add(7);
    list.Add(8);
    EXPECT_EQ(list.capacity(), 32);
    // ToArray cuts the storage from 32 slots to the two in use before handing it out, so a
    // caller's changes to the array are changes to the list.
    std::vector<int>& array = list.ToArray();
    EXPECT_EQ(array, (std::vector<int>{7, 8}));
    EXPECT_EQ(&array, &list.buffer); // the list's own storage, not a copy
    list.Release();
    EXPECT_EQ(list.capacity(), 0);
    EXPECT_EQ(list.Count(), 0);
}

TEST(QuickListTest, OutOfRangeAccessIsLoggedNotFatal) {
    // This test has no fixture to silence the console, so it does so itself and turns it back on
    // at the end.
    Log::SetConsole(false);
    LogCapture log;
    QuickList<int> list;
    list[100] = 5;
    // The bad write above must leave no trace: a bad read gives 0, not the 5.
    EXPECT_EQ(list[-1], 0);
    list.RemoveAt(-1);
    list.Add(1);
    list.RemoveAt(-1);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_GE(log.Count("QuickList"), 3u);
    Log::SetConsole(true);
}

// The pool accepts an object while it holds no more than its size of 10, so objects 0 to 10 stay
// and the one with index 11 is destroyed. Those kept are deactivated and moved under the pool's
// root.
TEST_F(PoolTest, AGameObjectPoolOfTenHoldsElevenAndDestroysTheTwelfth) {
    GameObjectPoolCtrl group("Effect", nullptr);
    auto pool = group.GetPool("Spark");
    ASSERT_TRUE(pool);
    EXPECT_EQ(pool->Size(), 10);
    // References rather than raw pointers, since one of the objects gets destroyed and is asked
    // about afterwards.
    std::vector<Ref<GameObject>> objects;
    for (int i = 0; i < 12; ++i) {
        objects.push_back(GameObject::Create("Spark" + std::to_string(i)));
        pool->Recycle(objects.back().Get());
    }
    EXPECT_EQ(pool->IdleCount(), 11u);
    engine.Step(1.f / 30);
    EXPECT_TRUE(objects[10].Exists());
    EXPECT_FALSE(objects[11].Exists());
    EXPECT_FALSE(objects[0]->activeSelf());
    EXPECT_EQ(objects[0]->transform()->parent(), pool->Root());
    EXPECT_EQ(pool->Root()->parent(), group.root());
    EXPECT_EQ(pool->Root()->gameObject()->name(), "Spark");
}

TEST_F(PoolTest, GetHandsOutTheOldestIdleObjectActivatedAndSkipsDestroyedOnes) {
    GameObjectPoolCtrl group("Model", nullptr);
    auto pool = group.GetPool("Ore");
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    GameObject* c = GameObject::Create("c");
    a->transform()->SetLocalPosition({1, 2, 0});
    for (GameObject* go : {a, b, c})
        pool->Recycle(go);
    pool->Recycle(a); // already idle: not held twice
    EXPECT_EQ(pool->IdleCount(), 3u);
    EXPECT_EQ(a->transform()->localPosition(), Vector3(1, 2, 0)); // local placement kept
    GameObject* first = pool->Get();
    EXPECT_EQ(first, a);
    EXPECT_TRUE(a->activeSelf());
    // Destroyed while idle, b is still in the pool's queue; Get has to pass over it and return c.
    Destroy(b);
    engine.Step(1.f / 30);
    EXPECT_EQ(pool->Get(), c);
    // An empty pool gives null and creates nothing; making a new object is up to the caller.
    EXPECT_EQ(pool->Get(), nullptr);
    pool->Recycle(nullptr);
    EXPECT_EQ(pool->IdleCount(), 0u);
}

TEST_F(PoolTest, GroupsKeepOnePoolPerNameUntilReleased) {
    GameObjectPoolCtrl group("UI", nullptr);
    EXPECT_EQ(group.GetPool(""), nullptr);
    auto x = group.GetPool("x");
    EXPECT_EQ(group.GetPool("x"), x);
    Ref<GameObject> idle = GameObject::Create("idle");
    x->Recycle(idle.Get());
    Ref<Transform> root = x->Root();
    // Releasing by pointer empties the pool but keeps it under its name. Releasing by name,
    // further down, also removes the entry, so the next GetPool makes another pool.
    group.ReleasePool(x.get()); // released but still registered
    engine.Step(1.f / 30);
    EXPECT_FALSE(idle.Exists());
    EXPECT_FALSE(root.Exists());
    EXPECT_EQ(group.GetPool("x"), x);
    EXPECT_NE(x->Root(), nullptr); // the root is made again on demand
    group.ReleasePool(std::string("x"));
    // The test still holds x, so the new pool cannot happen to get the old one's address.
    EXPECT_NE(group.GetPool("x"), x);
    group.ReleasePool(std::string(""));
    group.ReleasePool(std::string("unknown"));
    Ref<Transform> groupRoot = group.root();
    group.Destroy();
    engine.Step(1.f / 30);
    EXPECT_FALSE(groupRoot.Exists());
    EXPECT_EQ(group.poolCount(), 0u);
}

TEST_F(PoolTest, PoolManagerNeedsItsSceneObject) {
    LogCapture log;
    auto* manager = PoolManager::Instance();
    // Init looks for a scene object named PoolManager. Without one it logs and leaves the groups
    // unset, and it can be called again once the object exists.
    manager->Init();
    EXPECT_TRUE(log.Contains("没有找到对象池GameObject"));
    EXPECT_EQ(manager->ModelControler, nullptr);

    GameObject* holder = GameObject::Create("PoolManager");
    manager->Init();
    ASSERT_TRUE(manager->ModelControler && manager->EffectControler && manager->UIControler);
    EXPECT_EQ(manager->ModelControler->name(), "Model");
    EXPECT_EQ(manager->EffectControler->root()->parent(), holder->transform());
    EXPECT_EQ(manager->UIControler->root()->gameObject()->name(), "UI");
    GameObjectPoolCtrl* model = manager->ModelControler.get();
    manager->Init(); // existing groups stay
    EXPECT_EQ(manager->ModelControler.get(), model);
    // Still three children, so the repeated Init added no second set of group roots.
    EXPECT_EQ(holder->transform()->childCount(), 3);
    manager->Release();
    EXPECT_EQ(manager->ModelControler, nullptr);
    engine.Step(1.f / 30);
    EXPECT_EQ(holder->transform()->childCount(), 0);
}

} // namespace
