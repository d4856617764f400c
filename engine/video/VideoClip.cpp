/*
 * Ties a video asset to its file and puts off the costly part. Loading only checks that the file
 * exists; the first question about size, length or rate probes it, and the answer is kept in the
 * clip. Movie paths are resolved with the same extension list that the loader registers.
 */
#include "engine/video/VideoClip.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ResourceCache.h"

namespace engine {

namespace {
const std::vector<std::string>& Extensions() {
    static const std::vector<std::string> e = {".webm", ".mp4", ".ogv", ".mkv", ".mov", ".m4v", ".avi"};
    return e;
}
} // namespace

std::shared_ptr<VideoClip> VideoClip::FromFile(const std::filesystem::path& file, std::string& error) {
    // With an error code the check does not throw, so a path that cannot be examined counts as
    // missing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = file.string() + ": no such file";
        return nullptr;
    }
    auto clip = std::make_shared<VideoClip>();
    clip->m_file = file;
    return clip;
}

const VideoInfo& VideoClip::info() const {
    if (!m_info) {
        std::string why;
        auto probed = VideoDecoder::Probe(m_file, why);
        // A failed probe and one that counts no frames both store zeros, so the file is not probed
        // again and the error is logged once.
        if (!probed || probed->frameCount == 0) {
            Log::EngineF(LogLevel::Error, "video", "{}: {}", m_file.string(),
                         probed ? "no video frames" : why);
            probed = VideoInfo{};
        }
        m_info = *probed;
    }
    return *m_info;
}

void VideoClip::RegisterLoader(ResourceCache& cache) {
    cache.RegisterLoader(typeid(VideoClip), Extensions(),
                         [](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<Asset> {
                             return FromFile(file, error);
                         });
}

std::optional<std::filesystem::path> VideoClip::ResolvePath(const std::string& path) {
    if (path.empty()) return std::nullopt;
    std::error_code ec;
    std::filesystem::path p(path);
    if (p.is_absolute()) {
        if (std::filesystem::is_regular_file(p, ec)) return p;
        return std::nullopt;
    }
    // Without an engine there is no resource folder, so a relative path is taken from the working
    // directory.
    if (!Engine::HasCurrent()) {
        if (std::filesystem::is_regular_file(p, ec)) return p;
        return std::nullopt;
    }
    ResourceCache& cache = Engine::Current().resources();
    // The path as written goes first; the known extensions are tried only when that finds nothing.
    if (auto f = cache.Resolve(path, {""})) return f;
    return cache.Resolve(path, Extensions());
}

} // namespace engine
