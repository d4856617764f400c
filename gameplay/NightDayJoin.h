#pragma once
// Gives an object made during play (a thrown piece of ore) the colour of the phase it is made
// in: at start, at night, its NightDayItem takes its night colour at once. The piece lives a
// few seconds, so it keeps that colour; the cycle's own list of tinted scenery is not touched.
#include "engine/core/Component.h"

class NightDayItem;

class NightDayJoin : public engine::Behaviour {
public:
    engine::Ref<NightDayItem> item;

    void Start() override;

    static void Reflect(engine::TypeBuilder<NightDayJoin>& t);
};
