#pragma once
// The distribution channel of the build. Pavo is the game-box app's own store.
#include "engine/core/ReflectionFwd.h"

enum class EChannelType {
    GooglePlay = 0,
    AppleStore = 1,
    Pavo = 2,
    CoolApk = 3,
    GameQuill = 4,
    WDJ = 5,
    TapTap = 6,
    Game7723 = 7,
    CCZS = 8,
    TapIO = 9,
    None = 10,
};

SD_REFLECT_ENUM(EChannelType, GooglePlay, AppleStore, Pavo, CoolApk, GameQuill, WDJ, TapTap, Game7723, CCZS,
                TapIO, None)
