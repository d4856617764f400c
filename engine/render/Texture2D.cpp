/*
 * Decodes PNG and SVG files into packed 32-bit pixels, and encodes, edits and reads those pixels
 * back. LoadFile refuses an oversized PNG by its header, then asks the SVG cache, and only on a
 * miss goes through Decode and CopySurface and stores the result. A cache hit yields a picture
 * with a size, a Source and no pixels; the first pixels() call fills them through ReadPixels, and
 * ReleasePixels can empty them again. The m_pixelsIn flag and g_readMutex guard that cycle.
 * Whatever edits or resizes a picture drops its Source, so a later read cannot overwrite the
 * change.
 */
#include "engine/render/Texture2D.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/SharedLibrary.h"
#include "engine/render/SvgCache.h"

namespace engine {

namespace {
// SDL_image and the picture formats it brings are opened when a picture is first decoded or
// encoded: a start whose pictures all come from the disk cache needs none of them.
#define STONEDELVER_IMAGE_FUNCTIONS(X) X(IMG_Load) X(IMG_LoadSizedSVG_RW) X(IMG_SavePNG_RW)
STONEDELVER_IMAGE_FUNCTIONS(STONEDELVER_LIBRARY_POINTER)

/// Opens SDL_image once; empty when it can be used, else why not.
const std::string& LoadImageLibrary() {
    // The static initialiser runs once even when several threads arrive together. A failure is
    // kept as well: later calls return the same error without trying to open the library again.
    static const std::string error = [] {
        SharedLibrary library("libSDL2_image-2.0.so.0", "the picture library");
        STONEDELVER_IMAGE_FUNCTIONS(STONEDELVER_LIBRARY_FIND)
        return library.error();
    }();
    return error;
}

// Atomic so that pictures made on different threads get different ids. Counting starts at 1, which
// leaves 0, the member's default, unused.
std::atomic<uint64_t> g_nextUid{1};
// Pictures reading their pixels back in; rare, so one lock for all.
std::mutex g_readMutex;

// Rounds to the nearest step after clamping: 0.5 gives 127.5 + 0.5 = 128, and 1.2 gives 255.
uint8_t ToByte(float v) {
    return uint8_t(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
}

/// Copies any SDL surface into ARGB8888 pixels.
bool CopySurface(SDL_Surface* s, Texture2D& out) {
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!conv) return false;
    out.Resize(conv->w, conv->h);
    auto& px = out.mutablePixels();
    SDL_LockSurface(conv);
    // Copied row by row because a surface's pitch may exceed width × 4 bytes, while the picture's
    // rows are packed without padding.
    for (int y = 0; y < conv->h; ++y)
        std::memcpy(px.data() + size_t(y) * size_t(conv->w),
                    static_cast<uint8_t*>(conv->pixels) + y * conv->pitch, size_t(conv->w) * 4);
    SDL_UnlockSurface(conv);
    SDL_FreeSurface(conv);
    out.Apply();
    return true;
}

/// The drawing's own size from the width and height of its root element, so that a scaled
/// load does not rasterise the drawing twice; nullopt when they are not plain pixel numbers.
std::optional<std::pair<int, int>> SvgNaturalSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string head(4096, '\0');
    in.read(head.data(), std::streamsize(head.size()));
    head.resize(size_t(in.gcount()));
    size_t start = head.find("<svg");
    size_t end = start == std::string::npos ? start : head.find('>', start);
    if (end == std::string::npos) return std::nullopt;
    std::string tag = head.substr(start, end - start);
    auto number = [&](const char* name) -> int {
        // The leading space keeps stroke-width="2" from being taken for the width.
        std::string key = std::string(" ") + name + "=\"";
        size_t at = tag.find(key);
        if (at == std::string::npos) return 0;
        at += key.size();
        size_t stop = tag.find('"', at);
        std::string text = tag.substr(at, stop - at);
        // A unit or a percent sign makes the value unusable: "64px" and "100%" give 0, hence
        // nullopt, while "32.5" passes and rounds to 33.
        if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos) return 0;
        return int(std::lround(std::stod(text)));
    };
    int w = number("width"), h = number("height");
    if (w <= 0 || h <= 0) return std::nullopt;
    return std::make_pair(w, h);
}

