#pragma once
// The stored values a one-time hint's flag can hold, and whether the hint shows again with
// each: only the integer 1 keeps it away; damaged or wrong-typed values count as not seen.
#include <functional>
#include <vector>

#include "engine/core/Prefs.h"

namespace paneltest {

struct StoredFlag {
    const char* what;
    std::function<void(const char* key)> store;
    bool shows;
};

inline std::vector<StoredFlag> StoredFlags() {
    using engine::Prefs;
    return {
        {"missing", [](const char*) {}, true},
        {"1", [](const char* k) { Prefs::SetInt(k, 1); }, false},
        {"0", [](const char* k) { Prefs::SetInt(k, 0); }, true},
        {"7", [](const char* k) { Prefs::SetInt(k, 7); }, true},
        {"-1", [](const char* k) { Prefs::SetInt(k, -1); }, true},
        {"the text \"1\"", [](const char* k) { Prefs::SetString(k, "1"); }, true},
        {"the float 1", [](const char* k) { Prefs::SetFloat(k, 1.f); }, true},
    };
}

} // namespace paneltest
