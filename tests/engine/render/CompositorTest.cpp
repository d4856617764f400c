// The blend loops against a plain floating-point "over", for every tint kind and mirroring.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "engine/render/Compositor.h"
#include "engine/render/Texture2D.h"

namespace {

using engine::Color;
using engine::Compositor;
using engine::PremulImage;

/// A premultiplied picture with clear, opaque and partly covered pixels.
PremulImage RandomImage(int w, int h, std::mt19937& rng) {
    PremulImage img{w, h, engine::PremulPixels(size_t(w) * size_t(h))};
    for (auto& p : img.px) {
        // A third of the pixels are clear and a third opaque; the rest take any alpha from 0 to
        // 255, so the special cases of a blend loop and its general path meet in one row.
        uint32_t kind = rng() % 3, a = kind == 0 ? 0 : kind == 1 ? 255 : rng() % 256;
        // Premultiplied colour may not exceed its alpha, hence the range 0 to a. With a = 0 every
        // channel is 0, so a clear pixel adds nothing to the target.
        auto ch = [&] { return a ? rng() % (a + 1) : 0u; };
        p = a << 24 | ch() << 16 | ch() << 8 | ch();
    }
    return img;
}

/// A black `w` × `h` frame drawn on by a compositor of its own, in the smallest bands.
struct BandedFrame {
    BandedFrame(int w, int h)
        : pixels(size_t(w) * size_t(h), 0xff000000u) {
        comp.SetTarget(pixels.data(), w, h, w * 4);
        // Targets in these tests are only a few thousand pixels. Asking for the smallest bands
        // splits even those, so mistakes at the seams between bands would show.
        comp.SetPixelsPerBand(1);
    }
    // Declared before comp, so it is built first and destroyed last: comp draws through the
    // pointer taken in the constructor. Resizing the vector, or copying the whole struct, would
    // leave comp with the wrong memory.
    std::vector<uint32_t> pixels;
    Compositor comp;
};

/// The pixels `record` draws over a black `w` × `h` frame, at once.
template <class Record> std::vector<uint32_t> FromNothing(int w, int h, Record& record) {
    std::vector<uint32_t> fresh(size_t(w) * size_t(h), 0xff000000u);
    // A new compositor has no cached copies and no earlier frame to reuse, and without BeginFrame
    // or BeginBatch it draws each operation when it is called. That makes its pixels the reference
    // for the tests of frames.
    Compositor ref;
    ref.SetTarget(fresh.data(), w, h, w * 4);
    record(ref);
    return fresh;
}

TEST(Compositor, BlitMatchesTheReferenceBlend) {
    // A fixed seed, so a failing picture comes back the same in the next run.
    std::mt19937 rng(7);
    struct Case {
        Color tint;
        bool flipX, flipY;
    };
    const Case cases[] = {
        {{1, 1, 1, 1}, false, false},         {{1, 1, 1, 1}, true, false},
        {{1, 1, 1, 1}, false, true},          {{1, 1, 1, 0.4f}, false, false},
        {{1, 1, 1, 0.4f}, true, true},        {{0.5f, 1, 0.2f, 0.8f}, false, false},
        {{0.5f, 1, 0.2f, 0.8f}, true, false},
    };
    for (auto& c : cases) {
        const int W = 23, H = 9; // odd sizes: vector loops and their scalar tails both run
        std::vector<uint32_t> frame(size_t(W) * H);
        for (auto& p : frame)
            p = 0xff000000u | (rng() & 0xffffffu);
        auto before = frame;
        PremulImage img = RandomImage(19, 7, rng);
        Compositor comp;
        comp.SetTarget(frame.data(), W, H, W * 4);
        // The 19 × 7 picture at (2, 1) leaves two columns free on either side and one row above
        // and below; the comparison covers those pixels too, which must stay as they were.
        comp.Blit(img, 2, 1, c.flipX, c.flipY, c.tint);
        int worst = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                uint32_t d = before[size_t(y) * W + size_t(x)], got = frame[size_t(y) * W + size_t(x)];
                uint32_t want = d;
                // Position inside the picture. Outside it, want remains the old target pixel.
                int ix = x - 2, iy = y - 1;
                if (ix >= 0 && iy >= 0 && ix < img.w && iy < img.h) {
                    // Mirroring changes which source pixel is read, not where the picture lands:
                    // with flipX, column 0 of the 19 shows source column 18.
                    int sx = c.flipX ? img.w - 1 - ix : ix, sy = c.flipY ? img.h - 1 - iy : iy;
                    uint32_t s = img.px[size_t(sy) * size_t(img.w) + size_t(sx)];
                    // The source is premultiplied, so its colour is not multiplied by its own
                    // alpha again. The tint's alpha scales both alpha and colour: alpha 255 under
                    // a tint of 0.4 gives a = 0.4, and 0.6 of the target shows through.
                    float a = float(s >> 24) / 255.f * c.tint.a;
                    // Byte 0 of a pixel is blue, byte 1 green and byte 2 red, so the tint is
                    // listed in that order for k.
                    const float tint[3] = {c.tint.b, c.tint.g, c.tint.r};
                    // The target stays opaque whatever is drawn over it, so only the three colour
                    // bytes are worked out.
                    want = 0xff000000u;
                    for (int k = 0; k < 3; ++k) {
                        float sc = float((s >> (8 * k)) & 0xff) / 255.f * tint[k] * c.tint.a;
                        float dc = float((d >> (8 * k)) & 0xff) / 255.f;
                        want |= uint32_t(std::lround(std::clamp(sc + dc * (1 - a), 0.f, 1.f) * 255))
                                << (8 * k);
                    }
                }
                for (int k = 0; k < 32; k += 8)
                    worst = std::max(worst, std::abs(int((got >> k) & 0xff) - int((want >> k) & 0xff)));
            }
        // Allows a rounding difference of 2 steps out of 255 in a channel. The worst pixel of the
        // frame is reported once per case, not once for each pixel.
        EXPECT_LE(worst, 2) << "tint " << c.tint.r << "," << c.tint.a << " flip " << c.flipX << c.flipY;
    }
}

TEST(Compositor, FillsOpaqueOrBlendedInsideTheClip) {
    std::vector<uint32_t> frame(16, 0xff000000u);
    Compositor comp;
    comp.SetTarget(frame.data(), 4, 4, 16);
    // Columns and rows 1 and 2 of the 4 × 4 target, which are the indices 5, 6, 9 and 10. The
    // checks take one pixel from each end of the clip and one beyond each end.
    comp.SetClip({1, 1, 2, 2});
    // Half red over black: 0.5 × 255 = 127.5, stored as 0x80. The alpha byte stays 0xff.
    comp.Fill({0, 0, 4, 4}, {1, 0, 0, 0.5f});
    EXPECT_EQ(frame[0], 0xff000000u);
    EXPECT_EQ(frame[5], 0xff800000u);
    // With the last argument true the colour is written and not blended, so the alpha of 0.2 has
    // no effect and the pixel becomes full green.
    comp.Fill({0, 0, 4, 4}, {0, 1, 0, 0.2f}, true);
    EXPECT_EQ(frame[10], 0xff00ff00u);
    EXPECT_EQ(frame[15], 0xff000000u);
}

