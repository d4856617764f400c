#include "gameplay/PortraitFraming.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/tween/CameraFollow.h"
#include "gameplay/GameManager.h"
#include "ui/PortraitPlacement.h"

void PortraitFraming::Start() {
    if (PortraitPlacement::IsPortraitScreen()) Apply();
}

void PortraitFraming::Apply() {
    transform()->SetPosition(menuCameraPosition);
    if (GameManager* gm = gameManager.Get()) gm->menuCameraTsfPos = menuCameraPosition;
    if (auto* follow = GetComponent<engine::CameraFollow>()) follow->offset = followOffset;
    if (engine::Transform* knight = menuKnight.Get()) knight->SetLocalPosition(menuKnightPosition);
}

void PortraitFraming::Reflect(engine::TypeBuilder<PortraitFraming>& t) {
    Behaviour::Reflect(t);
    t.Field("gameManager", &PortraitFraming::gameManager);
    t.Field("menuCameraPosition", &PortraitFraming::menuCameraPosition);
    t.Field("followOffset", &PortraitFraming::followOffset);
    t.Field("menuKnight", &PortraitFraming::menuKnight);
    t.Field("menuKnightPosition", &PortraitFraming::menuKnightPosition);
    t.Op("Apply", &PortraitFraming::Apply);
}
