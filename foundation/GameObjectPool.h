#pragma once
// Idle copies of one kind of scene object, parked (inactive) under the pool's root object.
// Get hands out the oldest idle object, Recycle parks one. The size limit counts the idle
// objects held before a recycle, so a pool of size 10 holds up to 11. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

class GameObjectPoolCtrl;

class GameObjectPool {
public:
    /// A pool named `name` of the group `poolCtrl`, its root made under `parent` on demand.
    /// An empty name gives a pool without name, group or parent.
    GameObjectPool(const std::string& name, GameObjectPoolCtrl* poolCtrl, engine::Transform* parent);
    GameObjectPool(const GameObjectPool&) = delete;
    GameObjectPool& operator=(const GameObjectPool&) = delete;

    const std::string& Name() const { return m_name; }
    int Size() const { return m_size; }
    void SetSize(int size) { m_size = size; }
    /// The root of the idle objects, made again when missing (never made, or destroyed).
    engine::Transform* Root();
    void SetRoot(engine::Transform* root) { m_root = root; }

    /// The oldest idle object, activated; objects destroyed while idle are skipped. nullptr
    /// when none is idle.
    engine::GameObject* Get();
    /// Parks `gameObject` (deactivated, under Root, its local placement kept), or destroys it
    /// when the pool already holds more than Size(). Nothing for a missing or destroyed object
    /// or one that is already idle here.
    void Recycle(engine::GameObject* gameObject);
    /// Destroys the idle objects and the root.
    void Release();

    /// Idle objects held (destroyed ones included until the next Get).
    size_t IdleCount() const { return m_GameObjectList.size(); }

private:
    std::string m_name;
    int m_size = 10;
    GameObjectPoolCtrl* m_poolCtrl = nullptr;
    engine::Ref<engine::Transform> m_root;
    engine::Ref<engine::Transform> m_rootParent;
    std::vector<engine::Ref<engine::GameObject>> m_GameObjectList;
};
