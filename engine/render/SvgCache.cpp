#include "engine/render/SvgCache.h"

#include <fmt/core.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <mutex>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"

namespace engine::svgcache {

namespace {

// Layout of an entry (native byte order; a file from another machine fails its checks):
// magic, content length, content hash, scale bits, width, height, pixels, pixel hash.
constexpr char kMagic[8] = {'S', 'D', 'S', 'V', 'G', 'P', 'X', '1'};
struct Header {
    char magic[8];
    uint64_t contentLength;
    uint64_t contentHash;
    uint32_t scaleBits;
    int32_t width, height;
    uint32_t reserved;
};
static_assert(sizeof(Header) == 40);

std::mutex g_mutex;
std::filesystem::path g_dir;
bool g_off = false; // the folder could not be written this run

uint64_t Fnv(const void* data, size_t n, uint64_t h = 0xcbf29ce484222325ull) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i)
        h = (h ^ p[i]) * 0x100000001b3ull;
    return h;
}

uint32_t Bits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, 4);
    return b;
}

std::filesystem::path EntryFor(const std::string& text, float scale) {
    const uint64_t h = Fnv(text.data(), text.size()) ^ (uint64_t(Bits(scale)) * 0x9E3779B97F4A7C15ull);
    return g_dir / fmt::format("{:016x}-{}.px", h, text.size());
}

} // namespace

void SetDirectory(const std::filesystem::path& dir) {
    std::lock_guard lock(g_mutex);
    g_dir = dir;
    g_off = false;
}

const std::filesystem::path& Directory() {
    return g_dir;
}

bool Load(const std::string& text, float scale, Texture2D& out) {
    std::lock_guard lock(g_mutex);
    if (g_dir.empty() || g_off) return false;
    const std::filesystem::path file = EntryFor(text, scale);
    std::ifstream in(file, std::ios::binary);
    if (!in) return false; // not cached yet
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto damaged = [&](const char* why) {
        Log::EngineF(LogLevel::Warning, "render", "the cached picture {} is {}; it is rasterised again",
                     file.string(), why);
        return false;
    };
    Header h{};
    if (bytes.size() < sizeof h + 8) return damaged("truncated");
    std::memcpy(&h, bytes.data(), sizeof h);
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0) return damaged("not a cached picture");
    if (h.contentLength != text.size() || h.contentHash != Fnv(text.data(), text.size()) ||
        h.scaleBits != Bits(scale))
        return damaged("stale");
    if (h.width <= 0 || h.height <= 0 || !Texture2D::SizeAllowed(h.width, h.height))
        return damaged("damaged");
    const size_t pixels = size_t(h.width) * size_t(h.height);
    if (bytes.size() != sizeof h + pixels * 4 + 8) return damaged("truncated");
    uint64_t sum;
    std::memcpy(&sum, bytes.data() + sizeof h + pixels * 4, 8);
    if (sum != Fnv(bytes.data() + sizeof h, pixels * 4)) return damaged("damaged");
    out.Resize(h.width, h.height);
    std::memcpy(out.mutablePixels().data(), bytes.data() + sizeof h, pixels * 4);
    out.Apply();
    return true;
}

void Store(const std::string& text, float scale, const Texture2D& tex) {
    std::lock_guard lock(g_mutex);
    if (g_dir.empty() || g_off || tex.width() <= 0 || tex.height() <= 0) return;
    const std::filesystem::path file = EntryFor(text, scale);
    auto off = [&](const std::string& why) {
        g_off = true;
        Log::EngineF(LogLevel::Warning, "render", "pictures are not cached this run: {}", why);
    };
    std::error_code ec;
    std::filesystem::create_directories(g_dir, ec);
    if (ec) return off(fmt::format("cannot create {}: {}", g_dir.string(), ec.message()));
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.contentLength = text.size();
    h.contentHash = Fnv(text.data(), text.size());
    h.scaleBits = Bits(scale);
    h.width = tex.width();
    h.height = tex.height();
    const auto& px = tex.pixels();
    const uint64_t sum = Fnv(px.data(), px.size() * 4);
    // Written aside and renamed: a run killed half-way never leaves half an entry in place.
    std::filesystem::path part = file;
    part += ".part";
    {
        std::ofstream o(part, std::ios::binary | std::ios::trunc);
        o.write(reinterpret_cast<const char*>(&h), sizeof h);
        o.write(reinterpret_cast<const char*>(px.data()), std::streamsize(px.size() * 4));
        o.write(reinterpret_cast<const char*>(&sum), 8);
        if (!o) {
            o.close();
            std::filesystem::remove(part, ec);
            return off(fmt::format("cannot write {}", part.string()));
        }
    }
    std::filesystem::rename(part, file, ec);
    if (ec) {
        std::filesystem::remove(part, ec);
        off(fmt::format("cannot write {}", file.string()));
    }
}

} // namespace engine::svgcache
