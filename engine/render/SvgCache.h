#pragma once
// Rasterised SVG pictures kept on disk between runs (in <data dir>/cache/svg/), so a second
// start reads pixels instead of rasterising them again. An entry is keyed by the SVG file's
// content and length and the scale it is rasterised at, and holds a checksum of its pixels:
// a damaged, truncated, stale or foreign entry is ignored (one logged line) and written
// again. A folder that cannot be written turns the cache off for the run (one logged line).
// Internal to the render module; the render system points it at the data directory.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Texture2D;

namespace svgcache {

/// Where entries live; empty turns the cache off.
void SetDirectory(const std::filesystem::path& dir);
const std::filesystem::path& Directory();

/// The size of the entry for `svgText` rasterised at `scale`, when one exists whose header and
/// length are sound; its pixels are not read (nor checked) yet.
std::optional<std::pair<int, int>> Peek(const std::string& svgText, float scale);
/// The pixels of that entry (`width` × `height` of them), checked; false when there is no sound
/// entry of that size (a damaged one is logged).
bool ReadPixels(const std::string& svgText, float scale, int width, int height, std::vector<uint32_t>& out);
/// The pixels of `svgText` rasterised at `scale`, when a sound entry exists.
bool Load(const std::string& svgText, float scale, Texture2D& out);
/// Keeps the pixels of `svgText` rasterised at `scale` for later runs.
void Store(const std::string& svgText, float scale, const Texture2D& pixels);

} // namespace svgcache
} // namespace engine
