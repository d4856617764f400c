#pragma once
// The day/night cycle: from its start, day and night alternate every 60 s (the first
// nightfall 60 s after start); at nightfall the moon rises and the scenery turns to its night
// colours, at sunrise the sun rises, the scenery turns to day and a day is added. Sun and moon
// travel with the knight (local x = the knight's local x − 10.8). Debug keys: H nightfall,
// J sunrise (with its day), neither touching the 60 s timer. The phase is not stored.
#include <vector>

#include "engine/core/Component.h"
#include "foundation/Singleton.h"
#include "gameplay/GameData.h"

namespace engine {
class Transform;
}
class NightDayItem;

class NightDayCtrl : public engine::Singleton<NightDayCtrl> {
public:
    NightDayCtrl();
    ~NightDayCtrl() override;

    std::vector<engine::Ref<NightDayItem>> itemList; // the scenery to tint

    /// The first cycle on an active object of the loaded scenes, as a search of them would
    /// find it, or nullptr; never makes one. Cheap while there is at most one cycle.
    static NightDayCtrl* FindActive();

private:
    DayNightState dnState = DayNightState::Day;
    // Every cycle that exists (templates included), so that the common single cycle is found
    // without walking the scene: each piece of ore asks when it starts.
    static inline std::vector<NightDayCtrl*> s_all;

public:
    engine::Ref<engine::Transform> moonTsf;
    engine::Ref<engine::Transform> sunTsf;
    engine::Ref<engine::Transform> posTsf; // not used

    DayNightState DnState() const { return dnState; }

    /// Day now; the first switch in 60 s.
    void InitDNState();
    /// Switches the phase and schedules the next switch in 60 s.
    void ChangeDN();
    /// Nightfall: moon up to local y 4, sun down to -8 over 2 s; scenery to night.
    void ShowMoon();
    /// Sunrise: sun up, moon down over 2 s; scenery to day; one more day counted.
    void ShowSun();
    /// Sets the phase and tints every item to its colour of that phase over 1 s.
    void TweenDN(DayNightState dns);

    void Start() override;
    void Update() override;

    static void Reflect(engine::TypeBuilder<NightDayCtrl>& t);
};
