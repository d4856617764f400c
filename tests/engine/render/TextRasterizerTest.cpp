// Text to pictures: UTF-8, wrapping, alignment, rich-text colours, Chinese glyphs.
#include <gtest/gtest.h>

#include <set>

#include "engine/render/Font.h"
#include "engine/render/TextRasterizer.h"
#include "engine/render/Texture2D.h"

namespace {

using engine::TextRasterizer;
using engine::TextStyle;

// A wrap width of 0 means that lines break only at line breaks in the text.
TextStyle Style(float wrap = 0, int size = 20) {
    TextStyle s;
    s.pixelSize = size;
    s.wrapWidth = wrap;
    return s;
}

/// Character index at the start of each line, in picture order.
std::vector<int> LineStarts(const engine::TextImage& img) {
    std::vector<int> out;
    // No line starts at -1, so the first glyph always opens a line. After that a changed top marks
    // the next one, which relies on the glyphs of a line sharing the same top.
    float lastTop = -1;
    for (auto& g : img.glyphs)
        if (g.box.y != lastTop) {
            out.push_back(g.charIndex);
            lastTop = g.box.y;
        }
    return out;
}

/// Average colour of the well-covered pixels inside a glyph's box.
engine::Color InkOf(const engine::TextImage& img, const engine::GlyphBox& g) {
    engine::Color sum{0, 0, 0, 0};
    int n = 0;
    for (int y = int(g.box.y); y < int(g.box.y + g.box.height); ++y)
        for (int x = int(g.box.x); x < int(g.box.x + g.box.width); ++x) {
            engine::Color c = engine::Texture2D::Unpack(img.texture->RawPixelTopLeft(x, y));
            // Thinly covered edge pixels are left out so that they do not blur the average.
            if (c.a < 0.8f) continue;
            sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, 1};
            ++n;
        }
    // A box without any well-covered pixel gives the clear colour instead of a division by zero.
    return n ? engine::Color{sum.r / float(n), sum.g / float(n), sum.b / float(n), 1}
             : engine::Color::Clear();
}

TEST(TextRasterizer, CountsUtf8Characters) {
    struct Case {
        const char* text;
        int chars;
        int byteOfSecond;
    };
    // These Chinese characters take three bytes each in UTF-8, so the second one of a pair starts
    // at byte 3. The byte 0xff is never valid UTF-8 and counts as one character of one byte; its
    // literal is split so that the "a" is not read as part of the hex escape. For the empty text
    // the offset stops at the end, 0.
    const Case cases[] = {{"abc", 3, 1},
                          {"深岩", 2, 3},
                          {"a深b", 3, 1},
                          {"深a", 2, 3},
                          {"", 0, 0},
                          {"\xff"
                           "a",
                           2, 1}};
    for (auto& c : cases) {
        EXPECT_EQ(TextRasterizer::CharCount(c.text), c.chars) << c.text;
        EXPECT_EQ(TextRasterizer::ByteOffset(c.text, 1), size_t(c.byteOfSecond)) << c.text;
    }
}

TEST(TextRasterizer, FindsAFontForSimplifiedChinese) {
    auto f = engine::Font::Default();
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->file.empty());
}

TEST(TextRasterizer, DrawsDistinctChineseGlyphs) {
    std::vector<std::vector<uint32_t>> pictures;
    for (const char* ch : {"深", "岩", "行", "者"}) {
        auto img = TextRasterizer::Rasterize(ch, Style(0, 32));
        ASSERT_NE(img->texture, nullptr) << ch;
        int inked = 0;
        // Alpha is the top byte of a packed pixel, so this counts the pixels that are more than
        // half covered.
        for (uint32_t p : img->texture->pixels())
            inked += (p >> 24) > 128;
        EXPECT_GT(inked, 40) << ch;
        pictures.push_back(img->texture->pixels());
    }
    // A font without these characters would draw the same box four times.
    std::set<std::vector<uint32_t>> distinct(pictures.begin(), pictures.end());
    EXPECT_EQ(distinct.size(), 4u);
}

