#pragma once
// Where the program finds its data (the contents of resources/): the folder named with
// --resources when given, else next to the program as installed (<program folder>/
// STONEDELVER_DATA_FROM_BIN, "../share/stonedelver" for the usual layout), else the source
// tree it was built from.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct DataFolderSearch {
    std::optional<std::filesystem::path> found;
    /// Every place looked at, in order, with why it was not taken ("" for the one taken).
    std::vector<std::pair<std::filesystem::path, std::string>> tried;

    /// The error for a search that found nothing: every place looked in, one per line.
    std::string Report() const;
};

/// A data folder holds the scenes; anything else (a missing folder, a file, another tree)
/// is not one. `override` (from --resources) is the only place looked at when not empty.
/// `programDir` is the program's own folder (empty when unknown).
DataFolderSearch FindDataFolder(const std::string& override, const std::filesystem::path& programDir,
                                const std::filesystem::path& fromProgram,
                                const std::filesystem::path& buildTree);

/// The search as the program runs it: SDL's base path and the locations compiled in.
DataFolderSearch FindProgramDataFolder(const std::string& override);
