#pragma once
// Fast drawing of pictures into an opaque ARGB8888 frame: pictures are kept premultiplied
// and pre-scaled (and pre-turned for quarter turns) to the size they are shown at (cached by
// that size), so an axis-aligned draw is one blend loop without resampling; pictures at
// other angles are mapped back per pixel from the same cached copies. Internal to the
// render module.
//
// Between BeginBatch and FlushBatch, Fill, Blit and BlitAffine are written down instead of
// drawn, and the flush draws them in order in horizontal bands, on up to one thread per core:
// every pixel gets exactly the operations and the order it would get drawn at once, so the
// pixels are the same. Anything else that writes the target (SDL) needs a flush first.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <semaphore>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Texture2D;

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0; // rows from the top
};

/// Leaves the elements a vector grows by unset: pixels are always written next, so a copy of
/// megabytes is not first cleared on one thread, and its pages are first touched by the bands
/// that write them.
template <class T> struct UnsetAllocator : std::allocator<T> {
    template <class U> struct rebind { using other = UnsetAllocator<U>; };
    UnsetAllocator() = default;
    template <class U> UnsetAllocator(const UnsetAllocator<U>&) {}
    template <class U> void construct(U* p) { ::new (static_cast<void*>(p)) U; }
    template <class U, class... Args> void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};
using PremulPixels = std::vector<uint32_t, UnsetAllocator<uint32_t>>;

/// A premultiplied picture.
struct PremulImage {
    int w = 0, h = 0;
    PremulPixels px; // grown unset: write every pixel
    /// Every pixel fully covered (set for cached copies): drawn untinted it hides what is below.
    bool opaque = false;
    /// Every row is one colour (a vertical gradient, a flat picture): `px` holds one pixel per
    /// row, `h` of them. Only Blit draws such a copy (see Scaled).
    bool rows = false;
    /// Changes whenever the pixels are set anew (NewStamp), so that a frame recorded twice
    /// over the same pictures is known to be the same.
    uint64_t stamp = 0;
    static uint64_t NewStamp();
};

/// Threads that run one job over a number of bands and wait for all of them; sized by the
/// machine's cores (none of its own on one core: the caller runs every band). Each worker
/// sleeps on a semaphore of its own, so a job of few bands wakes only the workers it needs
/// and an idle pool costs nothing. The threads of a job take its bands in turn as they get
/// to them, so a band heavier than the others, or a thread the system keeps waiting, holds up
/// no more than the band in its hands.
class BandPool {
public:
    explicit BandPool(unsigned threads = std::thread::hardware_concurrency());
    ~BandPool();
    BandPool(const BandPool&) = delete;
    BandPool& operator=(const BandPool&) = delete;
    /// Most threads a job can run on: the workers and the calling thread.
    int bands() const { return int(m_workers.size()) + 1; }
    /// Runs job(band) for every band in [0, count) (clamped to [1, bands()]), on as many
    /// threads, the calling thread among them, and returns when all are done.
    template <class F> void Run(F& job, int count) {
        count = std::clamp(count, 1, bands());
        Run(job, count, count);
    }
    /// Runs job(band) once for every band in [0, count) (at least 1, at most kMostBands) on up
    /// to `threads` threads, the calling thread among them, and returns when all are done.
    template <class F> void Run(F& job, int count, int threads) {
        Dispatch(
            &job, [](void* j, int band) { (*static_cast<F*>(j))(band); }, count, threads);
    }
    static constexpr int kMostBands = 0xffff;

private:
    struct Worker {
        std::thread thread;
        // Counting: a worker woken for one job may still be on its way when the next wakes it.
        std::counting_semaphore<> wake{0};
        std::atomic<uint32_t> job = 0; // the last job it was woken for
    };
    void Dispatch(void* job, void (*call)(void*, int), int count, int threads);
    /// Runs bands of job number `job` until none is left to take (or another job began).
    void TakeBands(uint32_t job);
    void Work(Worker& self);
    std::vector<std::unique_ptr<Worker>> m_workers;
    // The job's number (high 32 bits), its band count (next 16) and the next band to take (low
    // 16): a thread takes a band by raising it, and only while the job is the one it read.
    std::atomic<uint64_t> m_next = 0;
    std::atomic<int> m_finished = 0; // bands of the current job done
    uint32_t m_jobs = 0;
    void* m_job = nullptr;
    void (*m_call)(void*, int) = nullptr;
    std::atomic<bool> m_stop = false;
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
    /// become columns), ready for Blit at `w` × `h`. `forBlit`: the copy is only blitted, so a
    /// picture whose every row is one colour may be kept as one column (PremulImage::rows):
    /// the same pixels on screen for a sliver of the memory. `part` (upright only; empty: all
    /// of it): only that part of the picture at `w` × `h` is made and kept, each pixel as in
    /// the whole copy, for a picture far larger than what shows of it; one part is kept per
    /// picture and size, another part replaces it.
    const PremulImage& Scaled(const Texture2D& t, PixelRect src, int w, int h, bool grey, bool turned = false,
                              bool forBlit = false, PixelRect part = {});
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
    /// Starts frame `frame`: drops cached pictures unused for 120 frames, and while the cache
    /// holds more than cacheBudget(), the least recently used of those the last two frames did
    /// not draw (made again when next drawn, with the same pixels).
    void NextFrame(uint64_t frame);
    /// Bytes of scaled copies kept across frames: three of the target's size, at least 8 MiB.
    size_t cacheBudget() const;

