/*
 * Turns mouse and touch state into calls on handler components. Each frame BeginFrame runs
 * ProcessInput, which refreshes the canvas layout and passes every pointer to ProcessPointer. That
 * hit-tests the position, compares the result with what m_pointers remembers for that pointer, and
 * sends exit, enter, down, up and click in that order. Handlers are looked up from the hit object
 * towards the root, and objects are remembered through Ref handles because a handler may destroy
 * them.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/IPointerUpHandler.h"

namespace engine {

namespace {

// A Behaviour must itself be enabled to receive events; any other component only needs its object
// to be active in the hierarchy.
bool Receives(Component* c) {
    if (c->IsDestroying()) return false;
    auto* b = dynamic_cast<Behaviour*>(c);
    return b ? b->isActiveAndEnabled() : c->gameObject()->activeInHierarchy();
}

template <class H> bool HasHandler(GameObject* go) {
    for (Component* c : go->components())
        if (dynamic_cast<H*>(c) && Receives(c)) return true;
    return false;
}

/// The hit object or its nearest ancestor with a handler of kind H.
template <class H> GameObject* HandlerObject(GameObject* go) {
    // A hit on a label without the handler, placed inside a button that has it, resolves to the
    // button.
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (HasHandler<H>(t->gameObject())) return t->gameObject();
    return nullptr;
}

/// Calls every handler H on the object; a handler may deactivate or destroy things on the
/// way, so the list is copied and each receiver checked again.
template <class H, class F> void Send(GameObject* go, F&& call) {
    if (!go) return;
    std::vector<Ref<Component>> targets;
    for (Component* c : go->components())
        if (dynamic_cast<H*>(c)) targets.emplace_back(c);
    for (auto& r : targets) {
        Component* c = r.Get();
        // H is a separate interface, so it is cast again from the Component handle; the cast
        // succeeds because only matching components were collected.
        if (c && Receives(c)) call(*dynamic_cast<H*>(c));
    }
}

// Appends parents before children and earlier siblings before later ones, which is the drawing
// order. An inactive object cuts off its whole subtree, while a disabled graphic drops only
// itself.
void CollectGraphics(GameObject* go, std::vector<Graphic*>& out) {
    if (!go->activeInHierarchy()) return;
    for (Component* c : go->components())
        if (auto* g = dynamic_cast<Graphic*>(c); g && g->isActiveAndEnabled()) out.push_back(g);
    for (Transform* t : go->transform()->children())
        CollectGraphics(t->gameObject(), out);
}

// The object followed by its ancestors up to the root; empty for null.
std::vector<GameObject*> Chain(GameObject* go) {
    std::vector<GameObject*> out;
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        out.push_back(t->gameObject());
    return out;
}

} // namespace

EventSystem::EventSystem(Engine& engine)
    : m_engine(engine) {}
EventSystem::~EventSystem() = default;

EventSystem* EventSystem::current() {
    return Engine::HasCurrent() ? Engine::Current().GetSystem<EventSystem>() : nullptr;
}

std::vector<Graphic*> EventSystem::RaycastAll(Vector2 screenPoint) const {
    std::vector<Canvas*> canvases = Canvas::ActiveRootCanvases();
    // Higher canvases first; of equal ones the later in the scene is on top.
    std::reverse(canvases.begin(), canvases.end());
    // The sort must be stable to keep the reversed order among equals: A(0), B(1), C(0) reverse to
    // C, B, A and sort to B, C, A.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder > b->sortingOrder; });
    std::vector<Graphic*> hits;
    for (Canvas* c : canvases) {
        std::vector<Graphic*> all;
        CollectGraphics(c->gameObject(), all);
        // Walks the drawing order backwards, so the graphic drawn last is tested first.
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if ((*it)->raycastTarget && (*it)->Raycast(screenPoint)) hits.push_back(*it);
    }
    return hits;
}

GameObject* EventSystem::RaycastTopmost(Vector2 screenPoint) const {
    auto hits = RaycastAll(screenPoint);
    return hits.empty() ? nullptr : hits.front()->gameObject();
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    // Uses find, so asking about an unknown pointer or a lifted finger gives false without
    // creating a record.
    auto it = m_pointers.find(pointerId);
    return it != m_pointers.end() && it->second.pointerEnter.Get() != nullptr;
}

void EventSystem::BeginFrame() {
    ProcessInput();
}

void EventSystem::ProcessInput() {
    // Hit tests read the rectangles, so the layout has to be brought up to date before any pointer
    // is processed.
    Canvas::ForceUpdateCanvases();
    InputState& in = m_engine.input();
    for (const Touch& t : in.touches) {
        bool began = t.phase == TouchPhase::Began;
        bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        // The release is handled at the real position first, so a tap can still click; the second,
        // far off-screen pass then sends the exits. The record is erased last, so a reused finger
        // id starts fresh.
        ProcessPointer(t.fingerId, t.position, began, ended);
        if (ended) {
            // A lifted finger is over nothing any more.
            ProcessPointer(t.fingerId, {-1e9f, -1e9f}, false, false);
            m_pointers.erase(t.fingerId);
        }
    }
    // Until the mouse moves or clicks there is no mouse: a headless run must not hover
    // whatever sits at the bottom-left corner.
    if (!m_mouseSeen)
        m_mouseSeen = in.mousePosition != Vector2{} || in.mouseDown[0] || in.mouseHeld[0] || in.mouseUp[0];
    if (m_mouseSeen)
        ProcessPointer(PointerEventData::kMouse, in.mousePosition, in.mouseDown[0], in.mouseUp[0]);
}

void EventSystem::ProcessPointer(int pointerId, Vector2 position, bool pressed, bool released) {
    PointerEventData& e = m_pointers[pointerId];
    e.pointerId = pointerId;
    e.button = 0;
    e.position = position;
    e.used = false;
    GameObject* hit = RaycastTopmost(position);

    // Enter and exit: objects left (child first) up to the common ancestor, then objects entered.
    GameObject* before = e.pointerEnter.Get();
    if (before != hit) {
        // Only the parts of the chains that differ get events. Moving from a label to an icon in
        // the same button exits the label and enters the icon; the button gets neither.
        std::vector<GameObject*> oldChain = Chain(before), newChain = Chain(hit);
        std::vector<Ref<GameObject>> exits, enters;
        for (GameObject* o : oldChain)
            if (std::find(newChain.begin(), newChain.end(), o) == newChain.end()) exits.emplace_back(o);
        for (GameObject* o : newChain)
            if (std::find(oldChain.begin(), oldChain.end(), o) == oldChain.end()) enters.emplace_back(o);
        // Stored before any handler runs, so a handler that calls IsPointerOverGameObject sees the
        // new state.
        e.pointerEnter = hit;
        for (auto& o : exits)
            Send<IPointerExitHandler>(o.Get(), [&](IPointerExitHandler& h) { h.OnPointerExit(e); });
        for (auto& o : enters)
            Send<IPointerEnterHandler>(o.Get(), [&](IPointerEnterHandler& h) { h.OnPointerEnter(e); });
    }

    if (pressed) {
        e.pressed = true;
        e.pressPosition = position;
        e.rawPointerPress = hit;
        // The nearest down handler takes the press; without one, the nearest click handler is
        // remembered so that click-only objects still work.
        GameObject* target = HandlerObject<IPointerDownHandler>(hit);
        if (target)
            Send<IPointerDownHandler>(target, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
        else
            target = HandlerObject<IPointerClickHandler>(hit);
        e.pointerPress = target;
    }

    // A release without a recorded press is ignored. Press and release in the same frame both run,
    // in this order, so a quick tap is not lost.
    if (released && e.pressed) {
        e.pressed = false;
        GameObject* press = e.pointerPress.Get();
        // The pressed object gets the up event even when the pointer has since moved off it.
        if (press) Send<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
        GameObject* clickTarget = HandlerObject<IPointerClickHandler>(hit);
        // A click needs the release to resolve to the object that took the press, so dragging off
        // before letting go cancels it.
        if (press && press == clickTarget) {
            ++e.clickCount;
            Send<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
        }
        e.pointerPress = nullptr;
        e.rawPointerPress = nullptr;
    }
}

} // namespace engine
