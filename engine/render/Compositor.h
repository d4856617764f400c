#pragma once
// Fast drawing of pictures into an opaque ARGB8888 frame: pictures are kept premultiplied
// and pre-scaled (and pre-turned for quarter turns) to the size they are shown at (cached by
// that size), so an axis-aligned draw is one blend loop without resampling; pictures at
// other angles are mapped back per pixel from the same cached copies. Internal to the
// render module.
//
// Between BeginBatch and FlushBatch, Fill, Blit and BlitAffine are written down instead of
// drawn, and the flush draws them in order in horizontal bands, one per core, on a pool of
// threads: every pixel gets exactly the operations and the order it would get drawn at once,
// so the pixels are the same. Anything else that writes the target (SDL) needs a flush first.
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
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
    /// Every pixel fully covered (set for cached copies): drawn untinted it hides what is below.
    bool opaque = false;
};

/// Threads that run one job over a number of bands and wait for all of them; sized by the
/// machine's cores (none of its own on one core: the caller runs every band).
class BandPool {
public:
    explicit BandPool(unsigned threads = std::thread::hardware_concurrency());
    ~BandPool();
    BandPool(const BandPool&) = delete;
    BandPool& operator=(const BandPool&) = delete;
    /// Bands a job is split into: the workers and the calling thread.
    int bands() const { return int(m_workers.size()) + 1; }
    /// Runs job(band) for every band in [0, bands()) and returns when all are done.
    template <class F> void Run(F& job) {
        Dispatch(&job, [](void* j, int band) { (*static_cast<F*>(j))(band); });
    }

private:
    void Dispatch(void* job, void (*call)(void*, int));
    void Work(int band);
    std::vector<std::thread> m_workers;
    std::mutex m_mutex;
    std::condition_variable m_wake, m_done;
    void* m_job = nullptr;
    void (*m_call)(void*, int) = nullptr;
    uint64_t m_generation = 0;
    int m_pending = 0;
    bool m_stop = false;
};

class Compositor {
public:
    Compositor();
    ~Compositor();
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

    /// From now on Fill, Blit and BlitAffine are recorded (see above) until FlushBatch.
    void BeginBatch();
    /// Draws what was recorded, band by band on the pool; recording goes on if it was on.
    void FlushBatch();
    /// Stops recording (after drawing what was recorded).
    void EndBatch();
    size_t cachedBytes() const { return m_bytes; }
    /// Pictures prepared (premultiplied and scaled) so far: cache misses.
    uint64_t prepared() const { return m_prepared; }

private:
    struct Op {
        enum Kind : uint8_t { FillOp, BlitOp, AffineOp } kind;
        bool a = false, b = false; // replace (fill); flipX, flipY (blit)
        PixelRect clip;
        PixelRect rect; // fill's rectangle; blit's x, y
        Color color;
        const PremulImage* img = nullptr;
        float m[6] = {0, 0, 0, 0, 0, 0};
    };
    void DoFill(PixelRect dst, Color c, bool replace, PixelRect clip);
    void DoBlit(const PremulImage& img, int x, int y, bool flipX, bool flipY, Color c, PixelRect clip);
    void DoBlitAffine(const PremulImage& img, const float toTarget[6], Color c, PixelRect clip);
    bool m_recording = false;
    std::vector<Op> m_ops;
    std::vector<uint8_t> m_skip;      // per recorded operation: hidden by what follows
    std::unique_ptr<BandPool> m_pool; // made on the first flush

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
    using Key = std::tuple<uint64_t, bool, int, int, int, int, int, int,
                           int>; // turn: 0 upright, 1 quarter, 2+ Rotated
    std::map<Key, Entry> m_cache;
    uint64_t m_frame = 0;
    size_t m_bytes = 0;
    uint64_t m_prepared = 0;
};

} // namespace engine