TEST(TextRasterizer, BreaksLines) {
    // Wrap widths are measured, not written as pixel numbers, so the cases hold for whichever font
    // is found. The extra 1 added below keeps rounding from pushing a fitting line over.
    float wordWidth = TextRasterizer::Measure("one two", Style()).x;
    float cjk4 = TextRasterizer::Measure("深岩行者", Style()).x;
    struct Case {
        const char* text;
        float wrap;
        std::vector<int> lineStarts;
    };
    // Starts are character indices in the source, with spaces and line breaks counted: "one two "
    // is 8 characters, so "three" starts at 8. In the comma case four characters would fit, but
    // the comma at 4 may not open a line, so the character at 3 moves down with it.
    const Case cases[] = {
        {"one two three", 0, {0}},
        {"one two three", wordWidth + 1, {0, 8}},
        {"one two three", 1, {0, 1, 2, 4, 5, 6, 8, 9, 10, 11, 12}}, // words break when nothing else fits
        {"a\nb\n\nc", 0, {0, 2, 5}},                                // the empty line has no glyph
        {"深岩行者深岩行者", cjk4 + 1, {0, 4}},                     // between any two Chinese characters
        {"深岩行者，好", cjk4 + 1, {0, 3}},                         // a comma never starts a line
        {"Stone深岩", TextRasterizer::Measure("Stone深", Style()).x + 1, {0, 5}}, // 岩 alone is evened out
    };
    for (auto& c : cases) {
        auto img = TextRasterizer::Rasterize(c.text, Style(c.wrap));
        EXPECT_EQ(LineStarts(*img), c.lineStarts) << c.text << " at " << c.wrap;
    }
}

TEST(TextRasterizer, NeverLeavesOneWordAloneOnAWrappedLastLine) {
    struct Case {
        const char* text;
        const char* fits; // the longest first line the plain wrap would make
        std::vector<int> lineStarts;
    };
    // In the first case "ee" at 12 would stand alone, so "dd" at 9 joins it. The nine Chinese
    // characters would split 8 and 1 and are evened to 5 and 4.
    const Case cases[] = {
        {"aa bb cc dd ee", "aa bb cc dd", {0, 9}},     // "ee" alone: the lines are evened out
        {"aa bb cc dd ee ff", "aa bb cc dd", {0, 12}}, // two words last: left as wrapped
        {"Stone rock", "Stone", {0, 6}},               // no word is cut to even the lines
        {"深岩行者深岩行者深", "深岩行者深岩行者", {0, 5}},
        {"aa bb\ncc", "aa bb", {0, 6}}, // a line break's line is not an orphan of wrapping
    };
    for (auto& c : cases) {
        TextStyle st = Style(TextRasterizer::Measure(c.fits, Style()).x + 1);
        auto img = TextRasterizer::Rasterize(c.text, st);
        EXPECT_EQ(LineStarts(*img), c.lineStarts) << c.text;
        // Measure must take the same evened line breaks into account as Rasterize, or the two
        // widths would differ.
        EXPECT_EQ(TextRasterizer::Measure(c.text, st).x, float(img->width)) << c.text;
    }
}

TEST(TextRasterizer, KeepsOnlyTheLinesThatFitButAlwaysOne) {
    auto three = TextRasterizer::Rasterize("a\nb\nc", Style());
    ASSERT_EQ(three->lineCount, 3);
    TextStyle st = Style();
    // One pixel short of three lines, so the third must go.
    st.maxHeight = float(three->height) - 1;
    EXPECT_EQ(TextRasterizer::Rasterize("a\nb\nc", st)->lineCount, 2);
    // Less than a single line is high, yet the first one is kept.
    st.maxHeight = 2;
    EXPECT_EQ(TextRasterizer::Rasterize("a\nb\nc", st)->lineCount, 1);
}

