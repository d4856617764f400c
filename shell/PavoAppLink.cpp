/*
 * Gets the game-box manager and has it open the title under the id it holds for that title;
 * without a manager it only logs an error.
 */
#include "shell/PavoAppLink.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "services/PavoManager.h"

namespace PavoAppLink {

void OpenTitle(EGameType title) {
    PavoManager* manager = PavoManager::RecordedInstance().Get();
    // Live objects are searched only when no instance is recorded, and the first one found is
    // taken.
    if (!manager) {
        auto live = engine::Engine::Current().FindObjectsOfType<PavoManager>(false);
        if (!live.empty()) manager = live.front();
    }
    if (!manager) {
        engine::Log::Error("no game-box manager in this build: " + std::string(engine::EnumName(title)) +
                           " is not opened in the game-box app");
        return;
    }
    manager->OpenOnPavoApp(manager->GetPavoGameId(title));
}

} // namespace PavoAppLink
