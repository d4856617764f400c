#pragma once
// Boot-scene component: activates the one way into the game that the build's settings name
// (BuildSettings::boot: "logo", "movie" or "pavo") and keeps the others inactive. The three
// objects stay inactive in the scene file, so that only the chosen one is created and started.
#include <string>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

class BootLoader : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> logo;  // LogoPanel's object; also the fallback
    engine::Ref<engine::GameObject> movie; // SplashVideo's object
    engine::Ref<engine::GameObject> pavo;  // the game-box intro (game-box edition); may be unset

    /// Reads the choice and activates its object. An unknown choice, or one whose object is
    /// unset, is logged and the logo is shown instead.
    void Awake() override;

    static void Reflect(engine::TypeBuilder<BootLoader>& t);

private:
    std::string curBoot; // what was activated: "logo", "movie", "pavo" or "" (nothing to show)
};
