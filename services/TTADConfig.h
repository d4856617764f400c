#pragma once
// The start-up settings of ByteDance's network, as its plugin takes them. Kept for that
// network's configuration; nothing in this build reads it.
#include <string>

#include "engine/core/ReflectionFwd.h"

struct TTADConfig {
    std::string appid;
    bool useTextureView = false;
    std::string appName;
    bool allowShowNotify = false;
    bool isDebug = false;
    int themeStatus = 0;
    bool supportMultiProcess = false;

    static void Reflect(engine::TypeBuilder<TTADConfig>& t);
};
