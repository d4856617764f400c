#pragma once
// The three standard pool groups "Model", "Effect" and "UI" under the scene object named
// "PoolManager". Nothing calls Init or Release by itself: whoever uses the pools calls Init
// once the scene holds that object, and Release when done.
#include <memory>

#include "engine/core/Transform.h"
#include "foundation/GameObjectPoolCtrl.h"
#include "foundation/Singleton.h"

class PoolManager : public engine::Singleton<PoolManager> {
public:
    static constexpr int GameObjectPoolSize = 10;

    std::unique_ptr<GameObjectPoolCtrl> ModelControler;
    std::unique_ptr<GameObjectPoolCtrl> EffectControler;
    std::unique_ptr<GameObjectPoolCtrl> UIControler;

    /// Finds "PoolManager" and makes the missing groups under it; logs
    /// "没有找到对象池GameObject" and changes nothing when there is no such object.
    void Init();
    /// Destroys and forgets each group.
    void Release();

    static void Reflect(engine::TypeBuilder<PoolManager>& t);

private:
    engine::Ref<engine::Transform> m_root;
};
