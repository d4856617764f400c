#pragma once
// A named group of scene-object pools under its own root object.
#include <map>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "foundation/GameObjectPool.h"

class GameObjectPoolCtrl {
public:
    /// Makes the group's root object, named `name`, under `parent` at local position zero.
    GameObjectPoolCtrl(const std::string& name, engine::Transform* parent);
    GameObjectPoolCtrl(const GameObjectPoolCtrl&) = delete;
    GameObjectPoolCtrl& operator=(const GameObjectPoolCtrl&) = delete;

    /// The pool of that name, made on first request; nullptr for an empty name.
    std::shared_ptr<GameObjectPool> GetPool(const std::string& name);
    /// Releases `pool`'s objects; it stays registered.
    void ReleasePool(GameObjectPool* pool);
    /// Releases the pool of that name and forgets it; nothing for an empty or unknown name.
    void ReleasePool(const std::string& resource);
    void ReleaseAll();
    /// ReleaseAll, then destroys the root object.
    void Destroy();

    const std::string& name() const { return m_name; }
    engine::Transform* root() const { return m_root.Get(); }
    size_t poolCount() const { return m_poolDic.size(); }

private:
    std::string m_name;
    engine::Ref<engine::Transform> m_root;
    std::map<std::string, std::shared_ptr<GameObjectPool>> m_poolDic;
};
