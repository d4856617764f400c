#include "gameplay/NightDayJoin.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "gameplay/NightDayCtrl.h"
#include "gameplay/NightDayItem.h"

void NightDayJoin::Start() {
    NightDayItem* it = item.Get();
    if (!it) return;
    // look the cycle up without making one: a scene without a cycle has no night
    auto cycles = engine::Engine::Current().FindObjectsOfType<NightDayCtrl>(false);
    if (!cycles.empty() && cycles.front()->DnState() == DayNightState::Night) it->SetNight();
}

void NightDayJoin::Reflect(engine::TypeBuilder<NightDayJoin>& t) {
    Behaviour::Reflect(t);
    t.Field("item", &NightDayJoin::item);
}
