#pragma once
// A video loaded by resource path ("Video/intro" from .webm, .mp4, .ogv, .mkv, .mov, .m4v
// or .avi). Loading only finds the file: it is opened and its frames counted when its size,
// length or frames are first asked for (so that a scene naming a video does not load the video
// libraries until one is shown); frames are decoded on playback.
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Asset.h"
#include "engine/video/VideoDecoder.h"

namespace engine {

class ResourceCache;

class VideoClip : public Asset {
public:
    int width() const { return info().width; }
    int height() const { return info().height; }
    int frameCount() const { return info().frameCount; }
    double frameRate() const { return info().frameRate; }
    /// Seconds.
    double length() const { return info().duration; }
    const std::filesystem::path& file() const { return m_file; }
    /// Probed on the first call; all zero (logged once) when the file holds no decodable video.
    const VideoInfo& info() const;

    /// nullptr with `error` set when the file is missing.
    static std::shared_ptr<VideoClip> FromFile(const std::filesystem::path& file, std::string& error);
    /// Makes `cache` load VideoClip assets.
    static void RegisterLoader(ResourceCache& cache);
    /// The file a movie path names: an absolute path, a path under the current engine's
    /// resources/ folder, or a resource path without its extension. nullopt when none exists.
    static std::optional<std::filesystem::path> ResolvePath(const std::string& path);

private:
    std::filesystem::path m_file;
    mutable std::optional<VideoInfo> m_info;
};

} // namespace engine
