/*
 * Creates pools by name and shares their ownership with callers, placing each pool's root under
 * the group's own root object. GetPool fills the map on demand; releasing by name or all at once
 * empties pools and drops them from it.
 */
#include "foundation/GameObjectPoolCtrl.h"

#include "engine/core/Engine.h"

GameObjectPoolCtrl::GameObjectPoolCtrl(const std::string& name, engine::Transform* parent)
    : m_name(name) {
    engine::GameObject* go = engine::GameObject::Create(m_name);
    go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition({0, 0, 0});
    m_root = go->transform();
}

std::shared_ptr<GameObjectPool> GameObjectPoolCtrl::GetPool(const std::string& name) {
    if (name.empty()) return nullptr;
    // For a new name operator[] inserts a null pointer, and the reference lets the new pool fill
    // that slot without a second lookup.
    auto& slot = m_poolDic[name];
    if (!slot) slot = std::make_shared<GameObjectPool>(name, this, m_root.Get());
    return slot;
}

void GameObjectPoolCtrl::ReleasePool(GameObjectPool* pool) {
    if (pool) pool->Release();
}

void GameObjectPoolCtrl::ReleasePool(const std::string& resource) {
    if (resource.empty()) return;
    auto it = m_poolDic.find(resource);
    if (it == m_poolDic.end()) return;
    it->second->Release();
    // Drops only the map's share: a caller still holding the pointer keeps the emptied pool, while
    // a later GetPool makes a different one.
    m_poolDic.erase(it);
}

void GameObjectPoolCtrl::ReleaseAll() {
    for (auto& [name, pool] : m_poolDic)
        pool->Release();
    m_poolDic.clear();
}

void GameObjectPoolCtrl::Destroy() {
    ReleaseAll();
    if (engine::Transform* root = m_root.Get()) engine::Destroy(root->gameObject());
    m_root.Reset();
}
