#pragma once
// Components hang on scene objects. Behaviours are the components with a lifecycle the
// game code fills in. The engine calls, per behaviour:
//
//   Awake      once, when the component is added to an active object or when its object
//              first becomes active in the hierarchy ("when created"). During a scene load
//              or a clone every Awake runs before any Start.
//   OnEnable   after Awake, and each time the behaviour becomes enabled and active.
//   Start      once, before the behaviour's first Update, only while enabled and active.
//   FixedUpdate on every fixed physics step (0.02 s), before the frame's updates.
//   Update     every frame.
//   LateUpdate every frame, after all ordinary updates.
//   OnDisable  when it becomes disabled or inactive, and before OnDestroy.
//   OnDestroy  when its object goes (destruction takes effect at the end of the frame);
//              only for components whose Awake ran.
//
// Frame order: main-thread queue, pending Starts, fixed steps (+ contacts), Update,
// delayed calls and waiting routines, LateUpdate, rendering, end-of-frame waiters,
// destruction, scene switch.
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/ReflectionFwd.h"

namespace engine {

class GameObject;
class Transform;
// Routine.h: what starts and awaits routines includes it.
class Routine;
struct RoutineHandle;

class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return m_gameObject; }
    Transform* transform() const;
    /// The object's name (components have no name of their own); empty without an object.
    /// A view of the object's own text: it follows renames only until the next one.
    std::string_view name() const;

    template <class T> T* GetComponent() const;
    /// Behaviours answer their enabled flag; other components are always enabled.
    virtual bool IsEnabledComponent() const { return true; }

    /// Lifecycle hooks; see the top of this file for when each runs.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    /// Once, when the run ends (quit or window closed), on every live component, before the
    /// scene is torn down.
    virtual void OnApplicationQuit() {}

    template <class Self> static void Reflect(TypeBuilder<Self>& t) {
        t.Getter("gameObject", &Component::GameObjectRef);
        t.Getter("transform", &Component::TransformRef);
    }

    /// Its created step (Awake) has run.
    bool isAwake() const { return m_awoken; }

    Ref<GameObject> GameObjectRef() const;
    Ref<Transform> TransformRef() const;

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Engine;
    GameObject* m_gameObject = nullptr;
    bool m_awoken = false;
    bool m_enableCalled = false; // OnEnable ran and OnDisable has not yet
};

class Behaviour : public Component {
public:
    bool enabled() const { return m_enabled; }
    bool IsEnabledComponent() const override { return m_enabled; }
    /// Enabling an active behaviour runs OnEnable (and Start before its next frame);
    /// disabling runs OnDisable. Waiting routines keep running either way.
    void SetEnabled(bool on);
    /// Enabled, awake and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // --- delayed calls by name (operations registered in Reflect) ---
    /// Runs the operation `op` (no arguments) after `seconds` of game time.
    void Invoke(std::string_view op, float seconds);
    /// Runs `op` after `seconds`, then every `repeatRate` seconds.
    void InvokeRepeating(std::string_view op, float seconds, float repeatRate);
    void CancelInvoke();
    void CancelInvoke(std::string_view op);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view op) const;

    // --- waiting routines ---
    /// Runs the routine at once up to its first wait. Refused (with a log line) on an
    /// inactive object, as routines stop when their object is deactivated or destroyed.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle h);
    void StopAllCoroutines();

    template <class Self> static void Reflect(TypeBuilder<Self>& t) {
        Component::Reflect(t);
        t.Property("enabled", &Behaviour::enabled, &Behaviour::SetEnabled);
    }

private:
    friend class Engine;
    bool m_enabled = true;
    bool m_started = false;
    bool m_startQueued = false;
    int m_updateIndex = -1; // slot in the engine's update list
};

} // namespace engine