/// Width and height from a PNG's header, so that a huge picture is refused before decoding.
std::optional<std::pair<int, int>> PngSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char h[24] = {};
    if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return std::nullopt;
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!std::equal(sig, sig + 8, h) || std::string_view(reinterpret_cast<char*>(h + 12), 4) != "IHDR")
        return std::nullopt;
    auto be = [&](int at) {
        return (uint32_t(h[at]) << 24) | (uint32_t(h[at + 1]) << 16) | (uint32_t(h[at + 2]) << 8) | h[at + 3];
    };
    uint32_t w = be(16), hh = be(20);
    // Capped so that a value above INT32_MAX cannot turn negative, since SizeAllowed accepts
    // negative sides.
    return std::make_pair(int(std::min<uint32_t>(w, INT32_MAX)), int(std::min<uint32_t>(hh, INT32_MAX)));
}

bool IsSvg(const std::filesystem::path& file) {
    auto ext = file.extension().string();
    for (auto& c : ext)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".svg";
}

/// The whole file; false when it cannot be read.
bool ReadText(const std::filesystem::path& file, std::string& text) {
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(file, ec);
    std::ifstream in(file, std::ios::binary);
    // Tested before the resize, because file_size returns the largest uintmax_t on failure.
    if (ec || !in) return false;
    text.resize(size_t(size));
    in.read(text.data(), std::streamsize(size));
    // Trims the text to what was really read, in case the file shrank after its size was taken.
    text.resize(size_t(in.gcount()));
    return true;
}

std::string TooLarge(const std::filesystem::path& file, int w, int h) {
    return fmt::format("{}: the picture is {}x{}, larger than the {}x{} (and {} Mpx) the game draws",
                       file.string(), w, h, Texture2D::kMaxSide, Texture2D::kMaxSide,
                       Texture2D::kMaxPixels / 1000000);
}

/// Decodes a PNG or rasterises an SVG (at its own size × `svgScale`) without the disk cache.
std::shared_ptr<Texture2D> Decode(const std::filesystem::path& file, std::string& error, float svgScale) {
    if (!LoadImageLibrary().empty()) {
        error = file.string() + ": " + LoadImageLibrary();
        return nullptr;
    }
    SDL_Surface* s = nullptr;
    auto tooLarge = [&](int w, int h) {
        error = TooLarge(file, w, h);
        return nullptr;
    };
    if (IsSvg(file)) {
        // A scale within 0.001 of 1, or one of zero or less, loads the drawing at its own size.
        const bool scaled = svgScale > 0 && std::fabs(svgScale - 1) > 1e-3f;
        std::optional<std::pair<int, int>> natural = SvgNaturalSize(file);
        // Refuses before anything is rasterised: a 1000x500 drawing at scale 10 would be 10000
        // wide, over the 8192 side limit.
        if (natural && !Texture2D::SizeAllowed(int(std::lround(natural->first * std::max(svgScale, 1e-3f))),
                                               int(std::lround(natural->second * std::max(svgScale, 1e-3f)))))
            return tooLarge(int(std::lround(natural->first * svgScale)),
                            int(std::lround(natural->second * svgScale)));
        // Forgetting the size sends an unscaled drawing through the plain IMG_Load below; a scaled
        // one with a known size skips that load.
        if (!scaled) natural.reset();
        // Without a readable size the first load gives it, and a scaled one loads again.
        if (!natural) s = IMG_Load(file.string().c_str());
        if (scaled && (natural || s)) {
            int w0 = natural ? natural->first : s->w, h0 = natural ? natural->second : s->h;
            // At least one pixel a side: a 20-pixel drawing at scale 0.01 rounds to 0 and becomes
            // 1.
            int w = std::max(1, int(std::lround(w0 * svgScale))),
                h = std::max(1, int(std::lround(h0 * svgScale)));
            if (s) SDL_FreeSurface(s);
            // Needed again here because a size learned from the first load has not passed the
            // earlier check.
            if (!Texture2D::SizeAllowed(w, h)) return tooLarge(w, h);
            SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
            s = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
            // IMG_LoadSizedSVG_RW leaves the stream open, so it is closed here whether or not the
            // load worked.
            if (rw) SDL_RWclose(rw);
        }
    } else {
        s = IMG_Load(file.string().c_str());
    }
    if (!s) {
        error = file.string() + ": " + IMG_GetError();
        return nullptr;
    }
    auto tex = std::make_shared<Texture2D>();
    bool ok = CopySurface(s, *tex);
    SDL_FreeSurface(s);
    if (!ok) {
        error = file.string() + ": " + SDL_GetError();
        return nullptr;
    }
    return tex;
}
} // namespace

