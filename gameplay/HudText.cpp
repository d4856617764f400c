/*
 * Plays a floating text as two chained tweens, the rise and then the shrink, and destroys the
 * object when the second completes.
 */
#include "gameplay/HudText.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/Tweens.h"

void HudText::ShowHud(const std::string& str) {
    if (engine::TextMesh* text = tmp.Get()) text->text = str;
    engine::Transform* tsf = transform();
    // The callbacks run up to 1.3 s later, when the object may be gone, so they capture handles
    // and look the object up again.
    engine::Ref<engine::Transform> tsfRef(tsf);
    engine::Ref<engine::GameObject> objectRef(gameObject());
    engine::tween::MoveY(tsf, tsf->position().y + 2, 1.f).OnComplete([tsfRef, objectRef] {
        engine::tween::Scale(tsfRef.Get(), 0.f, 0.3f).OnComplete([objectRef] {
            if (engine::GameObject* go = objectRef.Get()) engine::Destroy(go);
        });
    });
}

void HudText::Reflect(engine::TypeBuilder<HudText>& t) {
    Behaviour::Reflect(t);
    t.Field("tmp", &HudText::tmp);
    t.Op("ShowHud", &HudText::ShowHud);
}