TEST(Compositor, ScaledPicturesAreCachedPerSizeAndVersion) {
    engine::Texture2D t(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            t.SetPixel(x, y, {1, 1, 1, 1});
    t.Apply();
    Compositor comp;
    const PremulImage& a = comp.Scaled(t, {0, 0, 8, 8}, 16, 4, false);
    EXPECT_EQ(a.w, 16);
    EXPECT_EQ(a.h, 4);
    EXPECT_EQ(a.px[5], 0xffffffffu);
    // The same picture, part and size again: prepared() stays at 1, since it counts the copies
    // made and not the requests.
    comp.Scaled(t, {0, 0, 8, 8}, 16, 4, false);
    EXPECT_EQ(comp.prepared(), 1u);
    comp.Scaled(t, {0, 0, 8, 8}, 3, 3, false);
    EXPECT_EQ(comp.prepared(), 2u);
    t.SetPixel(0, 0, {0, 0, 0, 0});
    t.Apply();
    // The size is one already asked for, but Apply has given the texture a new version, so the old
    // 16 × 4 copy no longer serves and a third is made.
    comp.Scaled(t, {0, 0, 8, 8}, 16, 4, false);
    EXPECT_EQ(comp.prepared(), 3u);
    // Clear pixels carry no colour into their neighbours when scaled (no dark fringes).
    const PremulImage& g = comp.Scaled(t, {0, 0, 8, 8}, 4, 4, true);
    // For white and clear pixels, premultiplied red equals alpha at every step of the scaling. A 2
    // × 2 block with one clear pixel, for example, averages to (3 × 255 + 2) / 4 = 191 in both.
    uint32_t p = g.px[0];
    EXPECT_EQ((p >> 16) & 0xff, p >> 24);
}

/// The scaled copy of `src` (pixels of `t`, clear outside it) at `w` × `h` as plain per-pixel
/// formulas: premultiplied, halved by 2 × 2 averages while twice too large, then bilinear.
std::vector<uint32_t> PlainScaled(const engine::Texture2D& t, engine::PixelRect src, int w, int h,
                                  bool grey) {
    int sw = src.w, sh = src.h;
    std::vector<uint32_t> s(size_t(sw) * size_t(sh));
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x) {
            // May ask for places beyond the picture, as the case of a part reaching out does:
            // columns 80 to 109 of a texture 97 wide. They have to read as clear.
            const uint32_t p = t.RawPixelTopLeft(src.x + x, src.y + y);
            uint32_t a = p >> 24, r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            // Grey is taken from the full colour, before premultiplying. The weights add up to
            // 1000 and the 500 rounds to nearest, so white stays at 255.
            if (grey) r = g = b = (r * 299 + g * 587 + b * 114 + 500) / 1000;
            // Divides by 255, rounding down, with shifts only. For c = a = 255: (65025 + 1 + 254)
            // >> 8 = 255, where a bare 65025 >> 8 would give 254 and darken opaque pixels.
            auto pre = [a](uint32_t c) { return (c * a + 1 + ((c * a) >> 8)) >> 8; };
            s[size_t(y) * size_t(sw) + size_t(x)] = a << 24 | pre(r) << 16 | pre(g) << 8 | pre(b);
        }
    // Captures s and sw by reference, so after each halving it reads the smaller picture with its
    // new row length.
    auto channel = [&](int x, int y, int k) { return (s[size_t(y) * size_t(sw) + size_t(x)] >> k) & 0xff; };
    // Halves only while both sides are at least twice the target. From 97 × 61 to 21 × 13 the
    // steps are 48 × 30 and 24 × 15; then 24 < 42 ends it. For 211 × 35 the width rules halving
    // out from the start.
    while (sw >= 2 * w && sh >= 2 * h) {
        // Starts at zero because the channels are OR-ed in one by one. An odd last column or row
        // falls away, as 97 / 2 = 48 shows.
        std::vector<uint32_t> half(size_t(sw / 2) * size_t(sh / 2));
        for (int y = 0; y < sh / 2; ++y)
            for (int x = 0; x < sw / 2; ++x)
                for (int k = 0; k < 32; k += 8)
                    half[size_t(y) * size_t(sw / 2) + size_t(x)] |=
                        ((channel(2 * x, 2 * y, k) + channel(2 * x + 1, 2 * y, k) +
                          channel(2 * x, 2 * y + 1, k) + channel(2 * x + 1, 2 * y + 1, k) + 2) /
                         4)
                        << k;
        s.swap(half);
        sw /= 2;
        sh /= 2;
    }
    std::vector<uint32_t> out(size_t(w) * size_t(h));
    const float fx = float(sw) / float(w), fy = float(sh) / float(h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Lines up pixel centres, not corners. Enlarging to double size makes fx 0.5, so x = 0
            // asks for 0.25 - 0.5 = -0.25, which the clamp turns into the edge pixel 0.
            const float sx = std::clamp((float(x) + 0.5f) * fx - 0.5f, 0.f, float(sw - 1));
            const float sy = std::clamp((float(y) + 0.5f) * fy - 0.5f, 0.f, float(sh - 1));
            const int x0 = int(sx), y0 = int(sy), x1 = std::min(sw - 1, x0 + 1),
                      y1 = std::min(sh - 1, y0 + 1);
            // Weights in 256ths, rounded down. The pairs 256 - u, u and 256 - v, v each add up to
            // 256, so the two passes scale by 65536; adding 32768 before the shift by 16 rounds to
            // nearest, and an even area of 255 stays 255.
            const uint32_t u = uint32_t((sx - float(x0)) * 256.f), v = uint32_t((sy - float(y0)) * 256.f);
            uint32_t p = 0;
            for (int k = 0; k < 32; k += 8) {
                const uint32_t top = channel(x0, y0, k) * (256 - u) + channel(x1, y0, k) * u;
                const uint32_t bottom = channel(x0, y1, k) * (256 - u) + channel(x1, y1, k) * u;
                p |= ((top * (256 - v) + bottom * v + 32768) >> 16) << k;
            }
            out[size_t(y) * size_t(w) + size_t(x)] = p;
        }
    return out;
}

