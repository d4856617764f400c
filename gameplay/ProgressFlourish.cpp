/*
 * Polls one progress number in each late update and plays a scale punch and a sparkle burst when
 * it has risen above the last one recorded. Watched supplies the number, LateUpdate compares it,
 * and Play runs the effects whose references are set.
 */
#include "gameplay/ProgressFlourish.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenScale.h"
#include "gameplay/GameManager.h"
#include "gameplay/MineCave.h"

int ProgressFlourish::Watched() const {
    switch (watch) {
    case FlourishWatch::CaveLayer:
        return mineCave.Get() ? mineCave.Get()->CurLayer() : 0;
    case FlourishWatch::Weapon:
        return GameManager::Instance()->WeaponId();
    }
    return 0;
}

void ProgressFlourish::LateUpdate() {
    // Returning before the value is recorded keeps the old one: a rise from 2 to 4 behind the
    // cover is still seen, and played once, when the cover goes.
    if (const engine::GameObject* cover = holdWhileShown.Get(); cover && cover->activeInHierarchy()) return;
    const int now = Watched();
    // the first frame only learns where the player stands: a restored weapon is no upgrade
    if (m_last != 0 && now > m_last) Play();
    // Falls are recorded too: after 3 to 1, a step to 2 plays again. After a 0 the next value is
    // taken silently, as on the first frame.
    m_last = now;
}

void ProgressFlourish::Play() {
    ++flourishCount;
    if (engine::TweenScale* tw = punch.Get()) {
        tw->ResetToBeginning();
        tw->PlayForward();
    }
    if (engine::GameObject* prefab = sparklePrefab.Get()) {
        if (engine::GameObject* burst = engine::Instantiate(prefab, sparkleRoot.Get(), false)) {
            burst->transform()->SetLocalPosition({0, 0, 0});
            burst->transform()->SetLocalScale(engine::Vector3::One());
            burst->SetActive(true);
        }
    }
}

void ProgressFlourish::Reflect(engine::TypeBuilder<ProgressFlourish>& t) {
    Behaviour::Reflect(t);
    t.Field("watch", &ProgressFlourish::watch);
    t.Field("mineCave", &ProgressFlourish::mineCave);
    t.Field("punch", &ProgressFlourish::punch);
    t.Field("sparklePrefab", &ProgressFlourish::sparklePrefab);
    t.Field("sparkleRoot", &ProgressFlourish::sparkleRoot);
    t.Field("holdWhileShown", &ProgressFlourish::holdWhileShown);
    t.State("flourishCount", &ProgressFlourish::flourishCount);
    t.State("m_last", &ProgressFlourish::m_last);
    t.Op("Play", &ProgressFlourish::Play);
}
