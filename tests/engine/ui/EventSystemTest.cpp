// Pointer events: which element is hit and what it is told, for mouse and touch.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/IPointerUpHandler.h"

namespace {

// Shared by all recorders, so the order of entries also shows the order of events between
// different elements. It outlives each test, which is why SetUp clears it.
std::vector<std::string> g_events;

/// Writes "Name:kind" for every notification it gets.
class PointerRecorder : public engine::Behaviour,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler,
                        public engine::IPointerClickHandler,
                        public engine::IPointerEnterHandler,
                        public engine::IPointerExitHandler {
public:
    void OnPointerDown(engine::PointerEventData&) override { Note("down"); }
    void OnPointerUp(engine::PointerEventData&) override { Note("up"); }
    void OnPointerClick(engine::PointerEventData&) override { Note("click"); }
    void OnPointerEnter(engine::PointerEventData&) override { Note("enter"); }
    void OnPointerExit(engine::PointerEventData&) override { Note("exit"); }

private:
    void Note(const char* kind) { g_events.push_back(std::string(name()) + ":" + kind); }
};

using Events = std::vector<std::string>;

class PointerDispatch : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        g_events.clear();
        // A (200 × 200) at the centre, B (100 × 100) over its middle as a later sibling.
        a = Box("A", {}, {200, 200});
        b = Box("B", {}, {100, 100}, {0, 0, 1, 1});
        a->gameObject()->AddComponent<PointerRecorder>();
        b->gameObject()->AddComponent<PointerRecorder>();
        // Moving the pointer away may itself send events, so the list is cleared again afterwards.
        MoveMouse(kNowhere);
        g_events.clear();
    }
    // Returns what was heard since the last call and empties the list, so that each expectation
    // covers only the steps just before it.
    Events Take() {
        Events out = g_events;
        g_events.clear();
        return out;
    }
    // A spans x from 300 to 500 and B from 350 to 450, so 320 lies in A but outside B.
    static constexpr engine::Vector2 kCentre{400, 300}, kOnlyA{320, 300}, kNowhere{-10000, -10000};
    engine::Image* a = nullptr;
    engine::Image* b = nullptr;
};

TEST_F(PointerDispatch, TheTopmostElementGetsTheWholeTap) {
    Tap(kCentre);
    // A tap starts by bringing the pointer over the element, hence the enter; the up is told
    // before the click. A lies under the same point and hears nothing.
    EXPECT_EQ(Take(), (Events{"B:enter", "B:down", "B:up", "B:click"}));
}

TEST_F(PointerDispatch, EnterAndExitFollowTheMovingPointer) {
    MoveMouse(kCentre);
    EXPECT_EQ(Take(), (Events{"B:enter"}));
    MoveMouse(kOnlyA);
    EXPECT_EQ(Take(), (Events{"B:exit", "A:enter"}));
    // Moving to the same place again is not a change and must stay silent.
    MoveMouse(kOnlyA);
    EXPECT_EQ(Take(), Events{});
    MoveMouse(kNowhere);
    EXPECT_EQ(Take(), (Events{"A:exit"}));
}

TEST_F(PointerDispatch, ClickOnlyWhenReleasedOverThePressedElement) {
    Press(kCentre);
    Release(kOnlyA);
    // The move to the release point is handled first, giving the exit and enter. The up then still
    // goes to B, which took the press, and no click follows.
    EXPECT_EQ(Take(), (Events{"B:enter", "B:down", "B:exit", "A:enter", "B:up"}));
    Press(kOnlyA);
    Release(kNowhere);
    // No enter for A, as the pointer was already over it from the release before.
    EXPECT_EQ(Take(), (Events{"A:down", "A:exit", "A:up"}));
}

TEST_F(PointerDispatch, SiblingOrderDecidesWhichIsOnTop) {
    b->transform()->SetAsFirstSibling();
    Tap(kCentre);
    EXPECT_EQ(Take(), (Events{"A:enter", "A:down", "A:up", "A:click"}));
}