TEST(Compositor, ScaledCopiesAreThePlainFormulasAtAnySizeAndPart) {
    std::mt19937 rng(7);
    engine::Texture2D t(97, 61);
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) {
            // The clear pixels are given random colours too. A scaler that let the colour of clear
            // pixels into their neighbours would differ from the reference here.
            const uint32_t kind = rng() % 3;
            t.SetPixel(x, y,
                       {float(rng() % 256) / 255.f, float(rng() % 256) / 255.f, float(rng() % 256) / 255.f,
                        kind == 0   ? 0.f
                        : kind == 1 ? 1.f
                                    : float(rng() % 256) / 255.f});
        }
    t.Apply();
    struct Case {
        const char* what;
        engine::PixelRect src;
        int w, h;
        bool grey, turned;
    } cases[] = {
        {"enlarged many times, in bands", {0, 0, 97, 61}, 900, 700, false, false},
        {"made smaller, less than by half", {0, 0, 97, 61}, 60, 40, false, false},
        {"made smaller by more than half: halved first", {0, 0, 97, 61}, 21, 13, false, false},
        {"wider and lower", {0, 0, 97, 61}, 211, 35, false, false},
        {"a part, greyed", {13, 7, 40, 30}, 77, 95, true, false},
        {"a part reaching out of the picture", {80, 50, 30, 20}, 45, 31, false, false},
        {"at its own size", {3, 4, 50, 40}, 50, 40, true, false},
        {"one pixel wide and odd sizes", {5, 5, 1, 9}, 3, 17, false, false},
        {"a quarter turn, kept transposed", {0, 0, 97, 61}, 130, 180, false, true},
    };
    for (const Case& c : cases) {
        // A compositor for each case, so no copy cached for an earlier one can stand in for the
        // one being tested.
        Compositor comp;
        const PremulImage& img = comp.Scaled(t, c.src, c.w, c.h, c.grey, c.turned);
        ASSERT_EQ(img.w, c.w) << c.what;
        ASSERT_EQ(img.h, c.h) << c.what;
        // A turned copy is the upright one at h × w with rows and columns swapped.
        const std::vector<uint32_t> upright =
            PlainScaled(t, c.src, c.turned ? c.h : c.w, c.turned ? c.w : c.h, c.grey);
        // Exact equality is asked for, without the tolerance of the blend tests, because the
        // reference sets out the integer steps and their rounding. A change to the rounding in
        // Scaled needs the same change in PlainScaled.
        size_t wrong = 0, first = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                const size_t i = size_t(y) * size_t(c.w) + size_t(x);
                // In the turned case the copy is 130 × 180 and the upright reference 180 × 130, so
                // the reference's rows are c.h long: copy pixel (x, y) is its row x, column y.
                const uint32_t want = c.turned ? upright[size_t(x) * size_t(c.h) + size_t(y)] : upright[i];
                if (img.px[i] != want && wrong++ == 0) first = i;
            }
        EXPECT_EQ(wrong, 0u) << c.what << ": first at " << first % size_t(c.w) << ", " << first / size_t(c.w);
    }
}

// A picture whose every row is one colour (a sky's gradient) is kept as one column when it is
// only blitted, and draws the very pixels of its whole copy: scaled up, down (halved first) or
// to its own size, mirrored, untinted, faded, tinted, over a busy frame; a picture with one
// pixel out of line is kept whole.
TEST(Compositor, APictureOfUniformRowsIsKeptAsAColumnAndBlitsTheSamePixels) {
    engine::Texture2D grad(12, 10), odd(12, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x) {
            // Every value depends on the row alone. Alpha is 1 up to row 7, 0 in row 8 and 0.3 in
            // row 9, so opaque, clear and translucent rows are all blended.
            const Color c{y * 0.1f, 1 - y * 0.08f, 0.5f, y < 8 ? 1.f : 0.3f * float(y - 8)};
            grad.SetPixel(x, y, c);
            odd.SetPixel(x, y, x == 7 && y == 3 ? Color{0, 0, 0, 1} : c);
        }
    grad.Apply();
    odd.Apply();
    struct Case {
        int w, h;
        bool flipY;
        Color tint;
    };
    const Case cases[] = {
        {70, 43, false, {1, 1, 1, 1}},       {70, 43, true, {1, 1, 1, 0.6f}},
        {5, 4, false, {1, 1, 1, 1}},         {12, 10, true, {0.3f, 0.9f, 0.5f, 1}},
        {31, 10, false, {0.4f, 1, 1, 0.5f}},
    };
    std::mt19937 rng(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const int W = 60, H = 40;
        std::vector<uint32_t> busy(size_t(W) * H);
        for (auto& p : busy)
            p = 0xff000000u | (rng() & 0xffffffu);
        // Both start from the same busy frame, so a difference at the end comes from the blits.
        std::vector<uint32_t> column = busy, whole = busy;
        Compositor a, b;
        a.SetTarget(column.data(), W, H, W * 4);
        b.SetTarget(whole.data(), W, H, W * 4);
        // The last argument promises that the copy will only be blitted, which allows the short
        // form: px then holds one pixel for each of the h rows, while w still gives the full
        // width. Code that indexes px by y * w + x has to look at rows first.
        const PremulImage& kept = a.Scaled(grad, {0, 0, 12, 10}, c.w, c.h, false, false, true);
        EXPECT_TRUE(kept.rows);
        EXPECT_EQ(kept.px.size(), size_t(c.h));
        EXPECT_EQ(kept.w, c.w);
        // Placed at (-3, -2), so the target cuts every case at the left and top, and 70 × 43 also
        // at the right and bottom (67 > 60, 41 > 40).
        a.Blit(kept, -3, -2, true, c.flipY, c.tint);
        // Asks without the last argument and so draws from a whole copy, which is the reference
        // for the column.
        b.Blit(b.Scaled(grad, {0, 0, 12, 10}, c.w, c.h, false), -3, -2, true, c.flipY, c.tint);
        EXPECT_EQ(column, whole);
        const PremulImage& full = a.Scaled(odd, {0, 0, 12, 10}, c.w, c.h, false, false, true);
        EXPECT_FALSE(full.rows);
        EXPECT_EQ(full.px.size(), size_t(c.w) * size_t(c.h));
    }
}

TEST(Compositor, APictureDroppedForTheBudgetIsMadeAgainWithTheSamePixels) {
    std::mt19937 rng(11);
    // Held by pointer, so the textures stay where they are in memory while the vector grows.
    std::vector<std::unique_ptr<engine::Texture2D>> textures;
    for (int i = 0; i < 4; ++i) {
        textures.push_back(std::make_unique<engine::Texture2D>(12, 9));
        for (auto& p : textures.back()->mutablePixels())
            p = rng();
        textures.back()->Apply();
    }
    std::vector<uint32_t> frame(64 * 48);
    Compositor comp;
    comp.SetTarget(frame.data(), 64, 48, 64 * 4);
    // Each copy is 4 MB, half the smallest budget.
    auto draw = [&](size_t i) {
        // Clears the frame first, so what draw returns depends on picture i alone and two calls
        // made frames apart can be compared.
        std::fill(frame.begin(), frame.end(), 0xff000000u);
        const PremulImage& img = comp.Scaled(*textures[i], {1, 1, 11, 8}, 1024, 1024, i == 2);
        // The copy is far larger than the target; the offset shows a 64 × 48 window from near its
        // middle. Each index has its own look: 1 and 3 are mirrored, 2 is grey.
        comp.Blit(img, -480, -500, i % 2 == 1, false, {1, 1, 1, 0.8f});
        return frame;
    };
    ASSERT_EQ(comp.cacheBudget(), size_t(8) << 20);
    comp.NextFrame(1);
    const std::vector<uint32_t> first = draw(0);
    comp.NextFrame(2);
    draw(1);
    comp.NextFrame(3);
    draw(2);
    // Three copies of 1024 × 1024 × 4 bytes. This is over the budget of 8 MB, yet nothing goes
    // while a frame is being drawn; room is made at NextFrame.
    EXPECT_EQ(comp.cachedBytes(), size_t(12) << 20);
    comp.NextFrame(4); // the least recently used goes
    EXPECT_EQ(comp.cachedBytes(), size_t(8) << 20);
    // Using 1 and 2 here also makes them recent, so they are the pair to stay when picture 0 comes
    // back.
    draw(1);
    draw(2);
    EXPECT_EQ(comp.prepared(), 3u) << "the two others are still cached";
    comp.NextFrame(5);
    EXPECT_EQ(draw(0), first) << "made again, with the same pixels";
    EXPECT_EQ(comp.prepared(), 4u);
    draw(1);
    draw(2);
    // What the last two frames drew stays, even beyond the budget.
    comp.NextFrame(6);
    EXPECT_EQ(comp.cachedBytes(), size_t(12) << 20);
    comp.NextFrame(7);
    EXPECT_EQ(comp.cachedBytes(), size_t(12) << 20);
    // All three copies were last drawn in frame 5. At 7 that is one of the two frames just past,
    // at 8 no longer, and dropping one copy is enough to be back within 8 MB.
    comp.NextFrame(8);
    EXPECT_EQ(comp.cachedBytes(), size_t(8) << 20);
    // A picture drawn at one of two sizes by turns (a drifting picture's rounded edges) keeps
    // both copies: once each is made, none is made again.
    size_t made = 0;
    for (uint64_t f = 9; f < 40; ++f) {
        comp.NextFrame(f);
        // Pictures 0 and 2 each miss every other frame, while 1 is drawn in all of them. By the
        // end of frame 10 each has been drawn, so the count taken there must hold up to frame 39.
        draw(f % 2 ? 0 : 2);
        draw(1);
        if (f == 10) made = comp.prepared();
    }
    EXPECT_EQ(comp.prepared(), made);
    EXPECT_EQ(comp.cachedBytes(), size_t(12) << 20);
}

