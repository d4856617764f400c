#pragma once
// A picture in memory: 8-bit RGBA pixels (packed 0xAARRGGBB, rows from the top), shared by
// sprites, label images, camera snapshots and screenshots. The renderer uploads it again
// only after its version changed (Apply). A picture from the SVG disk cache knows its size at
// once and reads its pixels when they are first asked for: a run that never draws it (a
// headless one) never holds them, and ReleasePixels lets them go again once a drawn copy exists.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"

namespace engine {

class Texture2D : public Asset {
public:
    /// Largest picture the engine makes or loads: a side of 8192 and 16 Mpx (64 MB) in all.
    static constexpr int kMaxSide = 8192;
    static constexpr size_t kMaxPixels = size_t(4096) * 4096;
    static bool SizeAllowed(int width, int height) {
        return width <= kMaxSide && height <= kMaxSide &&
               size_t(std::max(0, width)) * size_t(std::max(0, height)) <= kMaxPixels;
    }

    Texture2D();
    /// A transparent picture of `width` × `height` pixels.
    Texture2D(int width, int height);
    ~Texture2D() override;
    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;

    int width() const { return m_width; }
    int height() const { return m_height; }
    /// Row-major from the top row, 0xAARRGGBB; read from the file first when not in memory.
    const std::vector<uint32_t>& pixels() const {
        if (!m_pixelsIn.load(std::memory_order_acquire)) ReadPixels();
        return m_pixels;
    }
    /// Writable pixels; call Apply() afterwards so the renderer picks up the change. The
    /// picture is its own from then on: ReleasePixels no longer frees them.
    std::vector<uint32_t>& mutablePixels();
    /// Frees the pixels of a picture that can read them again from its file (one from the SVG
    /// disk cache, unchanged since), for a caller that keeps its own copy of what it needs;
    /// they come back when next asked for. A picture read back twice keeps its pixels from then
    /// on, so one used at changing sizes does not go back to the file each frame, while one
    /// drawn at one size in the menu and another in play (most of the world) still lets them
    /// go. False, with nothing freed, for any other picture. The caller holds no reference to
    /// pixels() across it.
    bool ReleasePixels() const;
    /// The pixels are in memory.
    bool pixelsLoaded() const { return m_pixelsIn.load(std::memory_order_acquire); }
    void Resize(int width, int height);
    void Apply() { ++m_version; }

    /// Pixel at (x, y) with the origin at the bottom-left, as screen points are; clear when outside.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    /// The same pixel, origin top-left (as image files store it).
    uint32_t RawPixelTopLeft(int x, int y) const;

    /// Changes with every Apply(); the renderer compares it to its uploaded copy.
    uint64_t version() const { return m_version; }
    /// Unique for the run; keys the renderer's upload cache.
    uint64_t uid() const { return m_uid; }

    /// PNG file bytes (empty on failure).
    std::vector<uint8_t> EncodeToPNG() const;
    /// Writes a PNG file, creating folders as needed; false (logged) on failure.
    bool SavePng(const std::filesystem::path& file) const;
    /// Reads a PNG or an SVG file (SVG at its own size × `svgScale`); nullptr with `error` set.
    static std::shared_ptr<Texture2D> LoadFile(const std::filesystem::path& file, std::string& error,
                                               float svgScale = 1);

    static uint32_t Pack(Color c);
    static Color Unpack(uint32_t argb);

private:
    struct Source; // where pixels that are not in memory are read from
    void ReadPixels() const;

    int m_width = 0;
    int m_height = 0;
    mutable std::vector<uint32_t> m_pixels;
    mutable std::atomic<bool> m_pixelsIn{true};
    mutable int m_reads = 0; // times the pixels were read from the file
    std::unique_ptr<Source> m_source;
    uint64_t m_version = 1;
    uint64_t m_uid = 0;
};

} // namespace engine
