#include "engine/render/Compositor.h"

#include <algorithm>
#include <cmath>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "engine/render/Texture2D.h"

namespace engine {

namespace {

constexpr uint64_t kKeepFrames = 120;
// The scaled copies kept: a few screens of pixels (a screen in play uses about two and a half).
constexpr size_t kScreensCached = 3;
constexpr size_t kMinCacheBytes = size_t(8) << 20;

inline uint32_t Div255(uint32_t x) {
    return (x + 1 + (x >> 8)) >> 8;
}

inline uint32_t Premultiply(uint32_t p, bool grey) {
    uint32_t a = p >> 24, r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
    if (grey) r = g = b = (r * 299 + g * 587 + b * 114 + 500) / 1000;
    return a << 24 | Div255(r * a) << 16 | Div255(g * a) << 8 | Div255(b * a);
}

/// A pixel's four channels at 16 bits each (0xAARRGGBB → 0x00AA00RR00GG00BB), so that one
/// 64-bit multiply weighs all four without carries between them.
inline uint64_t Spread(uint32_t p) {
    uint64_t t = p;
    t = (t | t << 16) & 0x0000FFFF0000FFFFull;
    return (t | t << 8) & 0x00FF00FF00FF00FFull;
}

/// Spread(Premultiply(p, false)) with the colour channels multiplied at once.
inline uint64_t SpreadPremultiplied(uint32_t p) {
    const uint64_t a = p >> 24;
    const uint64_t x = Spread(p & 0x00ffffffu) * a; // each channel × alpha fits its 16 bits
    const uint64_t c = ((x + 0x0000000100010001ull + ((x >> 8) & 0x000000FF00FF00FFull)) >> 8) &
                       0x000000FF00FF00FFull; // Div255 in each lane
    return c | a << 48;
}

/// Halves a premultiplied picture by averaging 2 × 2 blocks (keeps large reductions smooth).
PremulImage Halve(const PremulImage& s) {
    PremulImage d;
    d.w = std::max(1, s.w / 2);
    d.h = std::max(1, s.h / 2);
    d.px.resize(size_t(d.w) * size_t(d.h));
    for (int y = 0; y < d.h; ++y)
        for (int x = 0; x < d.w; ++x) {
            uint32_t sum[4] = {0, 0, 0, 0};
            for (int k = 0; k < 4; ++k) {
                int sx = std::min(s.w - 1, x * 2 + (k & 1)), sy = std::min(s.h - 1, y * 2 + (k >> 1));
                uint32_t p = s.px[size_t(sy) * size_t(s.w) + size_t(sx)];
                for (int c = 0; c < 4; ++c)
                    sum[c] += (p >> (c * 8)) & 0xff;
            }
            uint32_t out = 0;
            for (int c = 0; c < 4; ++c)
                out |= ((sum[c] + 2) / 4) << (c * 8);
            d.px[size_t(y) * size_t(d.w) + size_t(x)] = out;
        }
    return d;
}

/// Runs rows(first, last) over [0, count) split into bands on the pool when the work
/// (`pixels` written) is worth waking workers for; any split gives the same pixels.
template <class F> void InBands(BandPool* pool, int count, size_t pixels, F&& rows) {
    constexpr size_t kPixelsPerBand = 65536;
    const int bands = pool ? std::clamp(int(pixels / kPixelsPerBand), 1, std::min(pool->bands(), count)) : 1;
    if (bands <= 1) {
        rows(0, count);
        return;
    }
    auto job = [&](int band) { rows(count * band / bands, count * (band + 1) / bands); };
    pool->Run(job, bands);
}

/// The part `part` of a bilinear resampling to `w` × `h`, pixel centres aligned (premultiplied,
/// so edges do not darken), of a `sw` × `sh` source whose row y is row(y), each pixel
/// premultiplied and spread (see Spread) by spread(p): each pixel as in the whole result.
/// Per channel: ((a·(256 − u) + b·u)·(256 − v) + (c·(256 − u) + e·u)·v + 32768) >> 16 with
/// u, v the 8-bit weights; the across-row sums are made once per source row and kept while
/// rows of the result use it, and bands of rows run on the pool.
template <class Row, class Spreader>
PremulImage Resample(int sw, int sh, Row&& row, Spreader&& spread, int w, int h, PixelRect part,
                     BandPool* pool) {
    PremulImage d;
    d.w = part.w;
    d.h = part.h;
    d.px.resize(size_t(part.w) * size_t(part.h));
    const float fx = float(sw) / float(w), fy = float(sh) / float(h);
    const size_t n = size_t(part.w);
    std::vector<int> x0(n), x1(n);
    std::vector<uint32_t> wx(n);
    for (size_t i = 0; i < n; ++i) {
        float sx = std::clamp((float(part.x + int(i)) + 0.5f) * fx - 0.5f, 0.f, float(sw - 1));
        x0[i] = int(sx);
        x1[i] = std::min(sw - 1, int(sx) + 1);
        wx[i] = uint32_t((sx - float(int(sx))) * 256.f);
    }
    InBands(pool, part.h, n * size_t(part.h), [&](int first, int last) {
        // The across sums of two source rows, kept for the rows of the result between them.
        std::vector<uint64_t> sums[2] = {std::vector<uint64_t>(n), std::vector<uint64_t>(n)};
        int summed[2] = {-1, -1};
        auto sum = [&](int k, int y) {
            const uint32_t* src = row(y);
            uint64_t* out = sums[k].data();
            for (size_t x = 0; x < n; ++x) {
                const uint64_t u = wx[size_t(x)];
                out[x] = spread(src[x0[size_t(x)]]) * (256 - u) + spread(src[x1[size_t(x)]]) * u;
            }
            summed[k] = y;
        };
        constexpr uint64_t kLanes = 0x0000FFFF0000FFFFull, kHalf = 0x0000800000008000ull,
                           kBytes = 0x000000FF000000FFull;
        for (int y = part.y + first; y < part.y + last; ++y) {
            float sy = std::clamp((float(y) + 0.5f) * fy - 0.5f, 0.f, float(sh - 1));
            int y0 = int(sy), y1 = std::min(sh - 1, y0 + 1);
            const uint64_t v = uint64_t((sy - float(y0)) * 256.f);
            // The upper row goes where the lower one is not, so that the next row finds both.
            int kt = summed[0] == y0 ? 0 : summed[1] == y0 ? 1 : -1;
            if (kt < 0) {
                kt = summed[0] == y1 ? 1 : 0;
                sum(kt, y0);
            }
            int kb = kt;
            if (v && y1 != y0) {
                kb = 1 - kt;
                if (summed[kb] != y1) sum(kb, y1);
            }
            const uint64_t* top = sums[kt].data();
            const uint64_t* bottom = sums[kb].data();
            uint32_t* out = &d.px[size_t(y - part.y) * n];
            int x = 0;
#ifdef __SSE2__
            // Two pixels at a time: the 16-bit sums times the weights as 32-bit products.
            const __m128i up = _mm_set1_epi16(short(256 - v)), down = _mm_set1_epi16(short(v)),
                          half = _mm_set1_epi32(32768);
            for (; x + 2 <= int(n); x += 2) {
                const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + x));
                const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + x));
                const __m128i tl = _mm_mullo_epi16(t, up), th = _mm_mulhi_epu16(t, up);
                const __m128i bl = _mm_mullo_epi16(b, down), bh = _mm_mulhi_epu16(b, down);
                const __m128i lo = _mm_srli_epi32(
                    _mm_add_epi32(_mm_add_epi32(_mm_unpacklo_epi16(tl, th), _mm_unpacklo_epi16(bl, bh)),
                                  half),
                    16);
                const __m128i hi = _mm_srli_epi32(
                    _mm_add_epi32(_mm_add_epi32(_mm_unpackhi_epi16(tl, th), _mm_unpackhi_epi16(bl, bh)),
                                  half),
                    16);
                _mm_storel_epi64(reinterpret_cast<__m128i*>(out + x),
                                 _mm_packus_epi16(_mm_packs_epi32(lo, hi), _mm_setzero_si128()));
            }
#endif
            for (; x < int(n); ++x) {
                // Blue and red in 32-bit lanes, then green and alpha: room for the sums of 24 bits.
                const uint64_t t = top[x], b = bottom[x];
                uint64_t even = (t & kLanes) * (256 - v) + (b & kLanes) * v + kHalf;
                uint64_t odd = ((t >> 16) & kLanes) * (256 - v) + ((b >> 16) & kLanes) * v + kHalf;
                even = (even >> 16) & kBytes;
                odd = (odd >> 16) & kBytes;
                out[x] = uint32_t(even | even >> 16) | uint32_t(odd | odd >> 16) << 8;
            }
        }
    });
    return d;
}