TEST(Compositor, RotatedCopiesTurnAboutTheCentreAndAreCachedPerStep) {
    engine::Texture2D t(4, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            t.SetPixel(x, y, {x * 0.25f, y * 0.5f, 1, 1});
    t.Apply();
    Compositor comp;
    // A copy by value, not a reference: the Rotated calls below work on the same compositor's
    // cache while these pixels are still needed.
    const PremulImage upright = comp.Scaled(t, {0, 0, 4, 2}, 4, 2, false);
    struct Case {
        int step;
        bool mirrored;
        int w, h;       // of the turned copy
        int ax, bx, cx; // picture pixel (x, y) lands at (ax + bx·x + cx·y, ...)
        int ay, by, cy;
    };
    const int q = Compositor::kTurnSteps / 4;
    const Case cases[] = {
        {q, false, 4, 6, 2, 0, -1, 1, 1, 0},     // a quarter turn clockwise as seen
        {3 * q, false, 4, 6, 1, 0, 1, 4, -1, 0}, // three quarters
        {0, true, 6, 4, 1, 1, 0, 2, 0, -1},      // mirrored top to bottom
        {-q, false, 4, 6, 1, 0, 1, 4, -1, 0},    // negative steps wrap around
    };
    for (const Case& c : cases) {
        // First case, a quarter turn: the 4 × 2 picture becomes 2 × 4, and with a rim of one pixel
        // all round 4 × 6. Pixel (x, y) lands at column 2 - y, row 1 + x, so (3, 1) goes to (1,
        // 4).
        const PremulImage& r = comp.Rotated(t, {0, 0, 4, 2}, 4, 2, false, c.step, c.mirrored);
        ASSERT_EQ(r.w, c.w) << c.step;
        ASSERT_EQ(r.h, c.h) << c.step;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x) {
                uint32_t want = upright.px[size_t(y * 4 + x)];
                uint32_t got = r.px[size_t((c.ay + c.by * x + c.cy * y) * r.w + c.ax + c.bx * x + c.cx * y)];
                for (int k = 0; k < 32; k += 8)
                    EXPECT_NEAR(int((got >> k) & 0xff), int((want >> k) & 0xff), 2)
                        << c.step << " " << x << "," << y;
            }
        EXPECT_EQ(r.px[0], 0u) << "rim stays clear";
    }
    const uint64_t made = comp.prepared();
    comp.Rotated(t, {0, 0, 4, 2}, 4, 2, false, q, false);
    // A whole turn more is the same angle and must find the same cached copy; only the next step,
    // q + 1, makes a new one.
    comp.Rotated(t, {0, 0, 4, 2}, 4, 2, false, q + Compositor::kTurnSteps, false);
    EXPECT_EQ(comp.prepared(), made);
    comp.Rotated(t, {0, 0, 4, 2}, 4, 2, false, q + 1, false);
    EXPECT_EQ(comp.prepared(), made + 1);
}

TEST(Compositor, StretchMatchesBilinearOverInsideTheClip) {
    std::mt19937 rng(11);
    struct Case {
        int w, h;              // source
        engine::PixelRect dst; // partly outside the 24 × 14 target in some cases
    };
    const Case cases[] = {
        {4, 2, {0, 3, 24, 8}}, {7, 5, {-3, -2, 20, 12}}, {16, 9, {2, 1, 12, 7}}, {3, 3, {20, 10, 9, 9}}};
    for (const Case& c : cases) {
        const int W = 24, H = 14;
        std::vector<uint32_t> frame(size_t(W) * H);
        for (auto& p : frame)
            p = 0xff000000u | (rng() & 0xffffffu);
        auto before = frame;
        PremulImage img = RandomImage(c.w, c.h, rng);
        Compositor comp;
        comp.SetTarget(frame.data(), W, H, W * 4);
        // Leaves out a border of one pixel all round, so destinations that reach past the target,
        // such as 9 × 9 at (20, 10) in 24 × 14, are cut by the clip first.
        comp.SetClip({1, 1, W - 2, H - 2});
        comp.Stretch(img, c.dst);
        auto at = [&](int x, int y, int k) {
            return float((img.px[size_t(y) * size_t(img.w) + size_t(x)] >> (8 * k)) & 0xff) / 255.f;
        };
        int worst = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                uint32_t d = before[size_t(y) * W + size_t(x)], got = frame[size_t(y) * W + size_t(x)];
                uint32_t want = d;
                bool inClip = x >= 1 && y >= 1 && x < W - 1 && y < H - 1;
                bool inDst = x >= c.dst.x && y >= c.dst.y && x < c.dst.x + c.dst.w && y < c.dst.y + c.dst.h;
                if (inClip && inDst) {
                    // Pixel centres aligned, edges clamped.
                    float sx = std::clamp((float(x - c.dst.x) + 0.5f) * float(c.w) / float(c.dst.w) - 0.5f,
                                          0.f, float(c.w - 1));
                    float sy = std::clamp((float(y - c.dst.y) + 0.5f) * float(c.h) / float(c.dst.h) - 0.5f,
                                          0.f, float(c.h - 1));
                    int x0 = int(sx), y0 = int(sy), x1 = std::min(c.w - 1, x0 + 1),
                        y1 = std::min(c.h - 1, y0 + 1);
                    float u = sx - float(x0), v = sy - float(y0);
                    // All four channels are interpolated, s[3] being the alpha. Because the source
                    // is premultiplied, the mixed colour can be added as it is, over the target
                    // scaled by 1 - s[3].
                    float s[4];
                    for (int k = 0; k < 4; ++k)
                        s[k] = (at(x0, y0, k) * (1 - u) + at(x1, y0, k) * u) * (1 - v) +
                               (at(x0, y1, k) * (1 - u) + at(x1, y1, k) * u) * v;
                    want = 0xff000000u;
                    for (int k = 0; k < 3; ++k) {
                        float dc = float((d >> (8 * k)) & 0xff) / 255.f;
                        want |= uint32_t(std::lround(std::clamp(s[k] + dc * (1 - s[3]), 0.f, 1.f) * 255))
                                << (8 * k);
                    }
                }
                for (int k = 0; k < 32; k += 8)
                    worst = std::max(worst, std::abs(int((got >> k) & 0xff) - int((want >> k) & 0xff)));
            }
        // One step more than Blit is allowed, since the interpolation rounds as well as the blend.
        EXPECT_LE(worst, 3) << c.w << "x" << c.h << " to " << c.dst.w << "x" << c.dst.h;
    }
}

