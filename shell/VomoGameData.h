#pragma once
// One of the maker's titles as the cross-promotion list shows it. Names and introductions are
// in the device's language, chosen when the record is made.
#include <string>

#include "engine/core/ReflectionFwd.h"
#include "shell/EGameType.h"

struct VomoGameData {
    EGameType gameType = EGameType::None;
    std::string name;
    std::string introduce;
    std::string appleId;          // kept; no link rule reads it
    std::string androidUrl;       // Google Play page
    std::string android_TAP_URL;  // TapTap page
    std::string android_Pavo_URL; // game-box site page
    std::string android_COOL_URL; // CoolApk page
    std::string iconName;         // file under "UI/Art/ICON/"
    std::string imagePath;        // always empty

    static void Reflect(engine::TypeBuilder<VomoGameData>& t);
};
