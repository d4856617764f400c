#pragma once
// The engine: owns every scene object, runs the frame loop and holds the per-run services
// (time, input, screen, application, scheduler, scenes, resources, settings).
// One engine is current at a time; the static facades (Time, Input, ...) read it.
// Tests create one per case and step it frame by frame.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"

namespace engine {

class GameObject;
class Component;
class Behaviour;
class Transform;
class Scene;
class SceneManager;
class ResourceCache;
class SettingsStore;

/// A subsystem that plugs into the frame loop (physics, rendering, audio ...).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    /// Start of the frame, after input and the main-thread queue.
    virtual void BeginFrame() {}
    /// One fixed step of `dt` seconds, after the behaviours' FixedUpdate.
    virtual void FixedStep(float dt) { (void)dt; }
    /// After the behaviours' Update, delayed calls and routines, before LateUpdate: animation
    /// poses and tweens, so that LateUpdate (cameras following targets) sees this frame's values.
    virtual void Update() {}
    /// After LateUpdate: draw the frame.
    virtual void Render() {}
    /// End of the frame, after the end-of-frame waiters and destruction.
    virtual void EndFrame() {}
    /// A component is about to be destroyed (systems drop what they hold for it).
    virtual void OnComponentDestroyed(Component* c) { (void)c; }
};

struct EngineConfig {
    std::filesystem::path resourceDir; // resources/ (default: the source tree's)
    std::filesystem::path dataDir;     // empty: no settings store is opened
    uint64_t seed = 0;                 // 0: seeded from the clock
    int screenWidth = 1334;
    int screenHeight = 750;
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    SystemLanguage language = SystemLanguage::English;
    bool offline = false;
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    /// Runs one frame whose real length was `unscaledDt` seconds.
    void Step(float unscaledDt);
    /// Runs `n` frames of `dt` each (headless and tests).
    void StepFrames(int n, float dt = 1.f / 30);
    /// Ends the run: OnApplicationQuit once on every created component of the loaded
    /// scenes, before anything is torn down. Later calls do nothing; the destructor calls it
    /// when nobody did.
    void Shutdown();
    bool isShutDown() const { return m_shutDown; }

    // --- objects ---
    GameObject* CreateObject(std::string name, Scene* scene, bool rect);
    /// Destroys at the end of this frame (or after `delay` seconds of game time).
    void Destroy(Object* o, float delay = 0);
    /// Destroys now. Not for use while the engine walks the object lists (inside updates
    /// prefer Destroy); used by scene unloading and shutdown.
    void DestroyImmediate(Object* o);
    /// Clones an object tree (a template or a live object); references inside the tree
    /// point into the copy. The copy goes under `parent` (or to the active scene's roots).
    GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr,
                            bool worldPositionStays = false);
    /// Moves the object's root into the scene that survives scene loads.
    void DontDestroyOnLoad(GameObject* go);
    size_t objectCount() const { return m_objects.size(); }

    // --- services ---
    TimeState& time() { return m_time; }
    InputState& input() { return m_input; }
    ScreenState& screen() { return m_screen; }
    ApplicationState& application() { return m_app; }
    Scheduler& scheduler() { return m_scheduler; }
    SceneManager& scenes() { return *m_scenes; }
    ResourceCache& resources() { return *m_resources; }
    /// The settings store, or nullptr when no data directory was given.
    SettingsStore* settings() { return m_settings.get(); }
    const EngineConfig& config() const { return m_config; }

    void AddSystem(std::unique_ptr<EngineSystem> system);
    template <class T> T* GetSystem() const {
        for (auto& s : m_systems)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    /// Every live component of type T in loaded scenes, active ones first, in scene order.
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    /// Objects of loaded scenes in scene order (roots, then depth first); templates excluded.
    std::vector<GameObject*> SceneObjects() const;

    // Lifecycle plumbing used by GameObject and Behaviour.
    void OnComponentAdded(Component* c);
    void OnActivated(GameObject* go);
    void OnDeactivated(GameObject* go);
    void OnBehaviourEnabled(Behaviour* b, bool enabled);
    /// Runs the created step (and enable) of every component in an object tree that has just
    /// become active in the hierarchy, object by object in tree order.
    void ActivateTree(GameObject* go);
    void DeactivateTree(GameObject* go);
    /// Puts a detached tree (built from data or cloned) into a scene or under a parent and
    /// activates it; created steps of the whole tree run before any Start.
    void PlaceTree(GameObject* root, Scene* scene, Transform* parent, bool worldPositionStays);

private:
    friend class SceneManager;
    friend class GameObject;
    void RunStarts();
    void RunFixedSteps();
    void ProcessDestroyQueue();
    void DestroyNow(GameObject* go, bool callbacks);
    void DestroyComponentNow(Component* c);
    void Unregister(GameObject* go);
    void CallAwakeAndEnable(Component* c);
    void EnableBehaviour(Behaviour* b);
    void DisableBehaviour(Behaviour* b);
    template <class F> void ForEachBehaviour(F&& f);

    EngineConfig m_config;
    Engine* m_previous = nullptr;
    TimeState m_time;
    InputState m_input;
    ScreenState m_screen;
    ApplicationState m_app;
    Scheduler m_scheduler;
    std::unique_ptr<SceneManager> m_scenes;
    std::unique_ptr<ResourceCache> m_resources;
    std::unique_ptr<SettingsStore> m_settings;
    std::vector<std::unique_ptr<EngineSystem>> m_systems;

    std::vector<std::unique_ptr<GameObject>> m_objects;
    std::vector<Behaviour*> m_behaviours; // update order; null where destroyed
    bool m_behaviourGaps = false;         // some slot of m_behaviours is null
    std::vector<ObjectId> m_startQueue;
    struct PendingDestroy {
        ObjectId id;
        double at;
    };
    std::vector<PendingDestroy> m_destroyQueue;
    double m_accumulator = 0;
    double m_realStart = 0;
    bool m_shuttingDown = false;
    bool m_shutDown = false;
};

template <class T> std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> active, inactive;
    for (GameObject* go : SceneObjects())
        for (Component* c : go->components())
            if (auto* t = dynamic_cast<T*>(c)) {
                if (go->activeInHierarchy())
                    active.push_back(t);
                else if (includeInactive)
                    inactive.push_back(t);
            }
    active.insert(active.end(), inactive.begin(), inactive.end());
    return active;
}

/// Static conveniences in the style game code expects.
inline void Destroy(Object* o, float delay = 0) {
    Engine::Current().Destroy(o, delay);
}
inline void DontDestroyOnLoad(GameObject* go) {
    Engine::Current().DontDestroyOnLoad(go);
}
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr,
                        bool worldPositionStays = false);
/// Clones the component's object and returns the matching component of the copy.
template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(const T* original, Transform* parent = nullptr,
                                                        bool worldPositionStays = false) {
    if (!original || !original->gameObject()) return nullptr;
    const GameObject* src = original->gameObject();
    GameObject* copy = Instantiate(src, parent, worldPositionStays);
    if (!copy) return nullptr;
    auto& from = src->components();
    for (size_t i = 0; i < from.size() && i < copy->components().size(); ++i)
        if (from[i] == original) return dynamic_cast<T*>(copy->components()[i]);
    return nullptr;
}

} // namespace engine