TEST_F(PointerDispatch, NonTargetsDisabledAndInactiveElementsLetThePointerThrough) {
    struct Case {
        const char* what;
        void (*change)(engine::Image* b);
        void (*undo)(engine::Image* b);
    };
    const Case cases[] = {
        {"not a raycast target", [](engine::Image* i) { i->raycastTarget = false; },
         [](engine::Image* i) { i->raycastTarget = true; }},
        {"graphic disabled", [](engine::Image* i) { i->SetEnabled(false); },
         [](engine::Image* i) { i->SetEnabled(true); }},
        {"object inactive", [](engine::Image* i) { i->gameObject()->SetActive(false); },
         [](engine::Image* i) { i->gameObject()->SetActive(true); }},
    };
    for (auto& c : cases) {
        c.change(b);
        Tap(kCentre);
        EXPECT_EQ(Take(), (Events{"A:enter", "A:down", "A:up", "A:click"})) << c.what;
        c.undo(b);
        // Leaves the elements and drops the resulting events, so the next case starts with the
        // pointer over nothing and sees A:enter again.
        MoveMouse(kNowhere);
        Take();
    }
}

TEST_F(PointerDispatch, EventsBubbleToTheNearestAncestorWithAHandler) {
    // A child graphic without handlers inside B: B answers for it.
    Box("Inner", {}, {20, 20}, {0, 1, 0, 1}, b->transform());
    Tap(kCentre);
    // Inner is on top at this point, yet the events carry B's name, since the search for a handler
    // climbs from the hit element through its parents.
    EXPECT_EQ(Take(), (Events{"B:enter", "B:down", "B:up", "B:click"}));
    // A disabled handler does not count: the press goes on up to... nobody here.
    b->GetComponent<PointerRecorder>()->SetEnabled(false);
    Tap(kCentre);
    // A lies beneath the pointer too but is B's sibling, not its ancestor, so it does not get the
    // tap in B's place.
    EXPECT_EQ(Take(), Events{});
}

TEST_F(PointerDispatch, AHigherCanvasIsOnTopWhateverTheSceneOrder) {
    auto* top = MakeCanvas("Top", 5);
    auto* c = Element("C", top->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {50, 50});
    c->AddComponent<engine::Image>();
    c->AddComponent<PointerRecorder>();
    // Being first in the scene would put this canvas underneath if scene order decided; its
    // sorting order of 5 outranks that.
    top->transform()->SetAsFirstSibling();
    Tap(kCentre);
    EXPECT_EQ(Take(), (Events{"C:enter", "C:down", "C:up", "C:click"}));
    // Below the main canvas now, so B covers C and takes the tap.
    top->sortingOrder = -1;
    MoveMouse(kNowhere);
    Take();
    Tap(kCentre);
    EXPECT_EQ(Take(), (Events{"B:enter", "B:down", "B:up", "B:click"}));
}

TEST_F(PointerDispatch, TouchesTapAndLeave) {
    // The 7 is the touch's id, by which the queries below ask about this pointer and not the
    // mouse.
    e.input().touches.push_back({7, kCentre, engine::TouchPhase::Began});
    e.StepFrames(1);
    EXPECT_EQ(Take(), (Events{"B:enter", "B:down"}));
    EXPECT_TRUE(events->IsPointerOverGameObject(7));
    // The same entry is changed in place, so the system sees the one touch end, not a second
    // touch.
    e.input().touches[0].phase = engine::TouchPhase::Ended;
    e.StepFrames(1);
    // A finger that lifts is no longer over anything, so an exit follows the click; after a mouse
    // tap the pointer stays where it is and no exit comes.
    EXPECT_EQ(Take(), (Events{"B:up", "B:click", "B:exit"}));
    EXPECT_FALSE(events->IsPointerOverGameObject(7));
}

TEST_F(PointerDispatch, RaycastListsHitsTopmostFirst) {
    auto hits = events->RaycastAll(kCentre);
    // Both boxes cover the centre and both are listed, with the later sibling B in front.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0], b);
    EXPECT_EQ(hits[1], a);
    EXPECT_EQ(events->RaycastTopmost(kNowhere), nullptr);
}

} // namespace
