#pragma once
// Opening one of the maker's titles inside the game-box app, through the game-box manager.
#include "shell/EGameType.h"

namespace PavoAppLink {

/// OpenOnPavoApp(GetPavoGameId(title)) of the live game-box manager. Without one (the
/// manager belongs to the boot scene of builds that carry it) this logs and opens nothing:
/// making a manager here would start that edition's intro in the middle of the game.
void OpenTitle(EGameType title);

} // namespace PavoAppLink