// Drawing recorded and then drawn in bands on the pool gives the same pixels as drawing each
// operation at once: overlapping blits, mirrored and tinted, fills, clips, a turned picture,
// a picture changed between two draws, and heights that do not split evenly into bands.
TEST(Compositor, BatchedDrawingInBandsMatchesDrawingAtOnce) {
    // Height 1 leaves a single row to share out, while 31 and 97 are odd, so bands and halves come
    // out uneven.
    for (int H : {1, 31, 97, 250}) {
        SCOPED_TRACE(H);
        const int W = 61;
        std::mt19937 rng{unsigned(H)};
        std::vector<uint32_t> base(size_t(W) * size_t(H));
        for (auto& p : base)
            p = 0xff000000u | (rng() & 0xffffffu);
        std::vector<PremulImage> imgs;
        for (int i = 0; i < 6; ++i)
            imgs.push_back(RandomImage(5 + int(rng() % 40), 5 + int(rng() % 40), rng));
        engine::Texture2D tex(9, 9);
        for (auto& p : tex.mutablePixels())
            p = 0x80000000u | (rng() & 0xffffffu);
        tex.Apply();
        engine::Texture2D solid(4, 4);
        for (auto& p : solid.mutablePixels())
            p = 0xff000000u | (rng() & 0xffffffu);
        solid.Apply();
        // The same calls go to both compositors in the same order. What they share is tex, which
        // the calls alter, so it has to be put back between the two runs.
        auto draw = [&](Compositor& c) {
            c.Fill({0, 0, W, H}, {0.2f, 0.3f, 0.4f, 1}, true);
            for (int i = 0; i < 40; ++i) {
                const PremulImage& img = imgs[size_t(i) % imgs.size()];
                // The clip holds for four steps, for instance i = 4 to 7, and is lifted at i = 8;
                // the loop ends with it lifted. H / 2 + 1 keeps it at least one row high even when
                // H is 1.
                if (i % 9 == 4) c.SetClip({3, H / 4, W - 10, H / 2 + 1});
                if (i % 9 == 8) c.SetClip({0, 0, W, H});
                const Color tint = i % 3 == 0 ? Color{1, 1, 1, 1} : Color{0.6f, 1, 0.3f, 0.7f};
                // The offsets of -10 push some pictures over the left and top edges, and others
                // run over the right and bottom.
                c.Blit(img, int(i * 7 % W) - 10, int(i * 13 % std::max(1, H)) - 10, i % 2, i % 4 == 1, tint);
                if (i % 10 == 5) c.Fill({i, i / 2, 20, 15}, {1, 0, 0, 0.5f});
                if (i % 10 == 7) {
                    const float a = 0.6f, m[6] = {std::cos(a), -std::sin(a), float(i),
                                                  std::sin(a), std::cos(a),  float(i % std::max(1, H))};
                    c.BlitAffine(img, m, tint);
                }
            }
            c.Blit(c.Scaled(tex, {0, 0, 9, 9}, 18, 18, false), 5, 5, false, false, {1, 1, 1, 1});
            tex.mutablePixels()[0] ^= 0x00ffffffu; // the picture changes mid-frame
            tex.Apply();
            // In the batched run the first blit of tex may still be waiting when this second copy
            // is made. It must keep the old pixels, or both squares would show the changed
            // picture.
            c.Blit(c.Scaled(tex, {0, 0, 9, 9}, 18, 18, false), 9, 9, false, false, {1, 1, 1, 1});
            // A clear under an opaque picture: covered whole (left out) and in part (drawn).
            c.Fill({0, 0, W, H}, {0, 1, 0, 1}, true);
            c.Blit(c.Scaled(solid, {0, 0, 4, 4}, W, (H + 1) / 2, false), 0, 0, false, false, {1, 1, 1, 1});
            // The picture that follows has (H + 1) / 2 rows and this clear H / 2, so it is covered
            // at every height: 16 rows over 15 for H = 31. The clear before it had H rows and
            // still shows in the lower part, except at H = 1.
            c.Fill({0, 0, W, H / 2}, {0, 0, 1, 1}, true);
            c.Blit(c.Scaled(solid, {0, 0, 4, 4}, W, (H + 1) / 2, false), 0, 0, false, false, {1, 1, 1, 1});
        };
        std::vector<uint32_t> direct = base, batched = base;
        Compositor a, b;
        a.SetTarget(direct.data(), W, H, W * 4);
        draw(a);
        tex.mutablePixels()[0] ^= 0x00ffffffu; // as it was before the first draw
        tex.Apply();
        b.SetTarget(batched.data(), W, H, W * 4);
        b.SetPixelsPerBand(1); // every band this height allows, small as the pictures are
        b.BeginBatch();
        draw(b);
        // The recorded drawing is done by the time this returns, so the pixels are compared only
        // afterwards. The pictures in imgs outlive it.
        b.EndBatch();
        EXPECT_EQ(batched, direct);
    }
    // hardware_concurrency may return 0 when the number is not known; the pool still has at least
    // the caller's band.
    EXPECT_GE(engine::BandPool().bands(), int(std::max(1u, std::thread::hardware_concurrency())));
}

// A pool of one core runs every band on the caller; two or more share them; each band asked
// for runs once per job, job after job, and a job never runs more bands than the pool has.
TEST(Compositor, BandPoolRunsEveryBandOnceOnAnyNumberOfCores) {
    for (unsigned cores : {0u, 1u, 2u, 15u}) {
        engine::BandPool pool(cores);
        EXPECT_EQ(pool.bands(), int(std::max(1u, cores))) << cores << " cores";
        for (int asked : {0, 1, 2, pool.bands(), pool.bands() + 3}) {
            SCOPED_TRACE(std::to_string(cores) + " cores, " + std::to_string(asked) + " bands asked");
            // Plain ints are enough: within a job each band touches its own element, and Run
            // returns only when the job's bands are done, so two jobs do not overlap.
            std::vector<int> runs(size_t(pool.bands()), 0);
            for (int job = 0; job < 50; ++job) {
                auto count = [&](int band) { ++runs[size_t(band)]; };
                pool.Run(count, asked);
            }
            // Asking for 0 bands still runs one, and asking for too many is cut to the pool's
            // size: with 2 cores, 0 gives 1 and 5 gives 2. Callers that need a fixed number of
            // bands cannot count on getting it from this form of Run.
            const int ran = std::clamp(asked, 1, pool.bands());
            for (int band = 0; band < pool.bands(); ++band)
                EXPECT_EQ(runs[size_t(band)], band < ran ? 50 : 0) << "band " << band;
        }
    }
}

