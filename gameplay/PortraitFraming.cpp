/*
 * Switches the camera rig between two complete framings, the scene's own and the one built from
 * the fields. Start must come first: it stores the scene's values before Frame can overwrite them,
 * and only then lets Fit work. Fit compares the screen's shape with the one last framed and, when
 * they differ, hands the matching framing to Frame, the one place that writes to the scene.
 */
#include "gameplay/PortraitFraming.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/tween/CameraFollow.h"
#include "gameplay/GameManager.h"
#include "ui/PortraitPlacement.h"

void PortraitFraming::Start() {
    const GameManager* gm = gameManager.Get();
    const auto* follow = GetComponent<engine::CameraFollow>();
    const engine::Transform* knight = menuKnight.Get();
    m_scene = {gm ? gm->menuCameraTsfPos : transform()->position(),
               follow ? follow->offset : engine::Vector2{},
               knight ? knight->localPosition() : engine::Vector3{}};
    // The scene as loaded counts as landscape, so on such a screen the Fit below changes nothing;
    // on a portrait one, 1 differs from 0 and the portrait framing is written.
    m_framedPortrait = 0;
    Fit();
}

void PortraitFraming::Fit() {
    if (m_framedPortrait < 0) return;
    const int portrait = PortraitPlacement::IsPortraitScreen() ? 1 : 0;
    if (portrait == m_framedPortrait) return;
    Frame(portrait ? PortraitFrame() : m_scene);
    m_framedPortrait = portrait;
}

void PortraitFraming::Apply() {
    Frame(PortraitFrame());
    // Recorded so that a later Fit on a landscape screen sees a change and puts the scene's
    // framing back.
    if (m_framedPortrait >= 0) m_framedPortrait = 1;
}

PortraitFraming::Framing PortraitFraming::PortraitFrame() const {
    return {menuCameraPosition, followOffset, menuKnightPosition};
}

void PortraitFraming::Frame(const Framing& f) {
    auto* follow = GetComponent<engine::CameraFollow>();
    engine::Vector3 camera = f.menuCamera;
    // While the rig follows the knight the camera's x is the rig's: it glides to the new aim.
    if (follow && follow->isActiveAndEnabled()) camera.x = transform()->position().x;
    transform()->SetPosition(camera);
    // The manager gets the framing's own x, even when the camera itself kept its present one.
    if (GameManager* gm = gameManager.Get()) gm->menuCameraTsfPos = f.menuCamera;
    if (follow) follow->offset = f.followOffset;
    if (engine::Transform* knight = menuKnight.Get()) knight->SetLocalPosition(f.menuKnight);
}

void PortraitFraming::Reflect(engine::TypeBuilder<PortraitFraming>& t) {
    Behaviour::Reflect(t);
    t.Field("gameManager", &PortraitFraming::gameManager);
    t.Field("menuCameraPosition", &PortraitFraming::menuCameraPosition);
    t.Field("followOffset", &PortraitFraming::followOffset);
    t.Field("menuKnight", &PortraitFraming::menuKnight);
    t.Field("menuKnightPosition", &PortraitFraming::menuKnightPosition);
    t.Op("Apply", &PortraitFraming::Apply);
    t.State("framedPortrait", &PortraitFraming::m_framedPortrait);
    t.Op("Fit", &PortraitFraming::Fit);
}