    /// From now on Fill, Blit and BlitAffine are recorded (see above) until FlushBatch.
    void BeginBatch();
    /// Draws what was recorded, band by band on the pool; recording goes on if it was on.
    void FlushBatch();
    /// Stops recording (after drawing what was recorded).
    void EndBatch();
    /// Records a whole frame of the current target, like BeginBatch.
    void BeginFrame();
    /// Ends a frame begun by BeginFrame. When it was recorded in one piece and matches the
    /// previous frame operation for operation, over the same pictures, and nothing else wrote
    /// the target in between, the target already holds its pixels: nothing is drawn and the
    /// result is false. Otherwise it is drawn (EndBatch) and the result is true; when it starts
    /// with the same operations as the previous frame, covering the whole target first and
    /// writing over one and a half targets of pixels, the pixels after them are kept, and
    /// later frames starting the same way take them back instead of drawing that start.
    /// A frame with as many operations as the previous one, some of them changed, over a
    /// target hidden whole by one of them, draws only where the changed operations were or are
    /// now (when that is at most 60 % of the target): the rest already holds its pixels. Only
    /// a frame drawn whole keeps a new start.
    bool EndFrame();
    /// The rows the last drawn frame (EndFrame true) changed, as [y, y + h) with x = 0 and
    /// w = the width: all of them unless it was drawn only where it changed.
    PixelRect changedRows() const { return m_changedRows; }
    /// Frames drawn only where they changed (see EndFrame).
    uint64_t framesDrawnInPart() const { return m_inPart; }
    /// Pixels written that make waking one more band worth it (tests lower it to 1 to split
    /// even tiny pictures into bands).
    void SetPixelsPerBand(int pixels) { m_pixelsPerBand = std::max(1, pixels); }
    size_t cachedBytes() const { return m_bytes; }
    /// Frames whose start was taken back from kept pixels instead of drawn (see EndFrame).
    uint64_t startsTakenBack() const { return m_takenBack; }
    /// Pictures prepared (premultiplied and scaled) so far: cache misses.
    uint64_t prepared() const { return m_prepared; }

private:
    struct Op {
        enum Kind : uint8_t { FillOp, BlitOp, AffineOp } kind;
        bool a = false, b = false; // replace (fill); flipX, flipY (blit)
        PixelRect clip;
        PixelRect rect; // fill's rectangle; blit's x, y and picture's size; affine's picture's size
        Color color;
        const PremulImage* img = nullptr;
        uint64_t stamp = 0; // img's when recorded
        float m[6] = {0, 0, 0, 0, 0, 0};
        bool operator==(const Op& o) const;
    };
    /// Bands worth waking for the recorded operations: about m_pixelsPerBand written each.
    /// `share`: the part of the target drawn, over `rows` rows.
    int BandsFor(int maxBands, size_t from, size_t until, double share, int rows) const;
    /// The operation writes every pixel of the target opaque.
    bool HidesTarget(const Op& op) const;
    /// A cached copy is about to be made again.
    void Replacing(const PremulImage& img);
    /// Something wrote the target outside a whole recorded frame.
    void Touched() {
        m_lastValid = false;
        m_baseOps = 0;
    }
    static constexpr size_t kNoOp = ~size_t(0);
    /// Marks the recorded operations whose pixels the next one hides (m_skip).
    void MarkHidden();
    /// Draws the recorded operations from `from` on, after taking back the kept pixels when
    /// `from` > 0; keeps the pixels as they are before operation `saveAt` (kNoOp: none). Only
    /// inside m_damage when it is not empty (then nothing is kept).
    void DrawRecorded(size_t from, size_t saveAt, size_t until = ~size_t(0));
    /// The pixels an operation can write (inside the target).
    PixelRect Bounds(const Op& op) const;
    /// Sets m_damage to where this frame's operations differ from the last frame's; false
    /// (and m_damage empty) when the frame has to be drawn whole.
    bool FindDamage();
    void AddDamage(PixelRect r);
    /// Adds to m_damage where the first `count` operations differ from the last frame's
    /// (both have that many); returns the area m_damage then covers.
    double AddChanges(size_t count);
    /// The first `count` operations start by hiding the whole target and write enough to be
    /// worth keeping their result.
    bool WorthKeeping(size_t count) const;
    /// How many operations of this frame (drawn whole) to keep the pixels after (0: none):
    /// at least the `common` ones it shares with the last frame, see the definition.
    size_t StartToKeep(size_t common) const;
    /// The kept pixels made those of this frame's start, drawing again where it changed;
    /// false (nothing done) when that is too much of the target.
    bool RefreshBase();
    void DoFill(PixelRect dst, Color c, bool replace, PixelRect clip);
    void DoBlit(const PremulImage& img, int x, int y, bool flipX, bool flipY, Color c, PixelRect clip);
    void DoBlitAffine(const PremulImage& img, const float toTarget[6], Color c, PixelRect clip);
    bool m_recording = false;
    std::vector<Op> m_ops;
    // The last whole frame's operations, valid while nothing else has written the target.
    std::vector<Op> m_lastOps;
    bool m_lastValid = false;
    // The target's pixels after the first m_baseOps operations of the frames since they last
    // changed (0: none kept): static layers at the back (sky, far scenery) are not drawn again.
    std::vector<uint32_t> m_base;
    size_t m_baseOps = 0;
    uint64_t m_takenBack = 0;
    // Disjoint rectangles to draw this frame in (empty: the whole target).
    std::vector<PixelRect> m_damage;
    PixelRect m_changedRows;
    uint64_t m_inPart = 0;
    bool m_inFrame = false;
    int m_frameFlushes = 0; // flushes in the current frame before its end
    // Waking a worker costs about as much as blending this many pixels.
    int m_pixelsPerBand = 32768;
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
        PixelRect part; // of the picture at its size, for upright copies
    };
    using Key = std::tuple<uint64_t, bool, int, int, int, int, int, int,
                           int>; // turn: -1 upright for Blit, 0 upright, 1 quarter, 2+ Rotated
    std::map<Key, Entry> m_cache;
    using CacheIt = std::map<Key, Entry>::iterator;
    std::vector<CacheIt> m_idle; // NextFrame's, kept for its capacity
    /// The cache's entry for `key`, made if missing.
    Entry& NewEntry(const Key& key);
    uint64_t m_frame = 0;
    size_t m_bytes = 0;
    uint64_t m_prepared = 0;
};

} // namespace engine
