#pragma once
// Boot-scene component: the logo stays for logoDurTime seconds, then NextScene replaces the
// boot scene.
#include <string>

#include "engine/core/Component.h"

class LogoPanel : public engine::Behaviour {
public:
    float logoDurTime = 2; // seconds of game time
    std::string NextScene = "Game";

    /// Schedules LoadGameScene (by name) after logoDurTime.
    void Start() override;
    /// Loads NextScene in place of the current scene (at the end of the frame); an unknown
    /// name is logged and the logo stays.
    void LoadGameScene();

    static void Reflect(engine::TypeBuilder<LogoPanel>& t);
};
