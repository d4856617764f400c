#pragma once
// What a promotion page's button does: open an address, open a package's store page, or
// join a QQ group.
#include "engine/core/ReflectionFwd.h"

enum class ETipType {
    OPEN_URL = 0,
    APP_STORE = 1,
    QUN = 2,
};

SD_REFLECT_ENUM(ETipType, OPEN_URL, APP_STORE, QUN)
