#include "services/PavoManagerTrigger.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "services/PavoManager.h"
#include "shell/Main.h"

void PavoManagerTrigger::Reflect(engine::TypeBuilder<PavoManagerTrigger>& t) {
    Behaviour::Reflect(t);
}

void PavoManagerTrigger::Start() {
    const EChannelType channel = Main::Instance()->channelType;
    if (channel == EChannelType::AppleStore || channel == EChannelType::GooglePlay) return;
    // Only the game-box edition's boot scene carries the manager. Making one here would start
    // that edition's intro logic (and its server check) in every other build.
    auto live = engine::Engine::Current().FindObjectsOfType<PavoManager>(false);
    if (live.empty()) return;
    live.front()->Init();
}