/// The part `part` of `img` at `w` × `h`: halved while it is twice too large or more, then
/// bilinear.
PremulImage Resized(PremulImage img, int w, int h, PixelRect part, BandPool* pool) {
    w = std::max(1, w);
    h = std::max(1, h);
    while (img.w >= 2 * w && img.h >= 2 * h && img.w > 1 && img.h > 1)
        img = Halve(img);
    if (img.w == w && img.h == h && part.w == w && part.h == h) return img;
    return Resample(
        img.w, img.h, [&img](int y) { return &img.px[size_t(y) * size_t(img.w)]; }, Spread, w, h, part, pool);
}

PremulImage Resized(PremulImage img, int w, int h, BandPool* pool) {
    w = std::max(1, w);
    h = std::max(1, h);
    return Resized(std::move(img), w, h, {0, 0, w, h}, pool);
}

bool RowsUniform(const PremulImage& img) {
    for (int y = 0; y < img.h; ++y) {
        const uint32_t* row = &img.px[size_t(y) * size_t(img.w)];
        if (std::any_of(row + 1, row + img.w, [&](uint32_t p) { return p != row[0]; })) return false;
    }
    return true;
}

/// Resized for a picture whose rows are each one colour, kept as one column (PremulImage::rows).
/// Halving and bilinear sampling keep rows uniform and give every column what they give the
/// first, so sampling only that column yields the very pixels of the whole copy.
PremulImage ResizedRows(PremulImage img, int w, int h) {
    w = std::max(1, w);
    h = std::max(1, h);
    while (img.w >= 2 * w && img.h >= 2 * h && img.w > 1 && img.h > 1)
        img = Halve(img);
    PremulImage column;
    column.w = 1;
    column.h = img.h;
    column.px.resize(size_t(img.h));
    for (int y = 0; y < img.h; ++y)
        column.px[size_t(y)] = img.px[size_t(y) * size_t(img.w)];
    PremulImage out = column.h == h ? std::move(column) : Resized(std::move(column), 1, h, nullptr);
    out.w = w;
    out.rows = true;
    return out;
}

/// The rows `part` of a picture kept as one column, as wide as the part.
PremulImage RowsPart(PremulImage column, PixelRect part) {
    column.px.erase(column.px.begin() + part.y + part.h, column.px.end());
    column.px.erase(column.px.begin(), column.px.begin() + part.y);
    column.w = part.w;
    column.h = part.h;
    return column;
}

PixelRect Intersect(PixelRect a, PixelRect b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    if (x0 >= x1 || y0 >= y1) return {x0, y0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

bool SamePart(PixelRect a, PixelRect b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

PixelRect Union(PixelRect a, PixelRect b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x + a.w, b.x + b.w) - x0, std::max(a.y + a.h, b.y + b.h) - y0};
}

/// a + (b − a) × w / 256 for all four channels, two at a time.
inline uint32_t Lerp(uint32_t a, uint32_t b, uint32_t w) {
    const uint32_t iw = 256 - w;
    uint32_t rb = (((a & 0x00ff00ffu) * iw + (b & 0x00ff00ffu) * w) >> 8) & 0x00ff00ffu;
    uint32_t ag = (((a >> 8) & 0x00ff00ffu) * iw + ((b >> 8) & 0x00ff00ffu) * w) & 0xff00ff00u;
    return rb | ag;
}

} // namespace

void Compositor::SetTarget(uint32_t* pixels, int width, int height, int pitch) {
    FlushBatch(); // recorded drawing belongs to the old target
    if (pixels != m_pixels || width != m_width || height != m_height || pitch / 4 != m_stride) Touched();
    m_pixels = pixels;
    m_width = width;
    m_height = height;
    m_stride = pitch / 4;
    m_clip = {0, 0, width, height};
}

