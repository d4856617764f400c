/*
 * Drives the day/night cycle with a timer that renews itself: Start leads to InitDNState, then
 * ChangeDN picks ShowMoon or ShowSun, and both finish in TweenDN. TweenDN records the phase before
 * it tints, so DnState gives the new phase while the tweens still run. Update moves sun and moon
 * sideways only and leaves their height to those tweens.
 */
#include "gameplay/NightDayCtrl.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "gameplay/GameManager.h"
#include "gameplay/NightDayItem.h"
#include "gameplay/PlayerController.h"
#include "shell/Main.h"

namespace {
constexpr float kPhaseTime = 60.f;
constexpr float kRiseTime = 2.f;
constexpr float kTintTime = 1.f;
constexpr float kUpY = 4.f;
constexpr float kDownY = -8.f;
constexpr float kSkyOffsetX = -10.8f; // sun and moon sit this far from the knight
} // namespace

NightDayCtrl::NightDayCtrl() {
    s_all.push_back(this);
}

NightDayCtrl::~NightDayCtrl() {
    // Keeps FindActive from reading a destroyed cycle.
    std::erase(s_all, this);
}

NightDayCtrl* NightDayCtrl::FindActive() {
    // With several cycles, creation order does not tell which one a scene search would return
    // first, so the search itself decides.
    if (s_all.size() > 1) {
        auto cycles = engine::Engine::Current().FindObjectsOfType<NightDayCtrl>(false);
        return cycles.empty() ? nullptr : cycles.front();
    }
    if (s_all.empty()) return nullptr;
    engine::GameObject* go = s_all.front()->gameObject();
    // A lone cycle may still be a template or inactive, and then counts as none.
    return go && !go->isTemplate() && go->activeInHierarchy() ? s_all.front() : nullptr;
}

void NightDayCtrl::Start() {
    InitDNState();
}

void NightDayCtrl::InitDNState() {
    dnState = DayNightState::Day;
    Invoke("ChangeDN", kPhaseTime);
}

// Works from the current phase, not from a count of switches. If H brings night at 30 s, the
// switch at 60 s is a sunrise and adds a day.
void NightDayCtrl::ChangeDN() {
    if (dnState == DayNightState::Night)
        ShowSun();
    else if (dnState == DayNightState::Day)
        ShowMoon();
    Invoke("ChangeDN", kPhaseTime);
}

void NightDayCtrl::ShowMoon() {
    engine::tween::LocalMoveY(moonTsf.Get(), kUpY, kRiseTime);
    engine::tween::LocalMoveY(sunTsf.Get(), kDownY, kRiseTime);
    TweenDN(DayNightState::Night);
}

void NightDayCtrl::ShowSun() {
    engine::tween::LocalMoveY(moonTsf.Get(), kDownY, kRiseTime);
    engine::tween::LocalMoveY(sunTsf.Get(), kUpY, kRiseTime);
    TweenDN(DayNightState::Day);
    // Without debug keys the first day is added 120 s after the start: nightfall at 60 s, sunrise
    // at 120 s.
    GameManager::Instance()->AddDay(1);
}

void NightDayCtrl::TweenDN(DayNightState dns) {
    dnState = dns;
    for (auto& ref : itemList) {
        NightDayItem* item = ref.Get();
        if (!item) continue;
        engine::tween::ColorTo(item->itemRender.Get(),
                               dns == DayNightState::Night ? item->nightColor : item->dayColor, kTintTime);
    }
}

void NightDayCtrl::Update() {
    if (PlayerController* pc = GameManager::Instance()->playerCtrl.Get()) {
        // Knight at local x 4: sun and moon go to 4 - 10.8 = -6.8.
        float x = pc->transform()->localPosition().x + kSkyOffsetX;
        for (engine::Transform* sky : {moonTsf.Get(), sunTsf.Get()}) {
            if (!sky) continue;
            engine::Vector3 p = sky->localPosition();
            // y is written back as just read, so the rise and set tweens keep their progress.
            sky->SetLocalPosition({x, p.y, p.z});
        }
    }
    // Debug builds only: on a desktop keyboard J would give any player days for nothing.
    const bool h = engine::Input::GetKeyDown(engine::KeyCode::H);
    const bool j = engine::Input::GetKeyDown(engine::KeyCode::J);
    if (!(h || j) || !Main::Instance()->isDebug) return;
    if (h) ShowMoon();
    // With both keys in one frame both calls run, and the phase ends as Day.
    if (j) ShowSun();
}

void NightDayCtrl::Reflect(engine::TypeBuilder<NightDayCtrl>& t) {
    Singleton<NightDayCtrl>::Reflect(t);
    t.Field("itemList", &NightDayCtrl::itemList);
    t.State("dnState", &NightDayCtrl::dnState);
    t.Field("moonTsf", &NightDayCtrl::moonTsf);
    t.Field("sunTsf", &NightDayCtrl::sunTsf);
    t.Field("posTsf", &NightDayCtrl::posTsf);
    t.Op("InitDNState", &NightDayCtrl::InitDNState);
    t.Op("ChangeDN", &NightDayCtrl::ChangeDN);
    t.Op("ShowMoon", &NightDayCtrl::ShowMoon);
    t.Op("ShowSun", &NightDayCtrl::ShowSun);
    t.Op("TweenDN", &NightDayCtrl::TweenDN);
}
