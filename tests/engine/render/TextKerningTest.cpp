// Pair kerning in laid-out text: a pair the font tightens ("AV", "To") is drawn closer than
// its two glyphs' advances, a pair it leaves alone ("HH") is not.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Font.h"
#include "engine/render/TextRasterizer.h"
#include "engine/render/Texture2D.h"

namespace {

using engine::TextRasterizer;
using engine::TextStyle;

// DejaVu Sans carries a kerning table (fonts-dejavu-core); the game's Chinese face has none.
std::shared_ptr<engine::Font> KernedFont() {
    auto f = engine::Font::FindSystem("DejaVu Sans");
    if (!f || f->file.filename().string().find("DejaVuSans") == std::string::npos) return nullptr;
    return f;
}

TextStyle Style(std::shared_ptr<engine::Font> font) {
    TextStyle s;
    s.font = std::move(font);
    s.pixelSize = 64;
    s.richText = false;
    return s;
}

/// The rightmost column holding ink, -1 for an empty picture.
int RightmostInk(const engine::TextImage& img) {
    if (!img.texture) return -1;
    for (int x = img.texture->width() - 1; x >= 0; --x)
        for (int y = 0; y < img.texture->height(); ++y)
            if (engine::Texture2D::Unpack(img.texture->RawPixelTopLeft(x, y)).a > 0.5f) return x;
    return -1;
}

TEST(TextKerning, TightPairsAreDrawnCloserThanTheirAdvancesAndOthersAreNot) {
    auto font = KernedFont();
    ASSERT_TRUE(font) << "DejaVu Sans is needed (scripts/install-deps installs fonts-dejavu-core)";
    const TextStyle st = Style(font);
    struct Case {
        const char* pair;
        bool tightened;
    } cases[] = {{"AV", true}, {"To", true}, {"VA", true}, {"HH", false}, {"nn", false}};
    for (const Case& c : cases) {
        const std::string first(1, c.pair[0]), second(1, c.pair[1]);
        const float firstAdvance = TextRasterizer::Measure(first, st).x;
        auto alone = TextRasterizer::Rasterize(second, st);
        auto pair = TextRasterizer::Rasterize(c.pair, st);
        ASSERT_EQ(pair->glyphs.size(), 2u) << c.pair;
        // Where the second glyph starts, and where its ink ends, against the unkerned placement.
        const float shift = pair->glyphs[1].box.x - firstAdvance;
        const int inkEnd = RightmostInk(*pair), unkernedInkEnd = int(firstAdvance) + RightmostInk(*alone);
        if (c.tightened) {
            EXPECT_LE(shift, -2.f) << c.pair;
            EXPECT_LT(inkEnd, unkernedInkEnd - 1) << c.pair;
            EXPECT_NEAR(float(inkEnd), float(unkernedInkEnd) + shift, 1.f) << c.pair;
            EXPECT_LT(TextRasterizer::Measure(c.pair, st).x,
                      firstAdvance + TextRasterizer::Measure(second, st).x)
                << c.pair;
        } else {
            EXPECT_EQ(shift, 0.f) << c.pair;
            EXPECT_NEAR(float(inkEnd), float(unkernedInkEnd), 1.f) << c.pair;
        }
    }
}

TEST(TextKerning, APairSplitByALineBreakIsNotAdjusted) {
    auto font = KernedFont();
    ASSERT_TRUE(font);
    auto img = TextRasterizer::Rasterize("A\nV", Style(font));
    ASSERT_EQ(img->glyphs.size(), 2u);
    EXPECT_EQ(img->glyphs[1].box.x, 0.f);
    EXPECT_EQ(img->glyphs[0].box.width, TextRasterizer::Measure("A", Style(font)).x);
}

} // namespace
