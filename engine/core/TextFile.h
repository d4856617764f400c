#pragma once
// Whole text files read from resources/ (scenes, templates, settings assets, text assets).
#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

/// Largest such file; a larger one is refused before it is read into memory.
inline constexpr std::uintmax_t kMaxTextFileBytes = 16 * 1024 * 1024;

/// The file's bytes in `out`; false with `error` naming the file ("cannot be read", "larger
/// than N bytes") otherwise.
bool ReadTextFile(const std::filesystem::path& file, std::string& out, std::string& error);

} // namespace engine
