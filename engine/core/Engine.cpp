/*
 * Runs the frame loop and the life of scene objects, from creation through activation to
 * destruction. Step advances the clock, then drives starts, fixed steps, updates, scheduled
 * routines, rendering and destruction in a set order. Per-component flags such as m_awoken,
 * m_enableCalled and m_started record which callbacks have been given, so the activation and
 * destruction paths can overlap without repeating them. The start and destroy queues hold ids,
 * because an object may be gone when its turn comes. Constructing an engine makes it current and
 * destroying it restores the previous one, so nested engines must end in reverse order.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/ResourceCache.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/TypeRegistration.h"

#ifndef STONEDELVER_RESOURCE_DIR
// Fallback when the build defines no directory. It is a relative path, so the file system resolves
// it against the working directory.
#define STONEDELVER_RESOURCE_DIR "resources"
#endif

namespace engine {

namespace {
Engine* g_current = nullptr;

// Reads the monotonic clock, which changes to the wall clock do not move. Its zero point is
// arbitrary, so a reading has meaning only as a difference from another.
double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Appends a parent before its children, depth first. DestroyNow depends on this order when it
// walks the list backwards to free descendants before their ancestors.
void CollectTree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* c : go->transform()->children())
        CollectTree(c->gameObject(), out);
}
} // namespace

Engine::Engine(EngineConfig config)
    : m_config(std::move(config)) {
    // Set before the services are built, so code reached from this constructor already finds this
    // engine through Current. The services themselves are null until their lines below have run.
    m_previous = g_current;
    g_current = this;
    MainThread::Adopt();
    if (m_config.resourceDir.empty()) m_config.resourceDir = STONEDELVER_RESOURCE_DIR;
    m_app.platform = m_config.platform;
    m_app.systemLanguage = m_config.language;
    m_app.reachability = m_config.offline ? NetworkReachability::NotReachable
                                          : NetworkReachability::ReachableViaLocalAreaNetwork;
    m_app.dataPath = m_config.dataDir;
    m_app.resourcePath = m_config.resourceDir;
    m_screen.width = m_config.screenWidth;
    m_screen.height = m_config.screenHeight;
    Random::InitState(m_config.seed ? m_config.seed
                                    : uint64_t(std::chrono::system_clock::now().time_since_epoch().count()));
    RegisterCoreTypes();
    m_realStart = SteadySeconds();
    m_scenes = std::make_unique<SceneManager>(*this);
    m_resources = std::make_unique<ResourceCache>(*this, m_config.resourceDir);
    if (!m_config.dataDir.empty())
        m_settings = std::make_unique<SettingsStore>(m_config.dataDir / "settings.db");
    // Passes null when there is no data directory, which also replaces a store that an outer
    // engine may have set.
    Prefs::Use(m_settings.get());
}

void Engine::Shutdown() {
    if (m_shutDown) return;
    // Set before the hooks run, so a hook that calls Shutdown again returns at once instead of
    // notifying everyone twice.
    m_shutDown = true;
    // Ids, not pointers: a quit hook may destroy other objects.
    std::vector<ObjectId> ids;
    for (GameObject* go : SceneObjects())
        for (Component* c : go->components())
            if (c->isAwake()) ids.push_back(c->id());
    for (ObjectId id : ids)
        if (auto* c = dynamic_cast<Component*>(ObjectTable::Find(id))) c->OnApplicationQuit();
}

// Tears down in dependency order. Objects go first, because DestroyNow still reaches into the
// systems, the scheduler and the scenes' root lists. The engine stays current until the last line,
// so OnDisable and OnDestroy can still use the static facades.
Engine::~Engine() {
    Shutdown();
    m_shuttingDown = true;
    // Scene objects get their OnDisable/OnDestroy; templates never ran, so they just go.
    for (Scene* s : m_scenes->loadedScenes())
        while (!s->m_roots.empty())
            DestroyNow(s->m_roots.back()->gameObject(), true);
    // Takes the last object again on each turn, because destroying its whole tree removes several
    // entries and reorders the rest.
    while (!m_objects.empty()) {
        GameObject* go = m_objects.back().get();
        DestroyNow(go->transform()->root()->gameObject(), false);
    }
    m_resources.reset();
    m_scenes.reset();
    m_systems.clear();
    MainThread::Clear();
    // Detaches Prefs before the store is freed, so it is not left with a dangling pointer.
    Prefs::Use(nullptr);
    if (m_settings) m_settings->Checkpoint();
    m_settings.reset();
    g_current = m_previous;
}

Engine& Engine::Current() {
    assert(g_current && "no engine is running");
    return *g_current;
}

bool Engine::HasCurrent() {
    return g_current != nullptr;
}

void Engine::AddSystem(std::unique_ptr<EngineSystem> system) {
    m_systems.push_back(std::move(system));
}

// ---------------------------------------------------------------------------------------
// Frame

template <class F> void Engine::ForEachBehaviour(F&& f) {
    // Behaviours enabled during the pass join the list at its end and wait for their Start.
    const size_t n = m_behaviours.size();
    // Goes by index because a callback may enable a behaviour and make the vector reallocate. A
    // slot emptied by DisableBehaviour is skipped, so a behaviour switched off earlier in the same
    // pass gets no call.
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = m_behaviours[i];
        if (b && b->m_started) f(b);
    }
}

void Engine::Step(float unscaledDt) {
    // A negative length becomes 0 and a long stall is cut to maximumDeltaTime. The cut value feeds
    // both clocks: with a maximum of 0.1 and a timeScale of 0.5, a frame of 0.5 s adds 0.1 to
    // unscaledTime and 0.05 to time.
    unscaledDt = std::clamp(unscaledDt, 0.f, m_time.maximumDeltaTime);
    m_time.unscaledDeltaTime = unscaledDt;
    m_time.deltaTime = unscaledDt * m_time.timeScale;
    m_time.unscaledTime += unscaledDt;
    m_time.time += m_time.deltaTime;
    ++m_time.frameCount;
    m_scheduler.SetClock(m_time.time, m_time.frameCount);

    MainThread::Drain();
    for (auto& s : m_systems)
        s->BeginFrame();
    RunStarts();
    RunFixedSteps();
    ForEachBehaviour([](Behaviour* b) { b->Update(); });
    m_scheduler.RunDueInvokes();
    m_scheduler.ResumeFrameWaits();
    for (auto& s : m_systems)
        s->Update();
    ForEachBehaviour([](Behaviour* b) { b->LateUpdate(); });
    for (auto& s : m_systems)
        s->Render();
    m_scheduler.ResumeEndOfFrameWaits();
    // Objects queued by Destroy are freed here, after updates, rendering and end-of-frame
    // routines, so a Destroy call inside an update does not pull the object from under its
    // callers. Pending scene work follows once they are gone.
    ProcessDestroyQueue();
    m_scenes->ProcessPending();
    for (auto& s : m_systems)
        s->EndFrame();
    m_input.BeginFrame();

    // Closing the gaps touches every behaviour: only in frames that made some.
    if (m_behaviourGaps) {
        // Compaction waits until no pass is walking the list. The indexes must be rewritten with
        // it, since DisableBehaviour writes null through m_updateIndex and a stale index would
        // silence another behaviour.
        m_behaviourGaps = false;
        std::erase(m_behaviours, nullptr);
        for (size_t i = 0; i < m_behaviours.size(); ++i)
            m_behaviours[i]->m_updateIndex = int(i);
    }
}

void Engine::StepFrames(int n, float dt) {
    // The quit flag is tested before each frame, so a quit requested in frame 3 of 10 lets that
    // frame finish and skips the other 7.
    for (int i = 0; i < n && !m_app.quitRequested; ++i)
        Step(dt);
}

void Engine::RunStarts() {
    // A Start may enable further behaviours; they start in the same pass, within reason.
    for (int round = 0; round < 64 && !m_startQueue.empty(); ++round) {
        // The queue is moved out because Start can enable behaviours, which appends to
        // m_startQueue. Those form the next round; whatever is left after 64 rounds waits for the
        // next frame.
        auto queue = std::move(m_startQueue);
        m_startQueue.clear();
        for (ObjectId id : queue) {
            auto* b = dynamic_cast<Behaviour*>(ObjectTable::Find(id));
            if (!b) continue;
            // Cleared before the checks below. A behaviour that was disabled before its Start is
            // dropped here, and the cleared flag lets EnableBehaviour queue it again later.
            b->m_startQueued = false;
            if (b->m_started || !b->m_enableCalled || b->IsDestroying()) continue;
            b->m_started = true;
            b->Start();
        }
    }
}

// Turns variable frame time into steps of equal length and carries the remainder over. With a
// fixed step of 0.02, a frame of 0.05 runs two steps and leaves about 0.01 for the next frame. The
// time added is scaled, so a timeScale of 0 adds no steps.
void Engine::RunFixedSteps() {
    const float dt = m_time.fixedDeltaTime;
    m_accumulator += m_time.deltaTime;
    const float frameDelta = m_time.deltaTime;
    // The small tolerance keeps rounding errors from delaying a step that is due; the accumulator
    // may end up a hair below zero.
    while (m_accumulator >= dt - 1e-9) {
        m_accumulator -= dt;
        m_time.inFixedStep = true;
        // FixedUpdate code that reads deltaTime sees the step length. The frame's own value is put
        // back after the loop, for Update.
        m_time.deltaTime = dt;
        m_time.fixedTime += dt;
        ForEachBehaviour([](Behaviour* b) { b->FixedUpdate(); });
        for (auto& s : m_systems)
            s->FixedStep(dt);
        m_time.inFixedStep = false;
    }
    m_time.deltaTime = frameDelta;
}

// ---------------------------------------------------------------------------------------
// Objects

GameObject* Engine::CreateObject(std::string name, Scene* scene, bool rect) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name), rect));
    GameObject* go = owned.get();
    // The object remembers its slot in m_objects so that Unregister can find it without a search.
    go->m_engineIndex = m_objects.size();
    m_objects.push_back(std::move(owned));
    go->m_scene = scene;
    // With a scene, the object becomes an active root at once, and its transform is marked as
    // already awoken and enabled so it gets no callbacks for that. Without one it stays inactive
    // and detached, as templates and trees under construction need, until PlaceTree puts it
    // somewhere.
    if (scene) {
        scene->m_roots.push_back(go->transform());
        go->m_activeInHierarchy = true;
        go->transform()->m_awoken = true;
        go->transform()->m_enableCalled = true;
    }
    return go;
}

// Removes in constant time by swapping with the last entry. With 5 objects, removing index 1 moves
// the object from slot 4 into slot 1 and updates its index, so the order of m_objects is not
// creation order.
void Engine::Unregister(GameObject* go) {
    size_t i = go->m_engineIndex;
    assert(i < m_objects.size() && m_objects[i].get() == go);
    if (i + 1 != m_objects.size()) {
        std::swap(m_objects[i], m_objects.back());
        m_objects[i]->m_engineIndex = i;
    }
    m_objects.pop_back(); // deletes the object and its components
}

// On an inactive object nothing runs yet; ActivateTree makes the same call when the object becomes
// active.
void Engine::OnComponentAdded(Component* c) {
    if (c->m_gameObject->activeInHierarchy()) CallAwakeAndEnable(c);
}

void Engine::CallAwakeAndEnable(Component* c) {
    GameObject* go = c->m_gameObject;
    if (!c->m_awoken) {
        // Set before the call, so an Awake that toggles its own object does not cause a second
        // Awake.
        c->m_awoken = true;
        c->Awake();
    }
    // Awake may have deactivated the object or destroyed the component.
    if (!go->activeInHierarchy() || c->IsDestroying() || c->m_enableCalled || !c->IsEnabledComponent())
        return;
    c->m_enableCalled = true;
    // Joins the update list before OnEnable runs, so an OnEnable that disables the behaviour again
    // finds a slot to clear.
    if (auto* b = dynamic_cast<Behaviour*>(c)) EnableBehaviour(b);
    c->OnEnable();
}

// Both halves can be repeated without effect. A behaviour switched off and on before its Start is
// queued once, but its new slot is at the end of the update order.
void Engine::EnableBehaviour(Behaviour* b) {
    if (b->m_updateIndex < 0) {
        b->m_updateIndex = int(m_behaviours.size());
        m_behaviours.push_back(b);
    }
    if (!b->m_started && !b->m_startQueued) {
        b->m_startQueued = true;
        m_startQueue.push_back(b->id());
    }
}

void Engine::DisableBehaviour(Behaviour* b) {
    if (b->m_updateIndex >= 0) {
        // The slot is emptied rather than erased, because erasing would shift the entries under a
        // running ForEachBehaviour and spoil the other stored indexes. A second call finds -1 and
        // does nothing, which the destruction paths rely on.
        m_behaviours[size_t(b->m_updateIndex)] = nullptr;
        b->m_updateIndex = -1;
        m_behaviourGaps = true;
    }
}

void Engine::OnBehaviourEnabled(Behaviour* b, bool enabled) {
    // A change on an inactive or not yet awoken behaviour has no callback here; CallAwakeAndEnable
    // checks the enabled state when the object is activated.
    if (!b->m_awoken || !b->gameObject()->activeInHierarchy() || b->IsDestroying()) return;
    if (enabled && !b->m_enableCalled) {
        b->m_enableCalled = true;
        EnableBehaviour(b);
        b->OnEnable();
    } else if (!enabled && b->m_enableCalled) {
        b->m_enableCalled = false;
        DisableBehaviour(b);
        b->OnDisable();
    }
}

// Works in two passes: the whole tree is marked active first, then the callbacks run, so an Awake
// in the parent already sees its children as active. A child that is switched off itself stops the
// descent, and its subtree stays inactive.
void Engine::ActivateTree(GameObject* root) {
    std::vector<GameObject*> list;
    auto collect = [&](auto&& self, GameObject* g) -> void {
        if (!g->m_activeSelf || g->m_activeInHierarchy) return;
        g->m_activeInHierarchy = true;
        list.push_back(g);
        for (Transform* c : g->transform()->children())
            self(self, c->gameObject());
    };
    collect(collect, root);
    for (GameObject* g : list)
        for (size_t i = 0; i < g->m_components.size() && g->m_activeInHierarchy; ++i)
            CallAwakeAndEnable(g->m_components[i]);
}

void Engine::DeactivateTree(GameObject* root) {
    std::vector<GameObject*> list;
    auto collect = [&](auto&& self, GameObject* g) -> void {
        if (!g->m_activeInHierarchy) return;
        g->m_activeInHierarchy = false;
        list.push_back(g);
        for (Transform* c : g->transform()->children())
            self(self, c->gameObject());
    };
    collect(collect, root);
    for (GameObject* g : list)
        for (size_t i = 0; i < g->m_components.size(); ++i) {
            Component* c = g->m_components[i];
            if (c->m_enableCalled) {
                // Clearing this flag while m_awoken stays set means a later activation repeats
                // OnEnable but not Awake.
                c->m_enableCalled = false;
                if (auto* b = dynamic_cast<Behaviour*>(c)) DisableBehaviour(b);
                c->OnDisable();
            }
            // Routines belong to an active object; delayed calls do not.
            m_scheduler.StopAll(c->id());
        }
}

void Engine::PlaceTree(GameObject* root, Scene* scene, Transform* parent, bool worldPositionStays) {
    Transform* t = root->transform();
    // Read before attaching, while the local values still equal the world values; afterwards they
    // would be relative to the parent.
    Vector3 pos = t->localPosition();
    float rot = t->localRotation();
    Vector3 scale = t->localScale();
    root->SetSceneRecursive(scene);
    if (parent) {
        parent->AttachChild(t, -1);
        // A detached tree's local values are its world values.
        if (worldPositionStays) t->SetWorldPlacement(pos, rot, scale);
    } else if (scene) {
        scene->m_roots.push_back(t);
    }
    // With no scene, or under an inactive parent, the tree is linked but gets no callbacks yet.
    if (scene && root->m_activeSelf && root->ParentActive()) ActivateTree(root);
}

GameObject* Engine::Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
    if (!original) {
        Log::Engine(LogLevel::Error, "object", "Instantiate of nothing");
        return nullptr;
    }
    GameObject* copy = SceneLoader::Clone(*this, *original);
    if (!copy) return nullptr;
    copy->SetName(original->name() + "(Clone)");
    Scene* scene = parent ? parent->gameObject()->scene() : m_scenes->GetActiveScene();
    PlaceTree(copy, scene, parent, worldPositionStays);
    return copy;
}

GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
    return Engine::Current().Instantiate(original, parent, worldPositionStays);
}

void Engine::DontDestroyOnLoad(GameObject* go) {
    if (!go || go->isTemplate()) return;
    GameObject* root = go->transform()->root()->gameObject();
    Scene* target = m_scenes->dontDestroyScene();
    if (root->scene() == target) return;
    // Must come before SetSceneRecursive, after which scene() would name the target and the old
    // root list would keep the entry.
    std::erase(root->scene()->m_roots, root->transform());
    root->SetSceneRecursive(target);
    target->m_roots.push_back(root->transform());
}

std::vector<GameObject*> Engine::SceneObjects() const {
    std::vector<GameObject*> out;
    out.reserve(m_objects.size());
    for (Scene* s : m_scenes->loadedScenes())
        for (Transform* r : s->roots())
            CollectTree(r->gameObject(), out);
    return out;
}

// ---------------------------------------------------------------------------------------
// Destruction

void Engine::Destroy(Object* o, float delay) {
    if (!o) return;
    if (dynamic_cast<Transform*>(o)) {
        Log::Engine(LogLevel::Error, "object",
                    "a transform cannot be destroyed on its own; destroy its object");
        return;
    }
    if (delay > 0) {
        // A delayed request leaves m_destroying unset, so the object behaves normally until then.
        // Asked for at time 10 with a delay of 0.5, it falls due in the first frame whose time
        // reaches 10.5.
        m_destroyQueue.push_back({o->id(), m_time.time + delay});
        return;
    }
    // Marking the whole tree now, ahead of the actual removal, keeps its behaviours from getting a
    // Start or being enabled in the rest of the frame.
    o->m_destroying = true;
    if (auto* go = dynamic_cast<GameObject*>(o)) {
        std::vector<GameObject*> tree;
        CollectTree(go, tree);
        for (GameObject* g : tree) {
            g->m_destroying = true;
            for (Component* c : g->m_components)
                c->m_destroying = true;
        }
    }
    // The time -1 lies before any game time, so the entry is due at the next pass.
    m_destroyQueue.push_back({o->id(), -1});
}

void Engine::DestroyImmediate(Object* o) {
    if (!o) return;
    if (auto* go = dynamic_cast<GameObject*>(o))
        DestroyNow(go, true);
    else if (auto* c = dynamic_cast<Component*>(o))
        DestroyComponentNow(c);
}

void Engine::ProcessDestroyQueue() {
    // OnDestroy may destroy more; those go in the same frame, up to a sane depth.
    for (int round = 0; round < 16 && !m_destroyQueue.empty(); ++round) {
        // Due and later entries are separated before any callback runs, because OnDestroy may call
        // Destroy and append to m_destroyQueue. An object queued twice is found missing by the id
        // lookup the second time.
        std::vector<ObjectId> due;
        std::vector<PendingDestroy> later;
        for (auto& p : m_destroyQueue) {
            if (p.at <= m_time.time)
                due.push_back(p.id);
            else
                later.push_back(p);
        }
        m_destroyQueue = std::move(later);
        if (due.empty()) return;
        for (ObjectId id : due) {
            Object* o = ObjectTable::Find(id);
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o))
                DestroyNow(go, true);
            else if (auto* c = dynamic_cast<Component*>(o))
                DestroyComponentNow(c);
        }
    }
}

void Engine::DestroyNow(GameObject* go, bool callbacks) {
    // The id is saved while the object is known to exist, since go may dangle once the OnDisable
    // calls have run.
    ObjectId rootId = go->id();
    if (callbacks && go->m_activeInHierarchy) DeactivateTree(go);
    if (!ObjectTable::Find(rootId)) return; // an OnDisable destroyed it already
    std::vector<GameObject*> tree;
    CollectTree(go, tree);
    for (GameObject* g : tree) {
        g->m_destroying = true;
        for (Component* c : g->m_components)
            c->m_destroying = true;
    }
    if (callbacks)
        for (GameObject* g : tree)
            for (size_t i = 0; i < g->m_components.size(); ++i)
                if (g->m_components[i]->m_awoken) g->m_components[i]->OnDestroy();
    // All OnDestroy callbacks are over before the scheduler and systems let go of the components,
    // and nothing has been freed yet, so those callbacks can still reach the rest of the tree.
    for (GameObject* g : tree)
        for (Component* c : g->m_components) {
            m_scheduler.StopAll(c->id());
            m_scheduler.CancelInvoke(c->id(), {});
            if (auto* b = dynamic_cast<Behaviour*>(c)) DisableBehaviour(b);
            for (auto& s : m_systems)
                s->OnComponentDestroyed(c);
        }
    Transform* t = go->transform();
    if (t->parent())
        t->parent()->DetachChild(t);
    else if (go->scene())
        std::erase(go->scene()->m_roots, t);
    // Backwards through the parent-first list, so children are freed before their parents.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it)
        Unregister(*it);
}

void Engine::DestroyComponentNow(Component* c) {
    // A transform goes with its object and is ignored here.
    if (dynamic_cast<Transform*>(c)) return;
    GameObject* go = c->m_gameObject;
    ObjectId id = c->id();
    c->m_destroying = true;
    if (c->m_enableCalled) {
        c->m_enableCalled = false;
        if (auto* b = dynamic_cast<Behaviour*>(c)) DisableBehaviour(b);
        c->OnDisable();
    }
    if (!ObjectTable::Find(id)) return;
    if (c->m_awoken) c->OnDestroy();
    m_scheduler.StopAll(id);
    m_scheduler.CancelInvoke(id, {});
    if (auto* b = dynamic_cast<Behaviour*>(c)) DisableBehaviour(b);
    for (auto& s : m_systems)
        s->OnComponentDestroyed(c);
    auto& comps = go->m_components;
    auto it = std::find(comps.begin(), comps.end(), c);
    if (it == comps.end()) return;
    // The object's list holds plain pointers, so the entry is removed and the object told of the
    // change before the component is deleted.
    comps.erase(it);
    go->ComponentsChanged();
    delete c;
}

} // namespace engine
