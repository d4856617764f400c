/*
 * Holds the active scene and the scene of surviving objects, and replaces the active one.
 * LoadScene only queues a name, and LoadSceneAsync starts a thread that reads and parses the file;
 * ProcessPending later finishes both on the thread that calls it. All loads end in Activate, which
 * builds the new objects before it unloads the old ones, so a file that fails leaves the current
 * scene in place. A worker shares nothing with the manager but its operation, which it hands over
 * through m_prepared.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/TextFile.h"

namespace engine {

// Returns a copy, so a caller can destroy or move roots while walking the list.
std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(m_roots.size());
    for (Transform* t : m_roots)
        out.push_back(t->gameObject());
    return out;
}

// "/UI/Panel" becomes "UI/Panel": "UI" is matched against the roots and "Panel" is left to
// Transform::Find. Roots may share a name, so when one lacks the child the search goes on with the
// next.
GameObject* Scene::FindByPath(std::string_view path) const {
    if (path.starts_with('/')) path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (Transform* r : m_roots) {
        if (r->gameObject()->name() != first) continue;
        if (slash == std::string_view::npos) return r->gameObject();
        if (Transform* t = r->Find(path.substr(slash + 1))) return t->gameObject();
    }
    return nullptr;
}

// The state is set before the callback, so code run by `completed` already sees a finished
// operation.
void AsyncOperation::MarkDone() {
    m_progress = 1;
    m_done = true;
    if (completed) completed();
}

// ---------------------------------------------------------------------------------------

SceneManager::SceneManager(Engine& engine)
    : m_engine(engine)
    , m_dontDestroy(std::make_unique<Scene>("DontDestroyOnLoad")) {
    m_activeOwned = std::make_unique<Scene>("Untitled");
    m_active = m_activeOwned.get();
}

SceneManager::~SceneManager() {
    // Destroying a std::thread that is still joinable ends the program, so this waits for reads
    // still under way.
    for (auto& w : m_workers)
        if (w.joinable()) w.join();
}

std::vector<Scene*> SceneManager::loadedScenes() const {
    std::vector<Scene*> out;
    LoadedScenes(out);
    return out;
}

void SceneManager::LoadedScenes(std::vector<Scene*>& out) const {
    out.clear();
    if (m_active) out.push_back(m_active);
    out.push_back(m_dontDestroy.get());
}

// Does not check the name; SceneExists has to accept it before the file is read.
std::filesystem::path SceneManager::ScenePath(const std::string& name) const {
    return m_engine.config().resourceDir / "Scenes" / (name + ".scene");
}

bool SceneManager::SceneExists(const std::string& name) const {
    // Names come from data and game code; keep them to plain file names inside Scenes/.
    if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
        name.find("..") != std::string::npos)
        return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(ScenePath(name), ec);
}

void SceneManager::LoadScene(const std::string& name) {
    if (!SceneExists(name)) {
        Log::EngineF(LogLevel::Error, "scene", "no scene named \"{}\" ({})", name, ScenePath(name).string());
        return;
    }
    // Only the last request counts: LoadScene("A") followed by LoadScene("B") in one frame loads
    // just B.
    m_pendingLoad = name;
}

namespace {
// Also runs on worker threads, so it reports through `error` and leaves logging to the caller.
bool ReadSceneFile(const std::filesystem::path& file, std::shared_ptr<Value>& out, std::string& error) {
    std::string text;
    if (!ReadTextFile(file, text, error)) return false;
    JsonError parseError;
    auto v = ParseJson(text, &parseError);
    if (!v) {
        error = file.string() + ": " + parseError.message;
        return false;
    }
    out = std::make_shared<Value>(std::move(*v));
    return true;
}
} // namespace

bool SceneManager::LoadSceneNow(const std::string& name) {
    if (!SceneExists(name)) {
        Log::EngineF(LogLevel::Error, "scene", "no scene named \"{}\" ({})", name, ScenePath(name).string());
        return false;
    }
    std::shared_ptr<Value> doc;
    std::string error;
    if (!ReadSceneFile(ScenePath(name), doc, error)) {
        Log::Engine(LogLevel::Error, "scene", error);
        return false;
    }
    return Activate(name, *doc);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    op->m_sceneName = name;
    if (!SceneExists(name)) {
        Log::EngineF(LogLevel::Error, "scene", "no scene named \"{}\" ({})", name, ScenePath(name).string());
        op->m_error = "no such scene";
        // The operation is finished before it is returned, so a routine that awaits it does not
        // suspend.
        op->MarkDone();
        return op;
    }
    m_async.push_back(op);
    // The worker only reads and parses; objects are built on the main thread.
    m_workers.emplace_back([op, file = ScenePath(name)] {
        std::shared_ptr<Value> doc;
        std::string error;
        if (ReadSceneFile(file, doc, error))
            op->m_data = std::move(doc);
        else
            op->m_error = std::move(error);
        // Must stay the worker's last access to the operation. The release pairs with the acquire
        // in ProcessPending and makes m_data and m_error visible there.
        op->m_prepared.store(true, std::memory_order_release);
    });
    return op;
}

Scene* SceneManager::CreateScene(const std::string& name) {
    UnloadActive();
    m_activeOwned = std::make_unique<Scene>(name);
    m_active = m_activeOwned.get();
    return m_active;
}

void SceneManager::UnloadActive() {
    if (!m_active) return;
    // Relies on DestroyNow taking the object out of m_roots; the loop would not end otherwise.
    while (!m_active->m_roots.empty())
        m_engine.DestroyNow(m_active->m_roots.back()->gameObject(), true);
    m_active->m_loaded = false;
}

bool SceneManager::Activate(const std::string& name, const Value& doc) {
    std::string file = ScenePath(name).string();
    std::vector<GameObject*> roots;
    std::string error;
    if (!SceneLoader::BuildScene(m_engine, doc, file, roots, error)) {
        Log::Engine(LogLevel::Error, "scene", error);
        return false;
    }
    UnloadActive();
    // This destroys the previous Scene object, so a Scene pointer kept from before is dead and
    // m_active has to be renewed at once.
    m_activeOwned = std::make_unique<Scene>(name);
    m_active = m_activeOwned.get();
    // Every created step of the new scene runs before any Start.
    for (GameObject* r : roots)
        m_engine.PlaceTree(r, m_active, nullptr, false);
    Log::EngineF(LogLevel::Info, "scene", "loaded \"{}\"", name);
    return true;
}

// Threads are not matched to operations, so they are joined only when no operation is left
// unfinished. One operation held back by allowSceneActivation therefore keeps all finished threads
// waiting in the list.
void SceneManager::JoinFinishedWorkers() {
    bool anyPending = false;
    for (auto& op : m_async)
        anyPending |= !op->m_done;
    if (anyPending) return;
    for (auto& w : m_workers)
        if (w.joinable()) w.join();
    m_workers.clear();
}

void SceneManager::ProcessPending() {
    if (m_processing) return;
    m_processing = true;
    if (!m_pendingLoad.empty()) {
        // Taken out before loading, so that a LoadScene call made while this scene loads is kept
        // for the next round.
        std::string name = std::move(m_pendingLoad);
        m_pendingLoad.clear();
        LoadSceneNow(name);
    }
    for (size_t i = 0; i < m_async.size();) {
        auto op = m_async[i];
        if (!op->m_prepared.load(std::memory_order_acquire)) {
            // An estimate, not a measure of the read: it grows by 0.05 a call and reaches the 0.85
            // cap after about 17 calls.
            op->SetProgress(std::min(0.85f, op->progress() + 0.05f));
            ++i;
            continue;
        }
        if (!op->m_error.empty()) {
            Log::Engine(LogLevel::Error, "scene", op->m_error);
        } else {
            op->SetProgress(0.9f);
            // A held operation stays in the list without blocking the ones after it.
            if (!op->allowSceneActivation) {
                ++i;
                continue;
            }
            Activate(op->m_sceneName, *op->m_data);
        }
        // The next operation moves into slot i, so i is not advanced. Erasing comes before
        // MarkDone because the callback may start another load and add to m_async; the local `op`
        // keeps this one alive.
        m_async.erase(m_async.begin() + long(i));
        op->MarkDone();
    }
    JoinFinishedWorkers();
    m_processing = false;
}

} // namespace engine
