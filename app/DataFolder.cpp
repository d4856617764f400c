/*
 * Builds an ordered list of candidate folders, tests each with WhyNot and stops at the first that
 * passes. FindProgramDataFolder supplies the program's own folder and the compiled-in locations,
 * and FindDataFolder searches whatever it is given. Each verdict is kept in the result, which is
 * what Report prints when nothing was found.
 */
#include "app/DataFolder.h"

#include <SDL.h>

#include <system_error>

#ifndef STONEDELVER_DATA_FROM_BIN
#define STONEDELVER_DATA_FROM_BIN "../share/stonedelver"
#endif
#ifndef STONEDELVER_RESOURCE_DIR
#define STONEDELVER_RESOURCE_DIR "resources"
#endif

namespace {

/// "" when `dir` is a data folder, else why not.
std::string WhyNot(const std::filesystem::path& dir) {
    // The error_code overloads return false on failure instead of throwing, so a folder that
    // cannot be examined is rejected with a reason.
    std::error_code ec;
    if (!std::filesystem::exists(dir, ec)) return "no such folder";
    if (!std::filesystem::is_directory(dir, ec)) return "not a folder";
    if (!std::filesystem::is_directory(dir / "Scenes", ec)) return "no Scenes folder in it";
    return "";
}

} // namespace

std::string DataFolderSearch::Report() const {
    std::string out = "The game's data folder was not found. Looked in:\n";
    for (const auto& [dir, why] : tried)
        out += "  " + dir.string() + (why.empty() ? "" : " (" + why + ")") + "\n";
    out += "Install the game (cmake --install) or name the folder with --resources DIR.";
    return out;
}

DataFolderSearch FindDataFolder(const std::string& override, const std::filesystem::path& programDir,
                                const std::filesystem::path& fromProgram,
                                const std::filesystem::path& buildTree) {
    std::vector<std::filesystem::path> candidates;
    if (!override.empty()) {
        candidates.push_back(override);
    } else {
        // Purely textual: /opt/game/bin/ with ../share/stonedelver becomes
        // /opt/game/share/stonedelver, without resolving symbolic links.
        if (!programDir.empty()) candidates.push_back((programDir / fromProgram).lexically_normal());
        if (!buildTree.empty()) candidates.push_back(buildTree);
    }
    DataFolderSearch s;
    for (const auto& dir : candidates) {
        std::string why = WhyNot(dir);
        s.tried.emplace_back(dir, why);
        if (why.empty()) {
            s.found = dir;
            break;
        }
    }
    return s;
}

DataFolderSearch FindProgramDataFolder(const std::string& override) {
    std::filesystem::path programDir;
    // SDL reads the program's own path (/proc/self/exe); no SDL subsystem is needed.
    if (char* base = SDL_GetBasePath()) {
        programDir = base;
        SDL_free(base);
    }
    return FindDataFolder(override, programDir, STONEDELVER_DATA_FROM_BIN, STONEDELVER_RESOURCE_DIR);
}
