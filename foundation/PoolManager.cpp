/*
 * Ties the three pool groups to one scene object. Init creates them under its transform, and
 * Release tears them down so that a later Init can build them again.
 */
#include "foundation/PoolManager.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

void PoolManager::Reflect(engine::TypeBuilder<PoolManager>& t) {
    Singleton<PoolManager>::Reflect(t);
    t.Op("Init", &PoolManager::Init);
    t.Op("Release", &PoolManager::Release);
}

void PoolManager::Init() {
    engine::GameObject* go = engine::GameObject::Find("PoolManager");
    if (!go) {
        engine::Log::Error("没有找到对象池GameObject");
        return;
    }
    m_root = go->transform();
    // A group that already exists is kept, so calling Init twice does not replace it.
    if (!ModelControler) ModelControler = std::make_unique<GameObjectPoolCtrl>("Model", m_root.Get());
    if (!EffectControler) EffectControler = std::make_unique<GameObjectPoolCtrl>("Effect", m_root.Get());
    if (!UIControler) UIControler = std::make_unique<GameObjectPoolCtrl>("UI", m_root.Get());
}

void PoolManager::Release() {
    // Pointers to the members themselves, so reset() empties the manager's own fields.
    for (auto* group : {&ModelControler, &EffectControler, &UIControler})
        if (*group) {
            (*group)->Destroy();
            group->reset();
        }
}