void Compositor::SetClip(PixelRect clip) {
    int x0 = std::max(0, clip.x), y0 = std::max(0, clip.y);
    int x1 = std::min(m_width, clip.x + clip.w), y1 = std::min(m_height, clip.y + clip.h);
    m_clip = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// ---------------------------------------------------------------------------------------
// Bands

BandPool::BandPool(unsigned threads) {
    const int extra = int(std::max(1u, threads)) - 1;
    for (int i = 0; i < extra; ++i) {
        m_workers.push_back(std::make_unique<Worker>());
        Worker* w = m_workers.back().get();
        w->thread = std::thread([this, w] { Work(*w); });
    }
}

BandPool::~BandPool() {
    m_stop = true;
    for (auto& w : m_workers)
        w->wake.release();
    for (auto& w : m_workers)
        w->thread.join();
}

void BandPool::Dispatch(void* job, void (*call)(void*, int), int count, int threads) {
    count = std::clamp(count, 1, kMostBands);
    threads = std::clamp(threads, 1, std::min(bands(), count));
    if (threads == 1) {
        for (int band = 0; band < count; ++band)
            call(job, band);
        return;
    }
    m_job = job;
    m_call = call;
    m_finished.store(0, std::memory_order_relaxed);
    // Publishes the job to every thread that takes one of its bands.
    m_next.store(uint64_t(++m_jobs) << 32 | uint64_t(count) << 16, std::memory_order_release);
    for (int i = 0; i < threads - 1; ++i) {
        m_workers[size_t(i)]->job.store(m_jobs, std::memory_order_relaxed);
        m_workers[size_t(i)]->wake.release();
    }
    TakeBands(m_jobs);
    for (int done = m_finished.load(std::memory_order_acquire); done < count;
         done = m_finished.load(std::memory_order_acquire))
        m_finished.wait(done, std::memory_order_acquire);
}

void BandPool::TakeBands(uint32_t job) {
    uint64_t v = m_next.load(std::memory_order_acquire);
    for (;;) {
        const int band = int(v & 0xffff), count = int((v >> 16) & 0xffff);
        // A worker late for its job leaves the next one to the threads woken for it.
        if (band >= count || uint32_t(v >> 32) != job) return;
        if (!m_next.compare_exchange_weak(v, v + 1, std::memory_order_acq_rel, std::memory_order_acquire))
            continue;
        // The job stays until this band is done, so its pointers hold.
        m_call(m_job, band);
        if (m_finished.fetch_add(1, std::memory_order_acq_rel) + 1 == count) m_finished.notify_one();
        v = m_next.load(std::memory_order_acquire);
    }
}

void BandPool::Work(Worker& self) {
    for (;;) {
        self.wake.acquire();
        if (m_stop) return;
        TakeBands(self.job.load(std::memory_order_relaxed));
    }
}

uint64_t PremulImage::NewStamp() {
    static std::atomic<uint64_t> next{0};
    return ++next;
}

bool Compositor::Op::operator==(const Op& o) const {
    return kind == o.kind && a == o.a && b == o.b && clip.x == o.clip.x && clip.y == o.clip.y &&
           clip.w == o.clip.w && clip.h == o.clip.h && rect.x == o.rect.x && rect.y == o.rect.y &&
           rect.w == o.rect.w && rect.h == o.rect.h && color.r == o.color.r && color.g == o.color.g &&
           color.b == o.color.b && color.a == o.color.a && img == o.img && stamp == o.stamp &&
           std::equal(m, m + 6, o.m);
}

Compositor::Compositor() = default;
Compositor::~Compositor() = default;

void Compositor::BeginBatch() {
    m_recording = true;
}

void Compositor::EndBatch() {
    FlushBatch();
    m_recording = false;
}

void Compositor::BeginFrame() {
    BeginBatch();
    m_inFrame = true;
    m_frameFlushes = 0;
}

bool Compositor::EndFrame() {
    m_inFrame = false;
    const bool whole = m_frameFlushes == 0;
    if (whole && m_lastValid && m_ops == m_lastOps) {
        m_ops.clear();
        m_recording = false;
        return false;
    }
    MarkHidden();
    size_t from = 0, saveAt = kNoOp;
    m_damage.clear();
    bool inPart = false;
    if (!whole) {
        m_baseOps = 0; // SDL drew in between: the operations alone no longer say the pixels
    } else {
        // The operations this frame shares with the last one from the start: when they
        // begin by covering the whole target, the pixels after them are the same as then.
        size_t common = 0;
        while (common < m_ops.size() && common < m_lastOps.size() && m_ops[common] == m_lastOps[common])
            ++common;
        // A fill left out because the next operation hides it must stay with that operation.
        if (common > 0 && m_skip[common - 1]) --common;
        if (m_baseOps > 0 && (common >= m_baseOps || RefreshBase())) from = m_baseOps;
        if (from == 0) m_baseOps = 0;
        inPart = m_lastValid && FindDamage();
        // A start to keep needs every pixel drawn: only kept from a frame drawn whole.
        if (!inPart && from == 0) {
            const size_t keep = StartToKeep(common);
            if (keep > 0) saveAt = keep;
        }
    }
    if (inPart && m_damage.empty()) {
        // What changed lies outside the target: the pixels are the same.
        std::swap(m_ops, m_lastOps);
        m_ops.clear();
        m_recording = false;
        return false;
    }
    if (from > 0) ++m_takenBack;
    if (inPart) ++m_inPart;
    m_changedRows = {0, 0, m_width, m_height};
    if (inPart) {
        PixelRect rows = m_damage.front();
        for (const PixelRect& r : m_damage)
            rows = Union(rows, r);
        m_changedRows = {0, rows.y, m_width, rows.h};
    }
    if (!m_ops.empty()) DrawRecorded(from, saveAt);
    if (saveAt != kNoOp) m_baseOps = saveAt;
    // Swapped, not copied: both keep their capacity.
    std::swap(m_ops, m_lastOps);
    if (!whole) m_lastOps.clear();
    m_lastValid = whole;
    m_ops.clear();
    m_recording = false;
    return true;
}

bool Compositor::HidesTarget(const Op& op) const {
    const bool clipAll = op.clip.x <= 0 && op.clip.y <= 0 && op.clip.x + op.clip.w >= m_width &&
                         op.clip.y + op.clip.h >= m_height;
    auto spans = [&](PixelRect r) {
        return r.x <= 0 && r.y <= 0 && r.x + r.w >= m_width && r.y + r.h >= m_height;
    };
    const bool plain = op.color.r >= 1 && op.color.g >= 1 && op.color.b >= 1 && op.color.a >= 1;
    if (op.kind == Op::FillOp) return clipAll && (op.a || op.color.a >= 1) && spans(op.rect);
    return clipAll && op.kind == Op::BlitOp && op.img->opaque && plain && spans(op.rect);
}

PixelRect Compositor::Bounds(const Op& op) const {
    PixelRect r = op.rect;
    if (op.kind == Op::AffineOp) {
        // As MapBack: the picture grown by the half pixel it fades over, a pixel spare.
        double bx0 = 1e30, bx1 = -1e30, by0 = 1e30, by1 = -1e30;
        for (int k = 0; k < 4; ++k) {
            const double u = (k & 1) ? op.rect.w + 0.5 : -0.5, v = (k & 2) ? op.rect.h + 0.5 : -0.5;
            const double X = op.m[0] * u + op.m[1] * v + op.m[2], Y = op.m[3] * u + op.m[4] * v + op.m[5];
            bx0 = std::min(bx0, X), bx1 = std::max(bx1, X), by0 = std::min(by0, Y), by1 = std::max(by1, Y);
        }
        if (!std::isfinite(bx0 + bx1 + by0 + by1) || bx1 - bx0 > 1e8 || by1 - by0 > 1e8) return op.clip;
        const int x0 = int(std::floor(std::max(bx0, -1e8))) - 1,
                  y0 = int(std::floor(std::max(by0, -1e8))) - 1;
        r = {x0, y0, int(std::ceil(std::min(bx1, 1e8))) + 2 - x0,
             int(std::ceil(std::min(by1, 1e8))) + 2 - y0};
    }
    return Intersect(Intersect(r, op.clip), {0, 0, m_width, m_height});
}

void Compositor::AddDamage(PixelRect r) {
    if (r.w <= 0 || r.h <= 0) return;
    // Rectangles near each other become one: each costs a pass over the operations.
    constexpr int kNear = 16;
    constexpr size_t kMostRects = 8;
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t k = 0; k < m_damage.size(); ++k) {
            const PixelRect& d = m_damage[k];
            if (r.x - kNear < d.x + d.w && d.x - kNear < r.x + r.w && r.y - kNear < d.y + d.h &&
                d.y - kNear < r.y + r.h) {
                r = Union(r, d);
                m_damage.erase(m_damage.begin() + std::ptrdiff_t(k));
                merged = true;
                break;
            }
        }
    }
    m_damage.push_back(r);
    if (m_damage.size() > kMostRects) {
        for (const PixelRect& d : m_damage)
            r = Union(r, d);
        m_damage.assign(1, r);
    }
}