// What ReadPixels needs to find the cache entry again, or to rasterise the drawing at the same
// scale.
struct Texture2D::Source {
    std::filesystem::path svg;
    float scale = 1;
};

Texture2D::Texture2D()
    : m_uid(g_nextUid++) {}

Texture2D::Texture2D(int width, int height)
    : Texture2D() {
    Resize(width, height);
}

// Defined here, where Source is complete; unique_ptr cannot delete an incomplete type.
Texture2D::~Texture2D() = default;

std::vector<uint32_t>& Texture2D::mutablePixels() {
    // Must come before the reset: ReadPixels needs m_source, and without it would fill the picture
    // with clear pixels.
    pixels();
    m_source.reset();
    return m_pixels;
}

bool Texture2D::ReleasePixels() const {
    std::lock_guard lock(g_readMutex);
    // The first read counts too: reads one and two can each be released, and after the third the
    // pixels stay.
    if (!m_source || m_reads > 2) return false;
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<uint32_t>().swap(m_pixels);
    m_pixelsIn.store(false, std::memory_order_release);
    return true;
}

void Texture2D::ReadPixels() const {
    std::lock_guard lock(g_readMutex);
    // Another thread may have filled the pixels while this one waited for the lock. Relaxed is
    // enough because the mutex already orders the two.
    if (m_pixelsIn.load(std::memory_order_relaxed)) return;
    ++m_reads;
    std::string text;
    if (!m_source || !ReadText(m_source->svg, text) ||
        !svgcache::ReadPixels(text, m_source->scale, m_width, m_height, m_pixels)) {
        // The entry went bad (logged) or the drawing is gone: rasterised again, as a load would.
        std::string error;
        auto fresh = m_source ? Decode(m_source->svg, error, m_source->scale) : nullptr;
        // The size was handed out when the picture was loaded, so a drawing that now rasterises to
        // another size is not accepted.
        if (fresh && fresh->width() == m_width && fresh->height() == m_height) {
            m_pixels = std::move(fresh->mutablePixels());
            // Set before Store, because a pixels() call that found it false would enter ReadPixels
            // again and lock g_readMutex a second time on this thread.
            m_pixelsIn.store(true, std::memory_order_release); // Store reads them
            if (!text.empty()) svgcache::Store(text, m_source->scale, *this);
        } else {
            Log::EngineF(
                LogLevel::Error, "render", "the picture {} cannot be read again ({}); it stays clear",
                m_source ? m_source->svg.string() : std::string("?"), fresh ? "its size changed" : error);
            // Keeps the vector at width × height, which RawPixelTopLeft relies on when indexing.
            // The flag set below also means the failed read is not repeated at each access.
            m_pixels.assign(size_t(m_width) * size_t(m_height), 0u);
        }
    }
    // Pairs with the acquire load in pixels(): a thread that sees true also sees the filled
    // vector.
    m_pixelsIn.store(true, std::memory_order_release);
}

// Earlier contents are not kept: every pixel becomes clear, even at an unchanged size. Negative
// sides count as 0.
void Texture2D::Resize(int width, int height) {
    m_source.reset();
    m_pixelsIn.store(true, std::memory_order_release);
    m_width = std::max(0, width);
    m_height = std::max(0, height);
    m_pixels.assign(size_t(m_width) * size_t(m_height), 0u);
    Apply();
}

uint32_t Texture2D::Pack(Color c) {
    // Each byte is widened before shifting, since 255 << 24 does not fit a signed int. Opaque red
    // packs to 0xFFFF0000.
    return uint32_t(ToByte(c.a)) << 24 | uint32_t(ToByte(c.r)) << 16 | uint32_t(ToByte(c.g)) << 8 |
           ToByte(c.b);
}

Color Texture2D::Unpack(uint32_t p) {
    return {float((p >> 16) & 0xff) / 255.f, float((p >> 8) & 0xff) / 255.f, float(p & 0xff) / 255.f,
            float(p >> 24) / 255.f};
}

uint32_t Texture2D::RawPixelTopLeft(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
    return pixels()[size_t(y) * size_t(m_width) + size_t(x)];
}

