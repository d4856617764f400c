/*
 * Start schedules one delayed call that loads NextScene; Invoke takes the method as a string, so
 * renaming LoadGameScene means changing that string too.
 */
#include "shell/LogoPanel.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"

void LogoPanel::Start() {
    Invoke("LoadGameScene", logoDurTime);
}

void LogoPanel::LoadGameScene() {
    engine::Engine::Current().scenes().LoadScene(NextScene);
}

void LogoPanel::Reflect(engine::TypeBuilder<LogoPanel>& t) {
    Behaviour::Reflect(t);
    t.Field("logoDurTime", &LogoPanel::logoDurTime);
    t.Field("NextScene", &LogoPanel::NextScene);
    t.Op("LoadGameScene", &LogoPanel::LoadGameScene);
}
