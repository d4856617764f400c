#include "engine/render/SvgCache.h"

#include <fmt/core.h>
#include <xxhash.h>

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
constexpr char kMagic[8] = {'S', 'D', 'S', 'V', 'G', 'P', 'X', '2'};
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

// xxHash's XXH3: a second start checks every cached pixel, and a byte-at-a-time hash over
// megabytes of them cost more than reading them.
uint64_t Hash(const void* data, size_t n) {
    return XXH3_64bits(data, n);
}

uint32_t Bits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, 4);
    return b;
}

std::filesystem::path EntryFor(const std::string& text, float scale) {
    const uint64_t h = Hash(text.data(), text.size()) ^ (uint64_t(Bits(scale)) * 0x9E3779B97F4A7C15ull);
    return g_dir / fmt::format("{:016x}-{}.px2", h, text.size());
}

bool Damaged(const std::filesystem::path& file, const char* why) {
    Log::EngineF(LogLevel::Warning, "render", "the cached picture {} is {}; it is rasterised again",
                 file.string(), why);
    return false;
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

namespace {
/// Opens the entry and checks its header and length (logged when they are not sound); the
/// stream is left at the first pixel. Called with the lock held.
bool OpenEntry(const std::string& text, float scale, std::ifstream& in, Header& h,
               std::filesystem::path& file) {
    if (g_dir.empty() || g_off) return false;
    file = EntryFor(text, scale);
    in.open(file, std::ios::binary);
    if (!in) return false; // not cached yet
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec || size < sizeof h + 8 || !in.read(reinterpret_cast<char*>(&h), sizeof h))
        return Damaged(file, "truncated");
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0) return Damaged(file, "not a cached picture");
    if (h.contentLength != text.size() || h.contentHash != Hash(text.data(), text.size()) ||
        h.scaleBits != Bits(scale))
        return Damaged(file, "stale");
    if (h.width <= 0 || h.height <= 0 || !Texture2D::SizeAllowed(h.width, h.height))
        return Damaged(file, "damaged");
    if (size != sizeof h + size_t(h.width) * size_t(h.height) * 4 + 8) return Damaged(file, "truncated");
    return true;
}
} // namespace

std::optional<std::pair<int, int>> Peek(const std::string& text, float scale) {
    std::lock_guard lock(g_mutex);
    std::ifstream in;
    Header h{};
    std::filesystem::path file;
    if (!OpenEntry(text, scale, in, h, file)) return std::nullopt;
    return std::make_pair(int(h.width), int(h.height));
}

bool ReadPixels(const std::string& text, float scale, int width, int height, std::vector<uint32_t>& out) {
    std::lock_guard lock(g_mutex);
    std::ifstream in;
    Header h{};
    std::filesystem::path file;
    if (!OpenEntry(text, scale, in, h, file)) return false;
    if (h.width != width || h.height != height) return Damaged(file, "stale");
    const size_t pixels = size_t(width) * size_t(height);
    // Straight into the picture: no copy of the file in between.
    out.assign(pixels, 0u);
    uint64_t sum = 0;
    if (!in.read(reinterpret_cast<char*>(out.data()), std::streamsize(pixels * 4)) ||
        !in.read(reinterpret_cast<char*>(&sum), 8) || sum != Hash(out.data(), pixels * 4)) {
        out.clear();
        return Damaged(file, "damaged");
    }
    return true;
}

bool Load(const std::string& text, float scale, Texture2D& out) {
    auto size = Peek(text, scale);
    if (!size) return false;
    std::vector<uint32_t> px;
    if (!ReadPixels(text, scale, size->first, size->second, px)) return false;
    out.Resize(size->first, size->second);
    out.mutablePixels().swap(px);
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
    h.contentHash = Hash(text.data(), text.size());
    h.scaleBits = Bits(scale);
    h.width = tex.width();
    h.height = tex.height();
    const auto& px = tex.pixels();
    const uint64_t sum = Hash(px.data(), px.size() * 4);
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