// Bands taken in turn: any number of bands, more than the threads too, runs each once per job,
// job after job, on no more threads than asked (the caller among them) and the pool has.
TEST(Compositor, BandPoolRunsManyBandsOnceEachOnTheThreadsAsked) {
    for (unsigned cores : {1u, 2u, 15u}) {
        engine::BandPool pool(cores);
        struct Case {
            int bands, threads;
        };
        const Case cases[] = {{1, 4}, {7, 2}, {60, 15}, {200, 3}, {5, 40}};
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(cores) + " cores, " + std::to_string(c.bands) + " bands on " +
                         std::to_string(c.threads) + " threads");
            std::vector<std::atomic<int>> runs(size_t(c.bands));
            std::vector<std::thread::id> by(size_t(c.bands));
            for (int job = 0; job < 30; ++job) {
                auto count = [&](int band) {
                    runs[size_t(band)].fetch_add(1);
                    by[size_t(band)] = std::this_thread::get_id();
                };
                // With a thread count given, the number of bands is no longer cut to the pool: 200
                // bands on 3 threads all run, each thread taking another band when it has finished
                // one.
                pool.Run(count, c.bands, c.threads);
                // Sorting puts equal thread ids together for unique to count. It mixes up which
                // band each entry belongs to, which does no harm, as every band writes its entry
                // again in the next job.
                std::sort(by.begin(), by.end());
                const auto used = std::unique(by.begin(), by.end()) - by.begin();
                // An upper limit, not an exact number, since one quick thread may take several
                // bands before another wakes. For 60 bands on 15 threads in a pool of 2, at most 2
                // ids appear.
                EXPECT_LE(used, std::min(c.threads, pool.bands())) << "job " << job;
            }
            for (int band = 0; band < c.bands; ++band)
                EXPECT_EQ(runs[size_t(band)].load(), 30) << "band " << band;
        }
    }
}

// A frame recorded exactly as the one before is not drawn again; any difference (a colour, a
// picture's pixels, a direct draw onto the target, another target) draws it.
TEST(Compositor, AFrameEqualToThePreviousOneIsNotDrawnAgain) {
    const int W = 40, H = 30;
    std::vector<uint32_t> frame(size_t(W) * H, 0xff000000u), other(frame);
    engine::Texture2D tex(8, 8);
    for (auto& p : tex.mutablePixels())
        p = 0xff336699u;
    tex.Apply();
    Compositor comp;
    comp.SetTarget(frame.data(), W, H, W * 4);
    Color tint{1, 1, 1, 1};
    // Records the same two operations every time, reading tint and tex as they are at that moment.
    // EndFrame answers whether the frame had to be drawn.
    auto frameOf = [&] {
        comp.BeginFrame();
        comp.Fill({0, 0, W, H}, {0.1f, 0.2f, 0.3f, 1}, true);
        comp.Blit(comp.Scaled(tex, {0, 0, 8, 8}, 16, 16, false), 4, 4, false, false, tint);
        return comp.EndFrame();
    };
    struct Case {
        const char* change;
        std::function<void()> apply;
        bool drawn;
    };
    // The cases run in order on one compositor, each compared with the frame the case before it
    // left, so their order matters.
    const Case cases[] = {
        {"nothing (first frame)", [] {}, true},
        {"nothing", [] {}, false},
        {"nothing again", [] {}, false},
        {"the tint",
         [&] {
             tint = {1, 0.5f, 1, 1};
         },
         true},
        {"nothing after the tint", [] {}, false},
        {"the picture's pixels",
         [&] {
             tex.mutablePixels()[0] = 0xffffffffu;
             // The blit has the same place, size and tint as before; the new version made by Apply
             // is what tells the two frames apart.
             tex.Apply();
         },
         true},
        {"a direct fill",
         [&] {
             // Writes onto the target outside a frame, so the target no longer holds the last
             // frame's pixels and an equal recording has to be drawn all the same.
             comp.Fill({0, 0, 3, 3}, {1, 0, 0, 1}, true);
         },
         true},
        {"another target and back",
         [&] {
             comp.SetTarget(other.data(), W, H, W * 4);
             // The target is the old one again with its pixels untouched, but changing it in
             // between still ends the comparison with the last frame.
             comp.SetTarget(frame.data(), W, H, W * 4);
         },
         true},
        {"nothing at the end", [] {}, false},
    };
    for (const Case& c : cases) {
        c.apply();
        const std::vector<uint32_t> before = frame;
        EXPECT_EQ(frameOf(), c.drawn) << "after changing " << c.change;
        if (!c.drawn) {
            EXPECT_EQ(frame, before) << "after changing " << c.change;
        }
        // Compares with a frame drawn from black, also when nothing was drawn: skipping is right
        // only if the pixels already there are the ones drawing would give.
        std::vector<uint32_t> fresh(size_t(W) * H, 0xff000000u);
        Compositor ref;
        ref.SetTarget(fresh.data(), W, H, W * 4);
        ref.Fill({0, 0, W, H}, {0.1f, 0.2f, 0.3f, 1}, true);
        ref.Blit(ref.Scaled(tex, {0, 0, 8, 8}, 16, 16, false), 4, 4, false, false, tint);
        EXPECT_EQ(frame, fresh) << "the pixels after changing " << c.change;
    }
}