TEST(TextRasterizer, AlignsEachLine) {
    for (auto [anchor, expectShift] :
         {std::pair{engine::TextAnchor::UpperLeft, false}, std::pair{engine::TextAnchor::MiddleCenter, true},
          std::pair{engine::TextAnchor::LowerRight, true}}) {
        TextStyle st = Style();
        st.alignment = anchor;
        auto img = TextRasterizer::Rasterize("a long first line\nshort", st);
        // The first line has 17 characters, spaces included, and each has a glyph; the line break
        // has none. So glyph 17 is the first of the second line, although its character index is
        // 18.
        float shortStart = img->glyphs[17].box.x; // 's' of the second line
        EXPECT_EQ(shortStart > 1, expectShift) << int(anchor);
    }
    TextStyle st = Style();
    st.alignment = engine::TextAnchor::UpperRight;
    auto img = TextRasterizer::Rasterize("wide line\nx", st);
    // The only glyph of the shorter line, so its right edge must meet the right edge of the
    // picture.
    const auto& x = img->glyphs.back();
    EXPECT_NEAR(x.box.x + x.box.width, float(img->width), 1.f);
}

TEST(TextRasterizer, RichTextColoursAPartAndKeepsSourceIndices) {
    TextStyle st = Style(0, 32);
    // Green is the base colour, so the G after the closing tag shows that the red has ended.
    st.color = {0, 1, 0, 1};
    auto img = TextRasterizer::Rasterize("<color=#ff0000>R</color>G<b>B</b>", st);
    // Tags draw nothing but keep their place in the count: the opening colour tag is 15 characters
    // long, so R is at 15. The closing tag fills 16 to 23, which puts G at 24, and "<b>" puts B at
    // 28.
    ASSERT_EQ(img->glyphs.size(), 3u);
    EXPECT_EQ(img->glyphs[0].charIndex, 15);
    EXPECT_EQ(img->glyphs[1].charIndex, 24);
    EXPECT_EQ(img->glyphs[2].charIndex, 28);
    engine::Color r = InkOf(*img, img->glyphs[0]), g = InkOf(*img, img->glyphs[1]);
    EXPECT_GT(r.r, 0.9f);
    EXPECT_LT(r.g, 0.1f);
    EXPECT_GT(g.g, 0.9f);
    EXPECT_LT(g.r, 0.1f);
    // Tags are text when rich text is off, and unknown tags stay text.
    st.richText = false;
    // All eight characters are drawn, three for the opening tag, one for x and four for the
    // closing tag.
    EXPECT_EQ(TextRasterizer::Rasterize("<b>x</b>", st)->glyphs.size(), 8u);
    st.richText = true;
    EXPECT_EQ(TextRasterizer::Rasterize("<q>x", st)->glyphs.size(), 4u);
}

TEST(TextRasterizer, ColourRangesOverrideTheirCharacters) {
    TextStyle st = Style(0, 32);
    st.color = {1, 1, 1, 1};
    // Turns characters 1 and 2 blue. The red channel tells them apart, since white has full red
    // and blue has none.
    st.ranges = {{1, 2, {0, 0, 1, 1}}};
    auto img = TextRasterizer::Rasterize("HHHH", st);
    EXPECT_GT(InkOf(*img, img->glyphs[0]).r, 0.9f);
    EXPECT_LT(InkOf(*img, img->glyphs[1]).r, 0.1f);
    EXPECT_LT(InkOf(*img, img->glyphs[2]).r, 0.1f);
    EXPECT_GT(InkOf(*img, img->glyphs[3]).r, 0.9f);
}

TEST(TextRasterizer, CountsRasterizations) {
    // The counter is shared by the whole process and other tests raise it too, so only the
    // difference counts. Measuring must not add to it.
    uint64_t before = TextRasterizer::rasterizeCount();
    TextRasterizer::Rasterize("x", Style());
    TextRasterizer::Measure("x", Style());
    EXPECT_EQ(TextRasterizer::rasterizeCount(), before + 1);
}

} // namespace
