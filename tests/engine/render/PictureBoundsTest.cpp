// Pictures and texts from outside are bounded: a huge one is refused or cut with a message,
// never decoded into gigabytes.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/render/TextRasterizer.h"
#include "engine/render/Texture2D.h"
#include "tests/support/TempDataDir.h"

namespace {

std::string Svg(int w, int h) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
           std::to_string(h) + "\"><rect width=\"10\" height=\"10\" fill=\"#00ff00\"/></svg>";
}

// A PNG signature and header claiming w x h; nothing after it needs to decode.
std::string PngHeader(uint32_t w, uint32_t h) {
    std::string s("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16);
    for (uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8)
            s += char((v >> shift) & 0xFF);
    return s + std::string("\x08\x06\0\0\0", 5) + std::string(4, '\0');
}

} // namespace

TEST(PictureBoundsTest, PicturesBeyondTheLimitAreRefusedWithTheirSize) {
    testsupport::TempDataDir dir{"bounds"};
    struct Case {
        std::string name, bytes;
        float svgScale;
        bool loads;
    } cases[] = {
        {"huge.svg", Svg(100000, 100000), 1, false},
        {"wide.svg", Svg(9000, 10), 1, false},
        {"scaled.svg", Svg(30, 10), 1000, false}, // 30000 x 10000 once scaled
        {"fine.svg", Svg(30, 10), 2, true},
        {"huge.png", PngHeader(100000, 100000), 1, false},
        {"area.png", PngHeader(8000, 8000), 1, false}, // each side fits, the area does not
    };
    for (const Case& c : cases) {
        std::string error;
        auto tex = engine::Texture2D::LoadFile(dir.Write(c.name, c.bytes), error, c.svgScale);
        EXPECT_EQ(tex != nullptr, c.loads) << c.name << ": " << error;
        if (!c.loads) {
            EXPECT_NE(error.find(c.name), std::string::npos) << error;
            EXPECT_NE(error.find("larger than"), std::string::npos) << error;
        }
    }
}

TEST(PictureBoundsTest, AMegabyteOfTextIsCutAndDrawnWithinTheLimit) {
    engine::LogCapture log;
    engine::TextStyle style;
    style.pixelSize = 30;
    auto img = engine::TextRasterizer::Rasterize(std::string(1 << 20, 'W'), style);
    ASSERT_NE(img, nullptr);
    EXPECT_TRUE(log.Contains("bytes is cut to its first"));
    EXPECT_TRUE(log.Contains("is cut to"));
    ASSERT_NE(img->texture, nullptr);
    EXPECT_TRUE(engine::Texture2D::SizeAllowed(img->texture->width(), img->texture->height()));
    EXPECT_GT(img->texture->width(), 1000);

    // Cut at a character boundary: no half of a three-byte character is left at the end.
    std::string chinese;
    while (chinese.size() < engine::TextRasterizer::kMaxTextBytes + 2)
        chinese += "深";
    auto zh = engine::TextRasterizer::Rasterize(chinese, style);
    EXPECT_EQ(zh->glyphs.size(), engine::TextRasterizer::kMaxTextBytes / 3);
}