double Compositor::AddChanges(size_t count) {
    for (size_t i = 0; i < count; ++i)
        if (!(m_ops[i] == m_lastOps[i])) {
            AddDamage(Bounds(m_ops[i]));
            AddDamage(Bounds(m_lastOps[i]));
        }
    double area = 0;
    for (const PixelRect& r : m_damage)
        area += double(r.w) * double(r.h);
    return area;
}

bool Compositor::FindDamage() {
    m_damage.clear();
    // Outside the changes the pixels are the last frame's only if nothing from before it
    // shows through: something must hide the whole target.
    if (m_ops.size() != m_lastOps.size() ||
        std::none_of(m_ops.begin(), m_ops.end(), [this](const Op& op) { return HidesTarget(op); }))
        return false;
    if (AddChanges(m_ops.size()) > 0.6 * double(m_width) * double(m_height)) {
        m_damage.clear();
        return false;
    }
    return true;
}

size_t Compositor::StartToKeep(size_t common) const {
    // Past the shared operations the start may take in a few larger ones that changed (the
    // sun, a drifting cloud): later frames mend the kept pixels where those were and are. It
    // ends at the first small one that changed (moving pieces come and go, shifting all that
    // follows them) or when the changes would cover a fifth of the target.
    const double target = double(m_width) * double(m_height);
    auto area = [](PixelRect r) { return double(r.w) * double(r.h); };
    size_t k = common;
    double changed = 0;
    for (; k < m_ops.size() && k < m_lastOps.size(); ++k) {
        if (m_ops[k] == m_lastOps[k]) continue;
        const double now = area(Bounds(m_ops[k])), both = now + area(Bounds(m_lastOps[k]));
        if (now < 0.01 * target || changed + both > 0.2 * target) break;
        changed += both;
    }
    if (!m_lastValid) k = common;
    // A fill left out because the next operation hides it must stay with that operation.
    if (k > 0 && m_skip[k - 1]) --k;
    return WorthKeeping(k) ? k : 0;
}

bool Compositor::RefreshBase() {
    // The kept pixels belong to the last frame's first m_baseOps operations; where some of
    // those changed since, they are drawn again (into the kept copy itself), when that is a
    // small part of the target.
    if (!m_lastValid || m_ops.size() < m_baseOps || m_lastOps.size() < m_baseOps) return false;
    m_damage.clear();
    const double area = AddChanges(m_baseOps);
    const bool mend = !m_damage.empty() && area <= 0.3 * double(m_width) * double(m_height);
    if (mend) {
        uint32_t* const pixels = m_pixels;
        const int stride = m_stride;
        m_pixels = m_base.data();
        m_stride = m_width;
        DrawRecorded(0, kNoOp, m_baseOps);
        m_pixels = pixels;
        m_stride = stride;
    }
    m_damage.clear();
    return mend;
}

bool Compositor::WorthKeeping(size_t count) const {
    // Keeping the pixels costs a copy of the target now and one instead of drawing later:
    // worth it only for a start that writes well over one target of pixels.
    const double target = double(m_width) * double(m_height);
    double pixels = 0;
    bool covered = false;
    for (size_t i = 0; i < count; ++i) {
        if (m_skip[i]) continue;
        const Op& op = m_ops[i];
        if (!covered) {
            // The pixels before the first operation that hides them all are the last frame's.
            if (!HidesTarget(op)) return false;
            covered = true;
        }
        pixels += double(std::min(op.rect.w, op.clip.w)) * double(std::min(op.rect.h, op.clip.h));
    }
    return covered && pixels >= 1.5 * target;
}

int Compositor::BandsFor(int maxBands, size_t from, size_t until, double share, int rows) const {
    double pixels = from > 0 ? double(m_width) * double(m_height) : 0;
    for (size_t i = from; i < until; ++i) {
        const Op& op = m_ops[i];
        pixels += double(std::min(op.rect.w, op.clip.w)) * double(std::min(op.rect.h, op.clip.h));
    }
    return std::clamp(int(pixels * share / m_pixelsPerBand), 1, std::max(1, std::min(maxBands, rows / 64)));
}

void Compositor::Replacing(const PremulImage& img) {
    // Recorded drawing that uses the old copy is drawn first; a frame that has not used it
    // yet stays in one piece.
    if (std::any_of(m_ops.begin(), m_ops.end(), [&img](const Op& op) { return op.img == &img; }))
        FlushBatch();
}

void Compositor::FlushBatch() {
    if (m_inFrame) ++m_frameFlushes;
    if (m_ops.empty()) return;
    MarkHidden();
    m_damage.clear();
    DrawRecorded(0, kNoOp);
    m_ops.clear();
}

void Compositor::MarkHidden() {
    // A fill that the very next operation, an untinted opaque picture, covers whole (a camera's
    // clear under a full-screen sky) is not drawn: those pixels would be written twice.
    m_skip.assign(m_ops.size(), 0);
    for (size_t i = 0; i + 1 < m_ops.size(); ++i) {
        const Op& f = m_ops[i];
        const Op& b = m_ops[i + 1];
        if (f.kind != Op::FillOp || b.kind != Op::BlitOp || !b.img->opaque || b.color.a < 1 ||
            b.color.r < 1 || b.color.g < 1 || b.color.b < 1)
            continue;
        const int x0 = std::max(f.rect.x, f.clip.x), y0 = std::max(f.rect.y, f.clip.y);
        const int x1 = std::min(f.rect.x + f.rect.w, f.clip.x + f.clip.w),
                  y1 = std::min(f.rect.y + f.rect.h, f.clip.y + f.clip.h);
        if (x0 >= x1 || y0 >= y1) {
            m_skip[i] = 1;
            continue;
        }
        const bool inClip =
            b.clip.x <= x0 && b.clip.y <= y0 && b.clip.x + b.clip.w >= x1 && b.clip.y + b.clip.h >= y1;
        const bool inPicture =
            b.rect.x <= x0 && b.rect.y <= y0 && b.rect.x + b.img->w >= x1 && b.rect.y + b.img->h >= y1;
        m_skip[i] = inClip && inPicture;
    }
}

