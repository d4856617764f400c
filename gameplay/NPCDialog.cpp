/*
 * Opens, fills and places a speech bubble. Both ways of showing a line ask the game manager for
 * one that suits npcType and pass it to Show, which sets the label, activates the object and
 * places it. From then on Update places it again until HideDialog deactivates the object.
 */
#include "gameplay/NPCDialog.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "gameplay/GameManager.h"

void NPCDialog::Update() {
    FollowTarget();
}

void NPCDialog::FollowTarget() {
    const engine::Transform* target = followTsf.Get();
    const engine::Camera* cam = engine::Camera::main();
    // Without a target or a main camera the bubble stays at its last position.
    if (!target || !cam) return;
    engine::Vector3 screen = cam->WorldToScreenPoint(target->position());
    // World units under a screen-space canvas are screen pixels; the bubble keeps its depth.
    engine::Transform* tsf = transform();
    tsf->SetPosition({screen.x, screen.y, tsf->position().z});
}

void NPCDialog::ShowRandomDialog() {
    std::string line = GameManager::Instance()->GetRandomNpcDialog(npcType, false);
    engine::Log::Info("dialog " + line);
    Show(line);
}

void NPCDialog::ShowOnAttackDialog() {
    Show(GameManager::Instance()->GetRandomNpcDialog(npcType, true));
}

void NPCDialog::Show(const std::string& line) {
    if (line.empty()) return;
    // Text goes in before activation. A bubble without a label still opens.
    if (engine::Text* label = dialogText.Get()) label->text = line;
    gameObject()->SetActive(true);
    // Placed before it is first drawn, not a frame late.
    FollowTarget();
}

void NPCDialog::HideDialog() {
    gameObject()->SetActive(false);
}

void NPCDialog::Reflect(engine::TypeBuilder<NPCDialog>& t) {
    Behaviour::Reflect(t);
    t.Field("dialogText", &NPCDialog::dialogText);
    t.Field("npcType", &NPCDialog::npcType);
    t.Field("followTsf", &NPCDialog::followTsf);
    t.Op("ShowRandomDialog", &NPCDialog::ShowRandomDialog);
    t.Op("ShowOnAttackDialog", &NPCDialog::ShowOnAttackDialog);
    t.Op("HideDialog", &NPCDialog::HideDialog);
}
