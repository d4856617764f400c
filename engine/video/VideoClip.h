#pragma once
// A video loaded by resource path ("Video/intro" from .webm, .mp4, .ogv, .mkv, .mov, .m4v
// or .avi). Loading opens the file and counts its frames; frames are decoded on playback.
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Asset.h"
#include "engine/video/VideoDecoder.h"

namespace engine {

class ResourceCache;

class VideoClip : public Asset {
public:
    int width() const { return m_info.width; }
    int height() const { return m_info.height; }
    int frameCount() const { return m_info.frameCount; }
    double frameRate() const { return m_info.frameRate; }
    /// Seconds.
    double length() const { return m_info.duration; }
    const std::filesystem::path& file() const { return m_file; }
    const VideoInfo& info() const { return m_info; }

    /// nullptr with `error` set when the file is missing or holds no decodable video.
    static std::shared_ptr<VideoClip> FromFile(const std::filesystem::path& file, std::string& error);
    /// Makes `cache` load VideoClip assets.
    static void RegisterLoader(ResourceCache& cache);
    /// The file a movie path names: an absolute path, a path under the current engine's
    /// resources/ folder, or a resource path without its extension. nullopt when none exists.
    static std::optional<std::filesystem::path> ResolvePath(const std::string& path);

private:
    std::filesystem::path m_file;
    VideoInfo m_info;
};

} // namespace engine
