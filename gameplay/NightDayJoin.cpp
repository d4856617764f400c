#include "gameplay/NightDayJoin.h"

#include "engine/core/Reflection.h"
#include "gameplay/NightDayCtrl.h"
#include "gameplay/NightDayItem.h"

void NightDayJoin::Start() {
    NightDayItem* it = item.Get();
    if (!it) return;
    // look the cycle up without making one: a scene without a cycle has no night
    const NightDayCtrl* cycle = NightDayCtrl::FindActive();
    if (cycle && cycle->DnState() == DayNightState::Night) it->SetNight();
}

void NightDayJoin::Reflect(engine::TypeBuilder<NightDayJoin>& t) {
    Behaviour::Reflect(t);
    t.Field("item", &NightDayJoin::item);
}
