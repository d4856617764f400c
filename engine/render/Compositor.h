#pragma once
// Fast drawing of pictures into an opaque ARGB8888 frame: pictures are kept premultiplied
// and pre-scaled (and pre-turned for quarter turns) to the size they are shown at (cached by
// that size), so an axis-aligned draw is one blend loop without resampling; pictures at
// other angles are mapped back per pixel from the same cached copies. Internal to the
// render module.
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Texture2D;

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0; // rows from the top
};

/// A premultiplied picture.
struct PremulImage {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
};

class Compositor {
public:
    /// Draws into `pixels` (opaque ARGB8888, `pitch` bytes per row), inside `clip`.
    void SetTarget(uint32_t* pixels, int width, int height, int pitch);
    void SetClip(PixelRect clip);

    /// Blends a flat colour over the rectangle; `replace` writes it opaque instead.
    void Fill(PixelRect dst, Color c, bool replace = false);
    /// Blends `img` with its top-left at (x, y), mirrored as asked, tinted by `c`.
    void Blit(const PremulImage& img, int x, int y, bool flipX, bool flipY, Color c);
    /// Blends `img` placed by the affine map `toTarget` (x' = m0·x + m1·y + m2,
    /// y' = m3·x + m4·y + m5, picture pixels to target pixels, rows from the top), tinted by
    /// `c`: each target pixel inside the clip is mapped back and sampled bilinearly, the
    /// picture fading out over its outermost half pixel. For pictures turned at any angle;
    /// best with `img` already near the size it is shown at (see Scaled).
    void BlitAffine(const PremulImage& img, const float toTarget[6], Color c);

    /// The part `src` (pixels, rows from the top) of a texture at `w` × `h`, premultiplied and
    /// optionally greyed; cached until unused for a while. `turned`: the picture stands a
    /// quarter turn on screen, so it is scaled to `h` × `w` and kept transposed (its rows
    /// become columns), ready for Blit at `w` × `h`.
    const PremulImage& Scaled(const Texture2D& t, PixelRect src, int w, int h, bool grey,
                              bool turned = false);
    /// Steps of a full turn that Rotated rounds angles to (2° each).
    static constexpr int kTurnSteps = 180;
    /// The Scaled picture at `w` × `h` turned by `step` of kTurnSteps (from x towards y with rows
    /// down: clockwise as seen)
    /// (mirrored top to bottom first if `mirrored`), centred in a box just holding it, with a
    /// transparent rim; cached like Scaled. Blit it with its centre on the picture's centre.
    const PremulImage& Rotated(const Texture2D& t, PixelRect src, int w, int h, bool grey, int step,
                               bool mirrored);
    /// Blends `img` stretched to `dst` (bilinear, after halving while it is twice too large),
    /// sampling only what the clip shows; for pictures that change every frame (movie
    /// frames), so nothing is cached.
    void Stretch(const PremulImage& img, PixelRect dst);
    /// Drops cached pictures not used for `frames` frames.
    void NextFrame(uint64_t frame);
    size_t cachedBytes() const { return m_bytes; }
    /// Pictures prepared (premultiplied and scaled) so far: cache misses.
    uint64_t prepared() const { return m_prepared; }

private:
    uint32_t* m_pixels = nullptr;
    int m_width = 0, m_height = 0, m_stride = 0; // stride in pixels
    PixelRect m_clip;
    struct Column {
        int left, right;
        uint32_t weight; // of right, 0..256
    };
    std::vector<Column> m_columns; // Stretch's sampling per target column
    std::vector<uint32_t> m_row;   // Stretch's blend of two source rows

    struct Entry {
        PremulImage image;
        uint64_t version = 0;
        uint64_t lastUsed = 0;
    };
    using Key = std::tuple<uint64_t, bool, int, int, int, int, int, int, int>; // turn: 0 upright, 1 quarter, 2+ Rotated
    std::map<Key, Entry> m_cache;
    uint64_t m_frame = 0;
    size_t m_bytes = 0;
    uint64_t m_prepared = 0;
};

} // namespace engine
