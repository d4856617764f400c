/*
 * Shows a single hint when the player's power, not the cave's damage, blocks the next layer. Start
 * loads the seen mark, and Update moves from waiting to showing to done, storing the mark on the
 * last step.
 */
#include "ui/PowerHint.h"

#include "engine/core/Prefs.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "gameplay/GameManager.h"
#include "gameplay/MineCave.h"
#include "ui/OreHint.h"

bool PowerHint::PowerHoldsTheCaveBack() {
    GameManager* gm = GameManager::Instance();
    MineCave* cave = gm ? gm->mineCave.Get() : nullptr;
    if (!cave) return false;
    const CaveData* next = gm->GetCaveDataByLayer(cave->CurLayer() + 1);
    // If the next layer needs damage 100 and power 5, damage 120 with power 3 gives true; power 5
    // gives false. A layer without data gives false.
    return next && cave->totalDamage >= float(next->needDamage) &&
           gm->playerAttributeData.power < float(next->needPower);
}

void PowerHint::Start() {
    m_done = OreHint::StoredAsSeen(kSeenKey);
    SetShown(false);
}

void PowerHint::Update() {
    if (m_done) return;
    const float power = GameManager::Instance()->playerAttributeData.power;
    if (!m_showing) {
        // A missing pickup hint does not block this one.
        if (OreHint* ore = oreHint.Get(); ore && !ore->IsDone()) return;
        if (!PowerHoldsTheCaveBack()) return;
        // The power is remembered so that a later rise, however small, closes the line early.
        // Returning here starts the count with the next frame's delta time.
        m_powerAtShow = power;
        m_shownTime = 0;
        SetShown(true);
        return;
    }
    m_shownTime += engine::Time::deltaTime();
    if (m_shownTime >= showSeconds || power > m_powerAtShow) {
        m_done = true;
        engine::Prefs::SetInt(kSeenKey, 1);
        SetShown(false);
    }
}

void PowerHint::SetShown(bool shown) {
    m_showing = shown;
    OreHint::ShowPill(hintRoot.Get(), label.Get(), textKey, "武器太弱，挖不深了。去买把更好的吧！", shown);
}

void PowerHint::Reflect(engine::TypeBuilder<PowerHint>& t) {
    Behaviour::Reflect(t);
    t.Field("hintRoot", &PowerHint::hintRoot);
    t.Field("label", &PowerHint::label);
    t.Field("oreHint", &PowerHint::oreHint);
    t.Field("textKey", &PowerHint::textKey);
    t.Field("showSeconds", &PowerHint::showSeconds);
    t.State("showing", &PowerHint::m_showing);
    t.State("done", &PowerHint::m_done);
    t.State("shownTime", &PowerHint::m_shownTime);
}