void Compositor::DrawRecorded(size_t from, size_t saveAt, size_t until) {
    until = std::min(until, m_ops.size());
    if (!m_pool) m_pool = std::make_unique<BandPool>();
    if (saveAt != kNoOp) m_base.resize(size_t(m_width) * size_t(m_height));
    const PixelRect all{0, 0, m_width, m_height};
    const PixelRect* regions = m_damage.empty() ? &all : m_damage.data();
    const size_t regionCount = m_damage.empty() ? 1 : m_damage.size();
    // The bands share the rows the regions span.
    PixelRect span = regions[0];
    double area = 0;
    for (size_t k = 0; k < regionCount; ++k) {
        span = Union(span, regions[k]);
        area += double(regions[k].w) * double(regions[k].h);
    }
    const int threads =
        BandsFor(m_pool->bands(), from, until, area / (double(m_width) * double(m_height)), span.h);
    // More bands than threads, taken in turn: rows differ in work (the ore lie in a few), and a
    // thread kept waiting by the system leaves its share to the others. Each band costs a pass
    // over the operations, so none is thinner than 16 rows.
    const int bands = threads == 1 ? 1 : std::clamp(span.h / 16, threads, 4 * threads);
    // Band edges on whole rows; each band draws every operation clipped to its rows of each
    // region, and keeps or takes back its own part of the kept pixels.
    auto copy = [this](PixelRect part, bool save) {
        for (int y = part.y; y < part.y + part.h; ++y) {
            uint32_t* target = m_pixels + size_t(y) * size_t(m_stride) + size_t(part.x);
            uint32_t* kept = m_base.data() + size_t(y) * size_t(m_width) + size_t(part.x);
            if (save)
                std::copy_n(target, part.w, kept);
            else
                std::copy_n(kept, part.w, target);
        }
    };
    auto job = [&, bands](int band) {
        if (band >= bands) return;
        const int top = span.y + span.h * band / bands, bottom = span.y + span.h * (band + 1) / bands;
        for (size_t k = 0; k < regionCount; ++k) {
            const PixelRect part = Intersect(regions[k], {0, top, m_width, bottom - top});
            if (part.w <= 0 || part.h <= 0) continue;
            if (from > 0) copy(part, false);
            for (size_t i = from; i < until; ++i) {
                if (i == saveAt) copy(part, true);
                if (m_skip[i]) continue;
                const Op& op = m_ops[i];
                const PixelRect clip = Intersect(op.clip, part);
                if (clip.w <= 0 || clip.h <= 0) continue;
                switch (op.kind) {
                case Op::FillOp:
                    DoFill(op.rect, op.color, op.a, clip);
                    break;
                case Op::BlitOp:
                    DoBlit(*op.img, op.rect.x, op.rect.y, op.a, op.b, op.color, clip);
                    break;
                case Op::AffineOp:
                    DoBlitAffine(*op.img, op.m, op.color, clip);
                    break;
                }
            }
            if (saveAt == until) copy(part, true);
        }
    };
    m_pool->Run(job, bands, threads);
}

void Compositor::Fill(PixelRect dst, Color c, bool replace) {
    if (m_recording) {
        Op op{Op::FillOp};
        op.a = replace;
        op.clip = m_clip;
        op.rect = dst;
        op.color = c;
        m_ops.push_back(op);
        return;
    }
    Touched();
    DoFill(dst, c, replace, m_clip);
}

void Compositor::DoFill(PixelRect dst, Color c, bool replace, PixelRect clip) {
    int x0 = std::max(dst.x, clip.x), y0 = std::max(dst.y, clip.y);
    int x1 = std::min(dst.x + dst.w, clip.x + clip.w), y1 = std::min(dst.y + dst.h, clip.y + clip.h);
    if (x0 >= x1 || y0 >= y1) return;
    auto byte = [](float v) { return uint32_t(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    uint32_t a = replace ? 255 : byte(c.a);
    if (a == 0) return;
    uint32_t r = byte(c.r), g = byte(c.g), b = byte(c.b);
    if (a == 255) {
        uint32_t p = 0xff000000u | r << 16 | g << 8 | b;
        for (int y = y0; y < y1; ++y)
            std::fill_n(m_pixels + size_t(y) * size_t(m_stride) + size_t(x0), x1 - x0, p);
        return;
    }
    uint32_t pr = r * a, pg = g * a, pb = b * a, ia = 255 - a;
    for (int y = y0; y < y1; ++y) {
        uint32_t* row = m_pixels + size_t(y) * size_t(m_stride);
        for (int x = x0; x < x1; ++x) {
            uint32_t d = row[x];
            row[x] = 0xff000000u | Div255(pr + ((d >> 16) & 0xff) * ia) << 16 |
                     Div255(pg + ((d >> 8) & 0xff) * ia) << 8 | Div255(pb + (d & 0xff) * ia);
        }
    }
}

namespace {
/// d × (255 − a) / 255 for the three colour channels at once (red and blue share a multiply).
/// Rounds as t = x + 128, (t + t / 256) / 256, exactly like the vector path below.
inline uint32_t Attenuate(uint32_t d, uint32_t ia) {
    uint32_t rb = (d & 0x00ff00ffu) * ia + 0x00800080u, g = (d & 0x0000ff00u) * ia + 0x00008000u;
    rb = ((rb + ((rb >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
    g = ((g + ((g >> 8) & 0x0000ff00u)) >> 8) & 0x0000ff00u;
    return rb | g;
}

/// All four channels × k / 256.
inline uint32_t ScaleAll(uint32_t s, uint32_t k) {
    uint32_t rb = ((s & 0x00ff00ffu) * k >> 8) & 0x00ff00ffu,
             ag = (((s >> 8) & 0x00ff00ffu) * k) & 0xff00ff00u;
    return rb | ag;
}

/// Premultiplied "over" onto an opaque pixel.
inline uint32_t Over(uint32_t s, uint32_t d) {
    uint32_t a = s >> 24;
    return a == 255 ? s : (s + Attenuate(d, 255 - a)) | 0xff000000u;
}

inline uint32_t Tint(uint32_t s, uint32_t ca, uint32_t kr, uint32_t kg, uint32_t kb) {
    return ((s >> 24) * ca >> 8) << 24 | (((s >> 16) & 0xff) * kr >> 8) << 16 |
           (((s >> 8) & 0xff) * kg >> 8) << 8 | ((s & 0xff) * kb >> 8);
}

/// One row; sprites are mostly fully clear or fully opaque, so both skip the blend.
template <class F> inline void Row(uint32_t* dst, const uint32_t* src, int n, int step, F&& f) {
    for (int i = 0; i < n; ++i, src += step)
        if (uint32_t p = *src; p >> 24) dst[i] = Over(f(p), dst[i]);
}

#ifdef __SSE2__
/// Four pixels at a time: untinted (k = 256) or with one factor for all channels.
/// Scale is decided per row, not per four pixels: the loop is the frame's busiest.
template <bool Reverse, bool Scale> void RowSse(uint32_t* dst, const uint32_t* src, int n, uint32_t k) {
    const __m128i zero = _mm_setzero_si128(), c128 = _mm_set1_epi16(128),
                  alpha = _mm_set1_epi32(int(0xff000000u));
    const __m128i all255 = _mm_set1_epi32(255), kk = _mm_set1_epi16(short(k));
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i s;
        if constexpr (Reverse)
            s = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src - i - 3)),
                                  _MM_SHUFFLE(0, 1, 2, 3));
        else
            s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        if constexpr (Scale) {
            __m128i lo = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), kk), 8);
            __m128i hi = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), kk), 8);
            s = _mm_packus_epi16(lo, hi);
        }
        __m128i a = _mm_srli_epi32(s, 24);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xffff) continue;
        auto* d = reinterpret_cast<__m128i*>(dst + i);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, all255)) == 0xffff) {
            _mm_storeu_si128(d, s);
            continue;
        }
        __m128i ia = _mm_sub_epi32(all255, a);
        ia = _mm_or_si128(ia, _mm_slli_epi32(ia, 16));
        __m128i dv = _mm_loadu_si128(d);
        __m128i lo =
            _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(dv, zero), _mm_unpacklo_epi32(ia, ia)), c128);
        __m128i hi =
            _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(dv, zero), _mm_unpackhi_epi32(ia, ia)), c128);
        lo = _mm_srli_epi16(_mm_add_epi16(lo, _mm_srli_epi16(lo, 8)), 8);
        hi = _mm_srli_epi16(_mm_add_epi16(hi, _mm_srli_epi16(hi, 8)), 8);
        _mm_storeu_si128(d, _mm_or_si128(_mm_add_epi8(s, _mm_packus_epi16(lo, hi)), alpha));
    }
    const int step = Reverse ? -1 : 1;
    if constexpr (!Scale)
        Row(dst + i, src + i * step, n - i, step, [](uint32_t p) { return p; });
    else
        Row(dst + i, src + i * step, n - i, step, [k](uint32_t p) { return ScaleAll(p, k); });
}
#endif
} // namespace