// A frame that starts as the last one did (an opaque back covering the target, layers over it)
// takes those pixels back instead of drawing them again; whatever changes, at the back, in the
// middle or on top, the pixels are those of a frame drawn from nothing.
TEST(Compositor, AStartSharedWithTheLastFrameGivesThePixelsOfDrawingItAgain) {
    const int W = 64, H = 48;
    std::mt19937 rng(11);
    std::vector<PremulImage> layers;
    for (int i = 0; i < 3; ++i)
        layers.push_back(RandomImage(W, H, rng)); // three partly clear layers: enough to keep
    PremulImage sky{W, H, engine::PremulPixels(size_t(W) * H, 0xff204060u)};
    // Says that nothing below can show through, which holds because every pixel has alpha 0xff.
    // The flag is set by hand, so it must agree with the pixels.
    sky.opaque = true;
    // A picture made by hand gets a stamp of its own once and keeps it over all the frames, as its
    // pixels do not change. A picture whose pixels change would need a new one.
    sky.stamp = PremulImage::NewStamp();
    for (auto& l : layers)
        l.stamp = PremulImage::NewStamp();
    // Large enough that moving it changes most of the target: drawn whole, not in places.
    PremulImage top = RandomImage(44, H, rng);
    top.stamp = PremulImage::NewStamp();
    PremulImage dot = RandomImage(6, 6, rng);
    dot.stamp = PremulImage::NewStamp();
    struct State {
        Color backTint{1, 1, 1, 1};
        int layerX = 0, topX = 5, dotX = 30;
        bool clear = true;
    } st;
    // Draws from back to front and reads st by reference, so one change to st reaches both the
    // tested frame and the reference. The nearer to the front a change is, the longer the start
    // shared with the last frame.
    auto record = [&](Compositor& c) {
        if (st.clear) c.Fill({0, 0, W, H}, {0, 0, 0, 1}, true); // hidden by the sky: left out
        c.Blit(sky, 0, 0, false, false, st.backTint);
        for (size_t i = 0; i < layers.size(); ++i)
            c.Blit(layers[i], i == 1 ? st.layerX : 0, 0, false, false, {1, 1, 1, 1});
        c.Blit(top, st.topX, 0, false, false, {1, 1, 1, 1});
        c.Blit(dot, st.dotX, 20, false, false, {1, 1, 1, 1});
    };
    BandedFrame target(W, H);
    std::vector<uint32_t>& frame = target.pixels;
    Compositor& comp = target.comp;
    struct Case {
        const char* change;
        std::function<void()> apply;
        bool takenBack, inPart = false;
    };
    // Each case builds on the state before it. After a change at the back, the next move of the
    // top only gets the start kept; the move after that takes it back. Hence the pattern of false
    // followed by true.
    const Case cases[] = {
        {"nothing (first frame)", [] {}, false},
        {"the top picture moved", [&] { st.topX = 20; }, false}, // the start is kept
        {"the top picture moved again", [&] { st.topX = 33; }, true},
        {"a middle layer moved", [&] { st.layerX = 3; }, false}, // a shorter start kept
        {"the top picture moved after that", [&] { st.topX = 2; }, true},
        {"the back tinted",
         [&] {
             st.backTint = {0.5f, 1, 1, 1};
         },
         false},
        {"the top picture moved once more", [&] { st.topX = 40; }, false},
        {"the top picture moved yet again", [&] { st.topX = 41; }, true, true}, // half off the target
        {"no clear under the sky, the back untinted",
         [&] {
             st.clear = false;
             st.backTint = {1, 1, 1, 1};
         },
         false},
        {"the top picture moved at last", [&] { st.topX = 12; }, false},
        {"a direct fill between frames",
         [&] {
             comp.Fill({0, 0, W, H}, {1, 0, 0, 1}, true);
         },
         false},
        {"the top picture moved to the end", [&] { st.topX = 50; }, false},
        {"the top picture moved back", [&] { st.topX = 1; }, true},
        {"a small picture moved", [&] { st.dotX = 35; }, true, true}, // in place, over the kept pixels
        {"the small picture moved again", [&] { st.dotX = 3; }, true, true},
    };
    for (const Case& c : cases) {
        c.apply();
        // The counters grow over the whole life of the compositor, so each case looks at the
        // difference. Moving the 44 wide top from 20 to 33 touches 44 of 64 columns and is drawn
        // whole; from 40 to 41 it touches only 24 and is drawn in part.
        const uint64_t before = comp.startsTakenBack(), inPart = comp.framesDrawnInPart();
        comp.BeginFrame();
        record(comp);
        comp.EndFrame();
        EXPECT_EQ(comp.startsTakenBack() - before, c.takenBack ? 1u : 0u) << "after changing " << c.change;
        EXPECT_EQ(comp.framesDrawnInPart() - inPart, c.inPart ? 1u : 0u) << "after changing " << c.change;
        EXPECT_EQ(frame, FromNothing(W, H, record)) << "after changing " << c.change;
    }
}

// A kept start may hold a picture that moves at the back (the sun over the sky): a frame where
// it moved mends the kept pixels where it was and is, and takes them back; too large a change
// at the back drops them. Every frame has the pixels of one drawn from nothing.
TEST(Compositor, AKeptStartIsMendedWhereAPictureAtTheBackMoved) {
    const int W = 64, H = 48;
    std::mt19937 rng(13);
    PremulImage sky{W, H, engine::PremulPixels(size_t(W) * H, 0xff306090u)};
    sky.opaque = true;
    sky.stamp = PremulImage::NewStamp();
    PremulImage sun = RandomImage(12, 12, rng);
    sun.stamp = PremulImage::NewStamp();
    std::vector<PremulImage> layers;
    for (int i = 0; i < 3; ++i) {
        layers.push_back(RandomImage(W, H, rng));
        layers.back().stamp = PremulImage::NewStamp();
    }
    // Large enough that moving it changes most of the target: drawn whole, not in places.
    PremulImage top = RandomImage(44, H, rng);
    top.stamp = PremulImage::NewStamp();
    int sunX = 4, sunY = 3, layerX = 0, topX = 0;
    // The sun lies inside the start that is kept, under all three layers, so mending its place
    // means drawing every picture of the start again there. Layer 2 is the last of them: when it
    // moves, the sky, the sun and two layers remain as a shorter start.
    auto record = [&](Compositor& c) {
        c.Fill({0, 0, W, H}, {0, 0, 0, 1}, true);
        c.Blit(sky, 0, 0, false, false, {1, 1, 1, 1});
        c.Blit(sun, sunX, sunY, false, false, {1, 1, 1, 1});
        for (size_t i = 0; i < layers.size(); ++i)
            c.Blit(layers[i], i == 2 ? layerX : 0, 0, false, false, {1, 1, 1, 1});
        c.Blit(top, topX, 0, false, false, {1, 1, 1, 1});
    };
    BandedFrame target(W, H);
    struct Case {
        const char* change;
        std::function<void()> apply;
        bool takenBack;
    };
    // A move of the sun touches at most two squares of 12 × 12, 288 of the 3072 pixels, which is
    // little enough to mend. A moved layer of the target's full size is not, so that frame takes
    // nothing back.
    const Case cases[] = {
        {"nothing (first frame)", [] {}, false},
        {"the top moved", [&] { topX = 20; }, false}, // the start is kept
        {"the sun moved", [&] { sunX = 7; }, true},
        {"the sun and the top moved", [&] { sunX = 8, sunY = 5, topX = 0; }, true},
        {"the sun moved across", [&] { sunX = 50, sunY = 34; }, true},
        {"the top moved again", [&] { topX = 20; }, true},
        {"a whole layer at the back moved", [&] { layerX = 5; }, false}, // kept anew before it
        {"the sun moved back", [&] { sunX = 4, sunY = 3; }, true},
        {"the sun and the top moved once more", [&] { sunX = 9, topX = 0; }, true},
    };
    for (const Case& c : cases) {
        c.apply();
        const uint64_t before = target.comp.startsTakenBack();
        target.comp.BeginFrame();
        record(target.comp);
        target.comp.EndFrame();
        EXPECT_EQ(target.comp.startsTakenBack() - before, c.takenBack ? 1u : 0u) << "after: " << c.change;
        EXPECT_EQ(target.pixels, FromNothing(W, H, record)) << "after: " << c.change;
    }
}

