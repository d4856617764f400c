#pragma once
// Edge markers pointing to the weapon seller and the food seller while something there is
// affordable and the seller is off screen. Refreshed on every change of coins, and every
// 0.5 s while a purchase is affordable so that the markers follow the camera.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "gameplay/GameData.h"
#include "ui/NpcPosType.h"

namespace engine {
class Transform;
}

class PlayPanelShopTip : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> weaponNpcTsf;
    engine::Ref<engine::Transform> foodNpcTsf;

private:
    bool isCanBuyWeapon = false;
    bool isCanBuyFood = false;

public:
    engine::Ref<engine::Transform> weaponTip;
    engine::Ref<engine::Transform> foodTip;
    engine::Ref<engine::Transform> leftRoot;
    engine::Ref<engine::Transform> rightRoot;
    NpcPosType weaponNpcPosType = NpcPosType::Left;
    NpcPosType foodNpcPosType = NpcPosType::Left;

private:
    engine::Vector3 rightScale{-1, 1, 1};

public:
    /// Rechecks what is affordable and shows or hides the markers.
    void UpdateShopTip();
    /// Whether the seller's list (`Weapon` or `Food` only) holds an unbought item priced
    /// at most the balance.
    bool IsCanBuyItem(PlayerActionType actionTpe) const;
    /// Recomputes where the sellers stand and places both markers; repeats in 0.5 s while
    /// anything is affordable (one refresh pending at most).
    void UpdateShopTipPos();
    void UpdateShopTipPos(bool isShow, NpcPosType posType, engine::Transform* tsf);
    void UpdateNpcPosType();
    static NpcPosType GetPosType(engine::Vector3 pos, float posLeft, float posRight);

    static void Reflect(engine::TypeBuilder<PlayPanelShopTip>& t);
};