void Compositor::Blit(const PremulImage& img, int x, int y, bool flipX, bool flipY, Color c) {
    if (m_recording) {
        Op op{Op::BlitOp};
        op.a = flipX;
        op.b = flipY;
        op.clip = m_clip;
        op.rect = {x, y, img.w, img.h};
        op.color = c;
        op.img = &img;
        op.stamp = img.stamp;
        m_ops.push_back(op);
        return;
    }
    Touched();
    DoBlit(img, x, y, flipX, flipY, c, m_clip);
}

void Compositor::DoBlit(const PremulImage& img, int x, int y, bool flipX, bool flipY, Color c,
                        PixelRect clip) {
    int x0 = std::max(x, clip.x), y0 = std::max(y, clip.y);
    int x1 = std::min(x + img.w, clip.x + clip.w), y1 = std::min(y + img.h, clip.y + clip.h);
    if (x0 >= x1 || y0 >= y1) return;
    auto scale = [](float v) { return uint32_t(std::clamp(v, 0.f, 1.f) * 256.f + 0.5f); };
    uint32_t ca = scale(c.a);
    if (ca == 0) return;
    // Tint in premultiplied space: colour channels by rgb × alpha, coverage by alpha.
    uint32_t kr = scale(c.r) * ca >> 8, kg = scale(c.g) * ca >> 8, kb = scale(c.b) * ca >> 8;
    const bool plain = kr == 256 && kg == 256 && kb == 256 && ca == 256;
    const bool uniform = kr == ca && kg == ca && kb == ca;
    const int n = x1 - x0;
    if (img.rows) {
        for (int ty = y0; ty < y1; ++ty) {
            const uint32_t p = img.px[size_t(flipY ? img.h - 1 - (ty - y) : ty - y)];
            if ((p >> 24) == 0) continue;
            const uint32_t s = plain ? p : uniform ? ScaleAll(p, ca) : Tint(p, ca, kr, kg, kb);
            uint32_t* dst = m_pixels + size_t(ty) * size_t(m_stride) + size_t(x0);
            if ((s >> 24) == 255)
                std::fill_n(dst, n, s);
            else
                for (int i = 0; i < n; ++i)
                    dst[i] = Over(s, dst[i]);
        }
        return;
    }
    for (int ty = y0; ty < y1; ++ty) {
        int sy = flipY ? img.h - 1 - (ty - y) : ty - y;
        int sx = flipX ? img.w - 1 - (x0 - x) : x0 - x;
        const uint32_t* src = &img.px[size_t(sy) * size_t(img.w) + size_t(sx)];
        uint32_t* dst = m_pixels + size_t(ty) * size_t(m_stride) + size_t(x0);
#ifdef __SSE2__
        if (plain || uniform) {
            if (flipX)
                plain ? RowSse<true, false>(dst, src, n, 256) : RowSse<true, true>(dst, src, n, ca);
            else
                plain ? RowSse<false, false>(dst, src, n, 256) : RowSse<false, true>(dst, src, n, ca);
            continue;
        }
#endif
        if (plain)
            Row(dst, src, n, flipX ? -1 : 1, [](uint32_t p) { return p; });
        else if (uniform)
            Row(dst, src, n, flipX ? -1 : 1, [ca](uint32_t p) { return ScaleAll(p, ca); });
        else
            Row(dst, src, n, flipX ? -1 : 1, [=](uint32_t p) { return Tint(p, ca, kr, kg, kb); });
    }
}

namespace {
/// Calls put(x, y, sample) for every pixel of `clip` whose centre the affine map `m` (picture
/// → target) reaches from `img`, sampling bilinearly with the picture fading out over its
/// outermost half pixel; fully clear samples are skipped.
template <class Put> void MapBack(const PremulImage& img, const float m[6], PixelRect clip, Put&& put) {
    if (img.w <= 0 || img.h <= 0 || clip.w <= 0 || clip.h <= 0) return;
    const double det = double(m[0]) * m[4] - double(m[1]) * m[3];
    if (std::fabs(det) < 1e-9) return;
    // Target → picture: (u, v) = (p·x + q·y + r, s·x + t·y + o).
    const double p = m[4] / det, q = -m[1] / det, s = -m[3] / det, t = m[0] / det;
    const double r = -(p * m[2] + q * m[5]), o = -(s * m[2] + t * m[5]);
    // Bounding box of the picture grown by the half pixel it fades over, inside the clip.
    double bx0 = 1e30, bx1 = -1e30, by0 = 1e30, by1 = -1e30;
    for (int k = 0; k < 4; ++k) {
        double u = (k & 1) ? img.w + 0.5 : -0.5, v = (k & 2) ? img.h + 0.5 : -0.5;
        double X = m[0] * u + m[1] * v + m[2], Y = m[3] * u + m[4] * v + m[5];
        bx0 = std::min(bx0, X), bx1 = std::max(bx1, X), by0 = std::min(by0, Y), by1 = std::max(by1, Y);
    }
    const int cx0 = clip.x, cx1 = clip.x + clip.w, cy0 = clip.y, cy1 = clip.y + clip.h;
    const int y0 = std::max(cy0, int(std::floor(by0))), y1 = std::min(cy1, int(std::ceil(by1)) + 1);
    const int X0 = std::max(cx0, int(std::floor(bx0))), X1 = std::min(cx1, int(std::ceil(bx1)) + 1);
    if (y0 >= y1 || X0 >= X1) return;
    const int w = img.w, h = img.h;
    const uint32_t* px = img.px.data();
    auto at = [&](int x, int y) -> uint32_t {
        return unsigned(x) < unsigned(w) && unsigned(y) < unsigned(h) ? px[size_t(y) * size_t(w) + size_t(x)]
                                                                      : 0u;
    };
    const int32_t du = int32_t(std::lround(p * 65536.0)), dv = int32_t(std::lround(s * 65536.0));
    for (int y = y0; y < y1; ++y) {
        const double yc = y + 0.5;
        // The columns whose centres map inside (−½, w + ½) × (−½, h + ½), one spare each side.
        double lo = X0, hi = X1;
        auto limit = [&](double k, double base, double size) {
            if (std::fabs(k) < 1e-12) {
                if (base <= -0.5 || base >= size + 0.5) hi = lo - 1;
                return;
            }
            double a = (-0.5 - base) / k, b = (size + 0.5 - base) / k;
            if (a > b) std::swap(a, b);
            lo = std::max(lo, a - 0.5 - 1), hi = std::min(hi, b - 0.5 + 1);
        };
        limit(p, q * yc + r, w);
        limit(s, t * yc + o, h);
        if (hi < lo) continue;
        const int xa = std::max(X0, int(std::floor(lo))), xb = std::min(X1, int(std::ceil(hi)) + 1);
        if (xa >= xb) continue;
        // 16.16 sample position, pixel centres at whole numbers.
        const double xc = xa + 0.5;
        int32_t fu = int32_t(std::lround((p * xc + q * yc + r - 0.5) * 65536.0));
        int32_t fv = int32_t(std::lround((s * xc + t * yc + o - 0.5) * 65536.0));
        for (int x = xa; x < xb; ++x, fu += du, fv += dv) {
            const int sx = fu >> 16, sy = fv >> 16;
            const uint32_t wx = uint32_t(fu >> 8) & 0xffu, wy = uint32_t(fv >> 8) & 0xffu;
            uint32_t a, b, e, f;
            if (unsigned(sx) < unsigned(w - 1) && unsigned(sy) < unsigned(h - 1)) {
                const uint32_t* row = px + size_t(sy) * size_t(w) + size_t(sx);
                a = row[0], b = row[1], e = row[w], f = row[w + 1];
            } else {
                a = at(sx, sy), b = at(sx + 1, sy), e = at(sx, sy + 1), f = at(sx + 1, sy + 1);
            }
            // Premultiplied: clear taps are all zero; inside flat areas no blend is needed.
            if ((a | b | e | f) == 0) continue;
            uint32_t v = a == b && a == e && a == f ? a : Lerp(Lerp(a, b, wx), Lerp(e, f, wx), wy);
            if ((v >> 24) == 0) continue;
            put(x, y, v);
        }
    }
}
} // namespace