Color Texture2D::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return Color::Clear();
    // Flips the row: in a picture 10 high, y = 0 reads stored row 9.
    return Unpack(RawPixelTopLeft(x, m_height - 1 - y));
}

// Does not call Apply, so many pixels can be set for one upload. A point outside returns early and
// leaves the Source in place.
void Texture2D::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    mutablePixels()[size_t(m_height - 1 - y) * size_t(m_width) + size_t(x)] = Pack(c);
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
    std::vector<uint8_t> bytes;
    if (m_width <= 0 || m_height <= 0) return bytes;
    if (const std::string& error = LoadImageLibrary(); !error.empty()) {
        Log::Engine(LogLevel::Error, "render", error);
        return bytes;
    }
    // The surface borrows the pixels without copying, and freeing it leaves them alone. The
    // const_cast is there because SDL takes a non-const pointer.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels().data()), m_width,
                                                        m_height, 32, m_width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return bytes;
    // SDL 2.26 has no growing memory stream: a small write-only one collects the bytes.
    SDL_RWops* rw = SDL_AllocRW();
    if (rw) {
        rw->type = SDL_RWOPS_UNKNOWN;
        rw->hidden.unknown.data1 = &bytes;
        rw->size = [](SDL_RWops*) -> Sint64 { return -1; };
        rw->seek = [](SDL_RWops* ctx, Sint64, int whence) -> Sint64 {
            auto* v = static_cast<std::vector<uint8_t>*>(ctx->hidden.unknown.data1);
            return whence == RW_SEEK_END || whence == RW_SEEK_CUR ? Sint64(v->size()) : 0;
        };
        rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
        rw->write = [](SDL_RWops* ctx, const void* p, size_t size, size_t n) -> size_t {
            auto* v = static_cast<std::vector<uint8_t>*>(ctx->hidden.unknown.data1);
            auto* b = static_cast<const uint8_t*>(p);
            v->insert(v->end(), b, b + size * n);
            // SDL expects the number of objects written, not bytes.
            return n;
        };
        rw->close = [](SDL_RWops* ctx) -> int {
            SDL_FreeRW(ctx);
            return 0;
        };
        // The final 1 makes SDL_image close the stream, which frees `rw` through the close
        // callback, so it is not freed here. A failed save drops the partial bytes.
        if (IMG_SavePNG_RW(s, rw, 1) != 0) bytes.clear();
    }
    SDL_FreeSurface(s);
    return bytes;
}

bool Texture2D::SavePng(const std::filesystem::path& file) const {
    auto bytes = EncodeToPNG();
    if (bytes.empty()) {
        Log::EngineF(LogLevel::Error, "render", "cannot encode a {}x{} picture for {}", m_width, m_height,
                     file.string());
        return false;
    }
    std::error_code ec;
    // The error code only prevents an exception; if the folder is missing, the open fails and is
    // reported below.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) {
        Log::EngineF(LogLevel::Error, "render", "cannot write {}", file.string());
        return false;
    }
    return true;
}

std::shared_ptr<Texture2D> Texture2D::LoadFile(const std::filesystem::path& file, std::string& error,
                                               float svgScale) {
    if (auto size = PngSize(file); size && !SizeAllowed(size->first, size->second)) {
        error = TooLarge(file, size->first, size->second);
        return nullptr;
    }
    std::string svgText; // read only for the disk cache
    // True means the cache may be used, not that it holds an entry. The order of the tests avoids
    // reading the file for other formats or when there is no cache folder.
    const bool cached = IsSvg(file) && !svgcache::Directory().empty() && ReadText(file, svgText);
    if (cached) {
        if (auto size = svgcache::Peek(svgText, svgScale)) {
            auto tex = std::make_shared<Texture2D>();
            // The fields are set directly because Resize would allocate the pixels and mark them
            // as loaded.
            tex->m_width = size->first;
            tex->m_height = size->second;
            tex->m_source = std::make_unique<Source>(Source{file, svgScale});
            tex->m_pixelsIn.store(false, std::memory_order_release);
            return tex;
        }
    }
    auto tex = Decode(file, error, svgScale);
    // The picture returned after a miss has no Source, so ReleasePixels refuses it; a later load
    // that hits the new entry gives a releasable one.
    if (tex && cached) svgcache::Store(svgText, svgScale, *tex);
    return tex;
}

} // namespace engine