// A frame with the same operations as the last one but a few changed is drawn only where they
// were and are now; each frame is the one drawn from nothing, and the rows said changed are
// the only ones that differ from the frame before.
TEST(Compositor, AFrameChangedInPlacesIsDrawnThereAndGivesThePixelsOfDrawingItWhole) {
    // Tall and narrow, so a small change leaves many rows untouched and the check of the changed
    // rows has something to compare.
    const int W = 64, H = 200;
    std::mt19937 rng(5);
    std::vector<PremulImage> imgs;
    for (int i = 0; i < 3; ++i) {
        imgs.push_back(RandomImage(18 + 5 * i, 14 + 3 * i, rng));
        imgs.back().stamp = PremulImage::NewStamp();
    }
    engine::Texture2D tex(6, 6);
    for (auto& p : tex.mutablePixels())
        p = 0x90000000u | (rng() & 0xffffffu);
    tex.Apply();
    struct State {
        Color back{0.1f, 0.2f, 0.3f, 1};
        int ax = 20, ay = 30, fx = 8, fy = 150, fw = 12, fh = 9, extra = 0;
        Color tint{1, 1, 1, 1}, fill{1, 0, 0, 0.5f};
        float turn = 0.5f, rx = 30, ry = 100;
        engine::PixelRect clip{0, 0, W, H};
        bool hides = true; // the back is written opaque
    } st;
    // The picture from tex lies between two translucent ones that move with it. Redrawing a
    // changed place must therefore go through all the operations there in order, starting from the
    // opaque back.
    auto record = [&](Compositor& c) {
        c.Fill({0, 0, W, H}, st.back, st.hides);
        c.Blit(imgs[0], st.ax - 6, st.ay - 4, false, false, {1, 1, 1, 0.8f}); // below, translucent
        c.Blit(c.Scaled(tex, {0, 0, 6, 6}, 15, 12, false), st.ax, st.ay, false, true, st.tint);
        c.Blit(imgs[1], st.ax + 5, st.ay + 3, true, false, {0.5f, 1, 1, 0.6f}); // above, translucent
        c.Fill({st.fx, st.fy, st.fw, st.fh}, st.fill);
        const float m[6] = {std::cos(st.turn), -std::sin(st.turn), st.rx,
                            std::sin(st.turn), std::cos(st.turn),  st.ry};
        c.BlitAffine(imgs[2], m, {1, 1, 1, 1});
        // Applies to the one blit that follows; the full clip is put back before the fills after
        // it.
        c.SetClip(st.clip);
        c.Blit(imgs[1], 10, 60, false, false, {1, 1, 1, 1});
        c.SetClip({0, 0, W, H});
        // Changes the number of operations. The list then no longer matches the last frame's one
        // by one, and the case that adds two expects a whole draw.
        for (int i = 0; i < st.extra; ++i)
            c.Fill({i * 3, 5, 4, 4}, {0, 1, 0, 0.5f});
    };
    BandedFrame target(W, H);
    std::vector<uint32_t>& frame = target.pixels;
    Compositor& comp = target.comp;
    struct Case {
        const char* change;
        std::function<void()> apply;
        bool drawn, inPart;
    };
    // Every case starts from the state the one before left. Operations count by what can be seen
    // of them: going from H + 20 to H + 40 the picture is below the target in both frames, so
    // nothing is drawn at all.
    const Case cases[] = {
        {"nothing (first frame)", [] {}, true, false},
        {"nothing", [] {}, false, false},
        {"the picture moved", [&] { st.ax += 3; }, true, true},
        {"the picture's pixels",
         [&] {
             tex.mutablePixels()[7] ^= 0x00ffffffu;
             tex.Apply();
         },
         true, true},
        {"the picture's tint",
         [&] {
             st.tint = {1, 0.5f, 0.8f, 0.7f};
         },
         true, true},
        {"the fill's colour",
         [&] {
             st.fill = {0.2f, 1, 0, 0.3f};
         },
         true, true},
        {"the fill's alpha", [&] { st.fill.a = 0.9f; }, true, true},
        {"an operation added", [&] { st.extra = 2; }, true, false},
        {"nothing after that", [] {}, false, false},
        {"the picture moved across a band edge", [&] { st.ay = 60; }, true, true},
        {"the turned picture moved and turned", [&] { st.rx = 33, st.turn = 0.6f; }, true, true},
        {"a clip",
         [&] {
             // The blit under this clip covers columns 10 to 32 and rows 60 to 76; columns 12 to
             // 20 and rows 64 to 76 remain. What is cut away must show the operations below it
             // again.
             st.clip = {12, 64, 9, 30};
         },
         true, true},
        {"changes far apart", [&] { st.ay = 10, st.fy = 180; }, true, true},
        {"the picture partly off the left", [&] { st.ax = -8; }, true, true},
        {"the picture partly off the bottom", [&] { st.ay = H - 6; }, true, true},
        {"the picture off the bottom", [&] { st.ay = H + 20; }, true, true},
        {"the picture moved out of sight", [&] { st.ay = H + 40; }, false, false},
        {"the fill grown over most of the target", [&] { st.fx = 0, st.fy = 0, st.fw = W, st.fh = 150; },
         true, false},
        {"the fill small again", [&] { st.fw = 5, st.fh = 5; }, true, false}, // its old place is large
        {"a direct fill between frames",
         [&] {
             comp.Fill({0, 0, 3, 3}, {1, 0, 0, 1}, true);
         },
         true, false},
        {"the picture back in sight", [&] { st.ay = 40; }, true, true},
        {"the back",
         [&] {
             // The back covers the whole target, so a new colour changes every pixel and there is
             // no smaller place to draw.
             st.back = {0.3f, 0.2f, 0.1f, 1};
         },
         true, false},
        {"the back and no operation hides the target",
         [&] {
             st.back.a = 0.5f;
             // From here on each frame blends over the pixels of the last one. Drawing only the
             // changed places would leave the others one blend behind, so this case and the next
             // must be drawn whole.
             st.hides = false;
         },
         true, false},
        {"the picture moved over a see-through back", [&] { st.ax = 30; }, true, false},
    };
    for (const Case& c : cases) {
        c.apply();
        // Taken after the change is applied, so a direct fill is already in it and only what the
        // frame itself draws counts as a difference.
        const std::vector<uint32_t> before = frame;
        const uint64_t inPart = comp.framesDrawnInPart();
        comp.BeginFrame();
        record(comp);
        EXPECT_EQ(comp.EndFrame(), c.drawn) << "after changing " << c.change;
        EXPECT_EQ(comp.framesDrawnInPart() - inPart, c.inPart ? 1u : 0u) << "after changing " << c.change;
        if (c.inPart) {
            // Fewer than all rows must be named as changed, and the loop checks that every other
            // row is the same as before. Rows inside the range may or may not differ.
            const engine::PixelRect rows = comp.changedRows();
            EXPECT_LT(rows.h, H) << "after changing " << c.change;
            for (int y = 0; y < H; ++y) {
                if (y >= rows.y && y < rows.y + rows.h) continue;
                EXPECT_TRUE(
                    std::equal(frame.begin() + y * W, frame.begin() + (y + 1) * W, before.begin() + y * W))
                    << "row " << y << " after changing " << c.change;
            }
        }
        if (st.back.a < 1) continue; // what shows through is the frames before
        EXPECT_EQ(frame, FromNothing(W, H, record)) << "after changing " << c.change;
    }
}

} // namespace
