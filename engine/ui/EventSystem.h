#pragma once
// Pointer events for the interface. At the start of every frame (before Starts and
// Updates) it reads the mouse and the touches from InputState, finds the topmost raycast
// target under each pointer (higher canvases first, then later elements in scene order)
// and sends down / up / click / enter / exit to the handler components of the hit object
// or of its nearest ancestor with a handler. Install one per engine:
//   engine.AddSystem(std::make_unique<EventSystem>(engine));
#include <map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class GameObject;
class Graphic;

class EventSystem : public EngineSystem {
public:
    explicit EventSystem(Engine& engine);
    ~EventSystem() override;

    /// The event system of the current engine; nullptr when none was installed.
    static EventSystem* current();

    void BeginFrame() override;

    /// Graphics hit at a screen point, topmost first.
    std::vector<Graphic*> RaycastAll(Vector2 screenPoint) const;
    /// The object of the topmost hit graphic; nullptr when the point hits nothing.
    GameObject* RaycastTopmost(Vector2 screenPoint) const;
    /// Whether the pointer (mouse: PointerEventData::kMouse, or a finger id) is over an element.
    bool IsPointerOverGameObject(int pointerId = PointerEventData::kMouse) const;

    /// One pointer's state this frame: where it is and whether it went down / up.
    void ProcessPointer(int pointerId, Vector2 position, bool pressed, bool released);

private:
    void ProcessInput();
    Engine& m_engine;
    std::map<int, PointerEventData> m_pointers;
    bool m_mouseSeen = false;
};

} // namespace engine