void Compositor::BlitAffine(const PremulImage& img, const float m[6], Color c) {
    if (m_recording) {
        Op op{Op::AffineOp};
        op.clip = m_clip;
        op.color = c;
        op.img = &img;
        op.stamp = img.stamp;
        op.rect = {0, 0, img.w, img.h};
        std::copy(m, m + 6, op.m);
        m_ops.push_back(op);
        return;
    }
    Touched();
    DoBlitAffine(img, m, c, m_clip);
}

void Compositor::DoBlitAffine(const PremulImage& img, const float m[6], Color c, PixelRect clip) {
    auto scale = [](float v) { return uint32_t(std::clamp(v, 0.f, 1.f) * 256.f + 0.5f); };
    const uint32_t ca = scale(c.a);
    if (ca == 0) return;
    const uint32_t kr = scale(c.r) * ca >> 8, kg = scale(c.g) * ca >> 8, kb = scale(c.b) * ca >> 8;
    const bool plain = kr == 256 && kg == 256 && kb == 256 && ca == 256;
    const bool uniform = kr == ca && kg == ca && kb == ca;
    uint32_t* pixels = m_pixels;
    const size_t stride = size_t(m_stride);
    MapBack(img, m, clip, [&](int x, int y, uint32_t v) {
        if (!plain) v = uniform ? ScaleAll(v, ca) : Tint(v, ca, kr, kg, kb);
        uint32_t& d = pixels[size_t(y) * stride + size_t(x)];
        d = Over(v, d);
    });
}

const PremulImage& Compositor::Rotated(const Texture2D& t, PixelRect src, int w, int h, bool grey, int step,
                                       bool mirrored) {
    step = ((step % kTurnSteps) + kTurnSteps) % kTurnSteps;
    Key key{t.uid(), grey, 2 + step * 2 + (mirrored ? 1 : 0), src.x, src.y, src.w, src.h, w, h};
    auto it = m_cache.find(key);
    if (it != m_cache.end() && it->second.version == t.version()) {
        it->second.lastUsed = m_frame;
        return it->second.image;
    }
    if (it != m_cache.end()) Replacing(it->second.image);
    const PremulImage& upright = Scaled(t, src, w, h, grey);
    ++m_prepared;
    const double a = 2 * 3.14159265358979323846 * step / kTurnSteps, cs = std::cos(a), sn = std::sin(a);
    PremulImage out;
    // Room for the turned picture and its faded half-pixel rim; odd sizes keep it centred
    // on a pixel when its own sizes are odd, even ones when they are even.
    double bw = std::fabs(w * cs) + std::fabs(h * sn) + 2, bh = std::fabs(w * sn) + std::fabs(h * cs) + 2;
    out.w = int(std::ceil(bw - 1e-6)); // cos 90° is not quite 0
    out.h = int(std::ceil(bh - 1e-6));
    if ((out.w - w) % 2) ++out.w;
    if ((out.h - h) % 2) ++out.h;
    out.px.assign(size_t(out.w) * size_t(out.h), 0u);
    // Picture x along (cos, sin) and y along (−sin, cos) (rows down), or (sin, −cos) mirrored.
    float m[6] = {float(cs), float(mirrored ? sn : -sn), 0, float(sn), float(mirrored ? -cs : cs), 0};
    m[2] = float(out.w / 2.0 - m[0] * w / 2.0 - m[1] * h / 2.0);
    m[5] = float(out.h / 2.0 - m[3] * w / 2.0 - m[4] * h / 2.0);
    MapBack(upright, m, {0, 0, out.w, out.h},
            [&](int x, int y, uint32_t v) { out.px[size_t(y) * size_t(out.w) + size_t(x)] = v; });
    out.stamp = PremulImage::NewStamp();
    Entry& e = NewEntry(key);
    m_bytes -= e.image.px.size() * 4;
    e.image = std::move(out);
    e.version = t.version();
    e.lastUsed = m_frame;
    m_bytes += e.image.px.size() * 4;
    return e.image;
}

