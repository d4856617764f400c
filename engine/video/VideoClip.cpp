#include "engine/video/VideoClip.h"

#include "engine/core/Engine.h"
#include "engine/core/ResourceCache.h"

namespace engine {

namespace {
const std::vector<std::string>& Extensions() {
    static const std::vector<std::string> e = {".webm", ".mp4", ".ogv", ".mkv", ".mov", ".m4v", ".avi"};
    return e;
}
} // namespace

std::shared_ptr<VideoClip> VideoClip::FromFile(const std::filesystem::path& file, std::string& error) {
    std::string why;
    auto info = VideoDecoder::Probe(file, why);
    if (!info || info->frameCount == 0) {
        error = file.string() + ": " + (info ? "no video frames" : why);
        return nullptr;
    }
    auto clip = std::make_shared<VideoClip>();
    clip->m_file = file;
    clip->m_info = *info;
    return clip;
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
    if (!Engine::HasCurrent()) {
        if (std::filesystem::is_regular_file(p, ec)) return p;
        return std::nullopt;
    }
    ResourceCache& cache = Engine::Current().resources();
    if (auto f = cache.Resolve(path, {""})) return f;
    return cache.Resolve(path, Extensions());
}

} // namespace engine
