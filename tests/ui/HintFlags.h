#pragma once
// The stored values a one-time hint's flag can hold, and whether the hint shows again with
// each: only the integer 1 keeps it away; damaged or wrong-typed values count as not seen.
// Also the cave both hints watch.
#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/Transform.h"
#include "gameplay/GameManager.h"
#include "gameplay/MineCave.h"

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

/// A cave with its ore spot, made the game manager's cave.
struct HintCave {
    MineCave* cave = nullptr;
    engine::Transform* fire = nullptr;

    void AddTo(GameManager& g) {
        engine::GameObject* caveGo = engine::GameObject::Create("Cave");
        cave = caveGo->AddComponent<MineCave>();
        fire = engine::GameObject::Create("FirePos")->transform();
        fire->SetParent(caveGo->transform());
        cave->mineFirePos = fire;
        g.mineCave = cave;
    }
};

} // namespace paneltest