const PremulImage& Compositor::Scaled(const Texture2D& t, PixelRect src, int w, int h, bool grey, bool turned,
                                      bool forBlit, PixelRect part) {
    forBlit = forBlit && !turned;
    // A turned copy is made whole, upright at `h` × `w` before its quarter turn.
    if (turned)
        part = {0, 0, std::max(1, h), std::max(1, w)};
    else if (part.w <= 0 || part.h <= 0)
        part = {0, 0, std::max(1, w), std::max(1, h)};
    Key key{t.uid(), grey, turned ? 1 : forBlit ? -1 : 0, src.x, src.y, src.w, src.h, w, h};
    auto it = m_cache.find(key);
    if (it != m_cache.end() && it->second.version == t.version() && SamePart(it->second.part, part)) {
        it->second.lastUsed = m_frame;
        return it->second.image;
    }
    if (it != m_cache.end()) Replacing(it->second.image);
    ++m_prepared;
    if (!m_pool) m_pool = std::make_unique<BandPool>();
    const int sw = std::max(1, src.w), sh = std::max(1, src.h);
    // The size before the quarter turn; Resized's own rules for what it does at that size.
    const int uw = std::max(1, turned ? h : w), uh = std::max(1, turned ? w : h);
    const bool inside = src.x >= 0 && src.y >= 0 && src.x + sw <= t.width() && src.y + sh <= t.height();
    const bool halved = sw >= 2 * uw && sh >= 2 * uh && sw > 1 && sh > 1;
    const std::vector<uint32_t>& pixels = t.pixels();
    auto sourceRow = [&](int y) { return &pixels[size_t(src.y + y) * size_t(t.width()) + size_t(src.x)]; };
    auto uniformSource = [&] {
        for (int y = 0; y < sh; ++y) {
            const uint32_t* r = sourceRow(y);
            if (std::any_of(r + 1, r + sw, [&](uint32_t p) { return p != r[0]; })) return false;
        }
        return true;
    };
    PremulImage upright;
    if (inside && !halved && (sw != uw || sh != uh)) {
        if (forBlit && uniformSource()) {
            PremulImage column;
            column.w = 1;
            column.h = sh;
            column.px.resize(size_t(sh));
            for (int y = 0; y < sh; ++y)
                column.px[size_t(y)] = Premultiply(sourceRow(y)[0], grey);
            upright = RowsPart(ResizedRows(std::move(column), w, h), part);
        } else {
            // Straight from the picture's rows, premultiplied as they are read: no copy in between.
            if (grey)
                upright = Resample(
                    sw, sh, sourceRow, [](uint32_t p) { return Spread(Premultiply(p, true)); }, uw, uh, part,
                    m_pool.get());
            else
                upright = Resample(sw, sh, sourceRow, SpreadPremultiplied, uw, uh, part, m_pool.get());
        }
    } else {
        PremulImage base;
        base.w = sw;
        base.h = sh;
        base.px.resize(size_t(sw) * size_t(sh));
        // The part inside the picture; the rest of the copy stays clear.
        const int inX0 = std::clamp(src.x, 0, t.width()), inX1 = std::clamp(src.x + sw, 0, t.width());
        InBands(m_pool.get(), sh, base.px.size(), [&](int first, int last) {
            for (int y = first; y < last; ++y) {
                uint32_t* out = &base.px[size_t(y) * size_t(sw)];
                const int sy = src.y + y;
                if (sy < 0 || sy >= t.height() || inX0 >= inX1) {
                    std::fill_n(out, sw, 0u);
                    continue;
                }
                std::fill_n(out, inX0 - src.x, 0u);
                std::fill(out + (inX1 - src.x), out + sw, 0u);
                const uint32_t* row = &pixels[size_t(sy) * size_t(t.width())];
                for (int x = inX0; x < inX1; ++x)
                    out[x - src.x] = Premultiply(row[x], grey);
            }
        });
        if (forBlit && RowsUniform(base))
            upright = RowsPart(ResizedRows(std::move(base), w, h), part);
        else
            upright = Resized(std::move(base), uw, uh, part, m_pool.get());
    }
    Entry& e = NewEntry(key);
    m_bytes -= e.image.px.size() * 4;
    if (turned) {
        PremulImage& out = e.image;
        out.w = upright.h;
        out.h = upright.w;
        out.px.resize(upright.px.size());
        for (int y = 0; y < out.h; ++y)
            for (int x = 0; x < out.w; ++x)
                out.px[size_t(y) * size_t(out.w) + size_t(x)] =
                    upright.px[size_t(x) * size_t(upright.w) + size_t(y)];
    } else {
        e.image = std::move(upright);
    }
    e.image.opaque =
        std::all_of(e.image.px.begin(), e.image.px.end(), [](uint32_t p) { return p >> 24 == 255; });
    e.image.stamp = PremulImage::NewStamp();
    e.version = t.version();
    e.part = part;
    e.lastUsed = m_frame;
    m_bytes += e.image.px.size() * 4;
    t.ReleasePixels(); // the copy is what is drawn; a cached picture reads its pixels again if asked
    return e.image;
}

void Compositor::Stretch(const PremulImage& source, PixelRect dst) {
    FlushBatch();
    Touched();
    int x0 = std::max(dst.x, m_clip.x), y0 = std::max(dst.y, m_clip.y);
    int x1 = std::min(dst.x + dst.w, m_clip.x + m_clip.w), y1 = std::min(dst.y + dst.h, m_clip.y + m_clip.h);
    if (x0 >= x1 || y0 >= y1 || source.w <= 0 || source.h <= 0) return;
    PremulImage halved;
    const PremulImage* img = &source;
    while (img->w >= 2 * dst.w && img->h >= 2 * dst.h && img->w > 1 && img->h > 1) {
        halved = Halve(*img);
        img = &halved;
    }
    const float fx = float(img->w) / float(dst.w), fy = float(img->h) / float(dst.h);
    const int n = x1 - x0;
    m_columns.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
        float sx = std::clamp((float(x0 - dst.x + i) + 0.5f) * fx - 0.5f, 0.f, float(img->w - 1));
        int c0 = int(sx);
        m_columns[size_t(i)] = {c0, std::min(img->w - 1, c0 + 1), uint32_t((sx - float(c0)) * 256.f)};
    }
    // Per target row: the two source rows blended once into m_row, then sampled across.
    m_row.resize(size_t(img->w));
    for (int y = y0; y < y1; ++y) {
        float sy = std::clamp((float(y - dst.y) + 0.5f) * fy - 0.5f, 0.f, float(img->h - 1));
        int r0 = int(sy);
        uint32_t v = uint32_t((sy - float(r0)) * 256.f);
        const uint32_t* top = &img->px[size_t(r0) * size_t(img->w)];
        const uint32_t* row = top;
        if (v > 0 && r0 + 1 < img->h) {
            const uint32_t* bottom = top + img->w;
            for (int x = 0; x < img->w; ++x)
                m_row[size_t(x)] = Lerp(top[x], bottom[x], v);
            row = m_row.data();
        }
        uint32_t* out = m_pixels + size_t(y) * size_t(m_stride) + size_t(x0);
        for (int i = 0; i < n; ++i) {
            const Column& c = m_columns[size_t(i)];
            uint32_t p = Lerp(row[c.left], row[c.right], c.weight);
            if (p >> 24) out[i] = Over(p, out[i]);
        }
    }
}

size_t Compositor::cacheBudget() const {
    return std::max(kMinCacheBytes, kScreensCached * size_t(m_width) * size_t(m_height) * 4);
}

Compositor::Entry& Compositor::NewEntry(const Key& key) {
    Entry& e = m_cache[key];
    // The sweep's list grows with the cache here, where a copy is being made anyway, so that
    // a steady frame's sweep does not allocate.
    if (m_idle.capacity() < m_cache.size()) m_idle.reserve(2 * m_cache.size());
    return e;
}

void Compositor::NextFrame(uint64_t frame) {
    FlushBatch(); // recorded drawing may point into cached pictures
    m_frame = frame;
    const size_t budget = cacheBudget();
    if (frame % 30 != 0 && m_bytes <= budget) return;
    std::vector<CacheIt>& idle = m_idle; // unused in the last two frames, the longest first
    idle.clear();
    for (auto it = m_cache.begin(); it != m_cache.end();) {
        if (frame - it->second.lastUsed > kKeepFrames) {
            m_bytes -= it->second.image.px.size() * 4;
            it = m_cache.erase(it);
            continue;
        }
        // What the last two frames drew stays, or a screen needing more than the budget would
        // make its pictures again every frame, a drifting one (two sizes by turns) too.
        if (it->second.lastUsed + 2 < frame) idle.push_back(it);
        ++it;
    }
    if (m_bytes <= budget) return;
    std::sort(idle.begin(), idle.end(),
              [](auto a, auto b) { return a->second.lastUsed < b->second.lastUsed; });
    for (auto it : idle) {
        if (m_bytes <= budget) break;
        m_bytes -= it->second.image.px.size() * 4;
        m_cache.erase(it);
    }
}

} // namespace engine
