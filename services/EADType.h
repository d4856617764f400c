#pragma once
// The advertising networks the mediation manager can rotate through.
#include "engine/core/ReflectionFwd.h"

enum class EADType {
    EngineAds = 0, // the engine vendor's own network
    Admob = 1,
    Gad = 2, // Tencent's network (GDT)
    TT = 3,  // ByteDance's network
    Yomob = 4,
    TopOn = 5,
    None = 6,
};

SD_REFLECT_ENUM(EADType, EngineAds, Admob, Gad, TT, Yomob, TopOn, None)
