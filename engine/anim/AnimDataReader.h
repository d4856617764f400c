#pragma once
// Reads an animation data file (clip or controller) into a record through its reflected
// fields. Nested assets load through the resource cache; a clip that does not exist is
// reported here once, with the place that names it.
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class ResourceCache;
class TypeInfo;

class AnimDataReader {
public:
    /// False when the file cannot be read or parsed or a field is wrong; `errors` get
    /// "place: message" lines (the caller adds the file).
    static bool Read(ResourceCache& cache, const std::filesystem::path& file, const TypeInfo& type,
                     void* record, std::vector<std::string>& errors);
    /// "file: line" for each error, joined by newlines.
    static std::string Join(const std::filesystem::path& file, const std::vector<std::string>& errors);
};

} // namespace engine
