// The blend loops against a plain floating-point "over", for every tint kind and mirroring.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/render/Compositor.h"
#include "engine/render/Texture2D.h"

namespace {

using engine::Color;
using engine::Compositor;
using engine::PremulImage;

/// A premultiplied picture with clear, opaque and partly covered pixels.
PremulImage RandomImage(int w, int h, std::mt19937& rng) {
    PremulImage img{w, h, std::vector<uint32_t>(size_t(w) * size_t(h))};
    for (auto& p : img.px) {
        uint32_t kind = rng() % 3, a = kind == 0 ? 0 : kind == 1 ? 255 : rng() % 256;
        auto ch = [&] { return a ? rng() % (a + 1) : 0u; };
        p = a << 24 | ch() << 16 | ch() << 8 | ch();
    }
    return img;
}

TEST(Compositor, BlitMatchesTheReferenceBlend) {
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
        comp.Blit(img, 2, 1, c.flipX, c.flipY, c.tint);
        int worst = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                uint32_t d = before[size_t(y) * W + size_t(x)], got = frame[size_t(y) * W + size_t(x)];
                uint32_t want = d;
                int ix = x - 2, iy = y - 1;
                if (ix >= 0 && iy >= 0 && ix < img.w && iy < img.h) {
                    int sx = c.flipX ? img.w - 1 - ix : ix, sy = c.flipY ? img.h - 1 - iy : iy;
                    uint32_t s = img.px[size_t(sy) * size_t(img.w) + size_t(sx)];
                    float a = float(s >> 24) / 255.f * c.tint.a;
                    const float tint[3] = {c.tint.b, c.tint.g, c.tint.r};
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
        EXPECT_LE(worst, 2) << "tint " << c.tint.r << "," << c.tint.a << " flip " << c.flipX << c.flipY;
    }
}

TEST(Compositor, FillsOpaqueOrBlendedInsideTheClip) {
    std::vector<uint32_t> frame(16, 0xff000000u);
    Compositor comp;
    comp.SetTarget(frame.data(), 4, 4, 16);
    comp.SetClip({1, 1, 2, 2});
    comp.Fill({0, 0, 4, 4}, {1, 0, 0, 0.5f});
    EXPECT_EQ(frame[0], 0xff000000u);
    EXPECT_EQ(frame[5], 0xff800000u);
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
    comp.Scaled(t, {0, 0, 8, 8}, 16, 4, false);
    EXPECT_EQ(comp.prepared(), 1u);
    comp.Scaled(t, {0, 0, 8, 8}, 3, 3, false);
    EXPECT_EQ(comp.prepared(), 2u);
    t.SetPixel(0, 0, {0, 0, 0, 0});
    t.Apply();
    comp.Scaled(t, {0, 0, 8, 8}, 16, 4, false);
    EXPECT_EQ(comp.prepared(), 3u);
    // Clear pixels carry no colour into their neighbours when scaled (no dark fringes).
    const PremulImage& g = comp.Scaled(t, {0, 0, 8, 8}, 4, 4, true);
    uint32_t p = g.px[0];
    EXPECT_EQ((p >> 16) & 0xff, p >> 24);
}

} // namespace
