#pragma once
// Scenes and scene loading. A scene is a named list of root objects read from
// "Scenes/<name>.scene" under resources/. Loading replaces the active scene at the end of
// the frame; a background load prepares the scene off the main thread and activates it
// only when allowed. Objects marked to survive scene loads live in a scene of their own.
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Value.h"

namespace engine {

class Engine;
class GameObject;
class Transform;

class Scene {
public:
    explicit Scene(std::string name)
        : m_name(std::move(name)) {}
    const std::string& name() const { return m_name; }
    bool isLoaded() const { return m_loaded; }
    int rootCount() const { return int(m_roots.size()); }
    std::vector<GameObject*> GetRootGameObjects() const;
    const std::vector<Transform*>& roots() const { return m_roots; }
    /// Object by path "/Root/Child" or "Root/Child" from this scene's roots.
    GameObject* FindByPath(std::string_view path) const;

private:
    friend class Engine;
    friend class Transform;
    friend class SceneManager;
    friend class GameObject;
    std::string m_name;
    std::vector<Transform*> m_roots;
    bool m_loaded = true;
};

/// Progress of a background scene load (and of other asynchronous work routines wait on).
class AsyncOperation {
public:
    bool isDone() const { return m_done; }
    /// 0..0.9 while preparing; stays at 0.9 while activation is held back; 1 when done.
    float progress() const { return m_progress; }
    /// While false the prepared scene waits; set it to true to let the scene in.
    bool allowSceneActivation = true;
    /// Runs once on the main thread when the operation completes.
    std::function<void()> completed;

    WaitUntil operator co_await() const {
        return WaitUntil{[this] { return m_done; }};
    }

    void MarkDone();
    void SetProgress(float p) { m_progress = p; }

private:
    friend class SceneManager;
    bool m_done = false;
    float m_progress = 0;
    std::string m_sceneName;
    std::atomic<bool> m_prepared{false};
    std::shared_ptr<Value> m_data; // parsed file, written by the worker before m_prepared
    std::string m_error;
};

class SceneManager {
public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();

    Scene* GetActiveScene() const { return m_active; }
    /// The scene of objects that survive scene loads.
    Scene* dontDestroyScene() const { return m_dontDestroy.get(); }
    /// Loaded scenes: the active one, then the surviving one.
    std::vector<Scene*> loadedScenes() const;
    /// The same into `out` (replacing what it held), keeping its capacity.
    void LoadedScenes(std::vector<Scene*>& out) const;

    /// Replaces the active scene at the end of this frame. Unknown names are logged and ignored.
    void LoadScene(const std::string& name);
    /// Prepares the scene in the background; it replaces the active one once prepared and
    /// `allowSceneActivation` is true.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    /// Loads now, replacing the active scene (start-up and tests). False with a logged
    /// message naming the file and place when the scene cannot be loaded; then nothing changes.
    bool LoadSceneNow(const std::string& name);
    /// Creates an empty active scene (tests, tools).
    Scene* CreateScene(const std::string& name);
    bool SceneExists(const std::string& name) const;
    std::filesystem::path ScenePath(const std::string& name) const;

    /// The engine calls this at the end of each frame.
    void ProcessPending();

private:
    friend class Engine;
    /// Builds the scene from its parsed file and makes it the active one; false (logged) on errors.
    bool Activate(const std::string& name, const Value& doc);
    void UnloadActive();
    void JoinFinishedWorkers();

    Engine& m_engine;
    std::unique_ptr<Scene> m_activeOwned;
    Scene* m_active = nullptr;
    std::unique_ptr<Scene> m_dontDestroy;
    std::string m_pendingLoad;
    std::vector<std::shared_ptr<AsyncOperation>> m_async;
    std::vector<std::thread> m_workers;
    bool m_processing = false;
};

} // namespace engine
