/*
 * Checks transform arithmetic, parenting and anchored layout against values that can be worked out
 * by hand. The tests build small hierarchies through GameObject, change them through the setters,
 * and read back local and world placement. Others look at sibling order, refused cycles and the
 * callbacks that reparenting sets off, which a recorder component writes to the fixture's journal.
 */
#include "engine/core/Transform.h"

#include "tests/engine/core/CoreFixture.h"

using namespace engine;

namespace {

class TransformTest : public coretest::EngineTest {};

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(TransformTest, WorldAndLocalConversions) {
    Transform* p = GameObject::Create("P")->transform();
    Transform* c = GameObject::Create("C")->transform();
    c->SetParent(p, false);
    p->SetLocalPosition({10, 0, 0});
    p->SetLocalRotation(90);
    p->SetLocalScale({2, 2, 1});
    c->SetLocalPosition({1, 0, 0});
    // A local (1, 0) is scaled to (2, 0), turned by 90 degrees to (0, 2) and shifted by 10, which
    // gives (10, 2) in the world.
    ExpectNear(c->position(), {10, 2, 0});
    EXPECT_NEAR(c->rotation(), 90, 1e-4f);
    ExpectNear(c->InverseTransformPoint(c->position()), {0, 0, 0});
    ExpectNear(p->InverseTransformPoint({10, 2, 0}), {1, 0, 0});
    // A vector takes the scale and the rotation but not the shift.
    ExpectNear(p->TransformVector({1, 0, 0}), {0, 2, 0});
    c->SetPosition({10, -4, 0});
    // Backwards: (10, -4) less the shift is (0, -4), turned back by 90 degrees is (-4, 0), halved
    // is (-2, 0).
    ExpectNear(c->localPosition(), {-2, 0, 0});
}

TEST_F(TransformTest, ReparentingKeepsWorldOrLocalPlacement) {
    struct Case {
        bool worldStays;
        Vector3 expectLocal;
        Vector3 expectWorld;
    };
    // Keeping the world place turns local x into 3 - 5 = -2; keeping the local one moves world x
    // to 5 + 3 = 8.
    for (Case k : {Case{true, {-2, 1, 0}, {3, 1, 0}}, Case{false, {3, 1, 0}, {8, 1, 0}}}) {
        Transform* p = GameObject::Create("P")->transform();
        p->SetLocalPosition({5, 0, 0});
        Transform* c = GameObject::Create("C")->transform();
        c->SetLocalPosition({3, 1, 0});
        ASSERT_TRUE(c->SetParent(p, k.worldStays));
        ExpectNear(c->localPosition(), k.expectLocal);
        ExpectNear(c->position(), k.expectWorld);
    }
}

TEST_F(TransformTest, CyclesAreRefusedAndSiblingOrderIsKept) {
    Transform* a = GameObject::Create("A")->transform();
    Transform* b = GameObject::Create("B")->transform();
    Transform* c = GameObject::Create("C")->transform();
    b->SetParent(a);
    c->SetParent(a);
    // C is already below A, so the call would close a loop; it reports false and leaves A a root.
    EXPECT_FALSE(a->SetParent(c));
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(b->GetSiblingIndex(), 0);
    c->SetAsFirstSibling();
    EXPECT_EQ(a->GetChild(0), c);
    EXPECT_EQ(b->GetSiblingIndex(), 1);
    b->SetSiblingIndex(0);
    EXPECT_EQ(a->GetChild(0), b);
    EXPECT_EQ(a->Find("C"), c);
    EXPECT_EQ(c->gameObject()->Path(), "/A/C");
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentDeactivates) {
    GameObject* hidden = GameObject::Create("Hidden");
    hidden->SetActive(false);
    GameObject* go = GameObject::Create("X");
    go->AddComponent<coretest::Recorder>();
    // Drops what adding the component wrote, so the comparison below sees the reparenting alone.
    TakeJournal();
    go->transform()->SetParent(hidden->transform());
    EXPECT_FALSE(go->activeInHierarchy());
    EXPECT_TRUE(go->activeSelf());
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"X.OnDisable"}));
}

TEST_F(TransformTest, RectTransformPlacesByAnchorsAndPivot) {
    GameObject* canvas = GameObject::CreateUI("Canvas");
    auto* root = static_cast<RectTransform*>(canvas->transform());
    root->sizeDelta = {800, 600};
    struct Case {
        Vector2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
        Rect expectRect;
        Vector3 expectLocal;
    };
    const Case cases[] = {
        // centred 100x50 box
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {-50, -25, 100, 50}, {0, 0, 0}},
        // pinned to the top-left corner with its own top-left pivot
        {{0, 1}, {0, 1}, {0, 1}, {10, -10}, {100, 50}, {0, -50, 100, 50}, {-390, 290, 0}},
        // stretched over the parent with a 20 px margin
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {-380, -280, 760, 560}, {0, 0, 0}},
        // stretched horizontally at the bottom
        {{0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 30}, {-400, 0, 800, 30}, {0, -295, 0}},
    };
    for (const Case& k : cases) {
        GameObject* e = GameObject::CreateUI("E", root);
        auto* rt = static_cast<RectTransform*>(e->transform());
        rt->anchorMin = k.anchorMin;
        rt->anchorMax = k.anchorMax;
        rt->pivot = k.pivot;
        rt->anchoredPosition = k.anchored;
        rt->sizeDelta = k.sizeDelta;
        // The rect is measured from the element's own pivot, localPosition from the centre of the
        // 800x600 root. In the bottom case the width is 800 + 0 and the height 0 + 30, and the
        // pivot lands at y = -300 + 5 = -295.
        EXPECT_EQ(rt->rect(), k.expectRect);
        ExpectNear(rt->localPosition(), k.expectLocal);
    }
}

} // namespace
