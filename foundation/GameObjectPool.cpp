/*
 * Reuses scene objects through a list of idle ones, oldest first. Recycle deactivates an object,
 * moves it under the pool's root and appends it; Get takes from the front and activates it again.
 * The list and the root are held as engine::Ref and checked at each use, because the objects can
 * be destroyed outside the pool.
 */
#include "foundation/GameObjectPool.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace {
bool Alive(const engine::GameObject* go) {
    return go && !go->IsDestroying();
}
} // namespace

GameObjectPool::GameObjectPool(const std::string& name, GameObjectPoolCtrl* poolCtrl,
                               engine::Transform* parent) {
    if (name.empty()) return;
    m_poolCtrl = poolCtrl;
    m_name = name;
    m_rootParent = parent;
}

engine::Transform* GameObjectPool::Root() {
    engine::Transform* root = m_root.Get();
    // A root that still exists but is marked for destruction counts as missing and is replaced.
    if (!root || root->IsDestroying()) {
        engine::GameObject* go = engine::GameObject::Create(m_name);
        go->transform()->SetParent(m_rootParent.Get(), false);
        go->transform()->SetLocalPosition({0, 0, 0});
        m_root = go->transform();
        root = go->transform();
    }
    return root;
}

engine::GameObject* GameObjectPool::Get() {
    while (!m_GameObjectList.empty()) {
        engine::GameObject* go = m_GameObjectList.front().Get();
        m_GameObjectList.erase(m_GameObjectList.begin());
        if (!Alive(go)) continue; // destroyed while idle: handing it out would give "none"
        // Only the active state changes: the object keeps the parent Recycle gave it until the
        // caller moves it.
        go->SetActive(true);
        return go;
    }
    return nullptr;
}

void GameObjectPool::Recycle(engine::GameObject* gameObject) {
    if (!Alive(gameObject)) return;
    // Listing one object twice would let Get hand it to two callers.
    const bool held = std::any_of(m_GameObjectList.begin(), m_GameObjectList.end(),
                                  [gameObject](const auto& r) { return r.Get() == gameObject; });
    if (held) return;
    // Tested before the append, so even a size of 0 parks one object: 0 > 0 is false, and the next
    // recycle finds 1 > 0.
    if (int(m_GameObjectList.size()) > m_size) {
        engine::Destroy(gameObject);
        return;
    }
    gameObject->SetActive(false);
    gameObject->transform()->SetParent(Root(), false);
    m_GameObjectList.push_back(gameObject);
}

// The pool stays usable afterwards: Get returns nullptr, and the next Recycle makes a new root.
void GameObjectPool::Release() {
    for (auto& r : m_GameObjectList)
        if (engine::GameObject* go = r.Get()) engine::Destroy(go);
    m_GameObjectList.clear();
    if (engine::Transform* root = m_root.Get()) engine::Destroy(root->gameObject());
    m_root.Reset();
}
