// Sprites from PNG and SVG files with their optional "<name>.sprite.json" settings.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ResourceCache.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "tests/support/TempDataDir.h"

namespace {

namespace fs = std::filesystem;

// Every test starts from its own engine over a temporary folder, filled before the engine exists.
// Load paths are relative to that folder and leave out the extension, so "Art/Plain" finds
// Plain.png and "Art/Shape" finds Shape.svg.
class SpriteLoadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false); // the failures these tests provoke are checked, not shown
        engine::RegisterRenderTypes();
        fs::create_directories(root / "Art");
        // One 40 × 20 picture serves all three PNG files, so any difference between the loaded
        // sprites comes from their settings.
        engine::Texture2D t(40, 20);
        for (int x = 0; x < 40; ++x)
            for (int y = 0; y < 20; ++y)
                t.SetPixel(x, y, {1, 0.5f, 0, 1});
        ASSERT_TRUE(t.SavePng(root / "Art" / "Plain.png"));
        ASSERT_TRUE(t.SavePng(root / "Art" / "Set.png"));
        Write("Art/Set.sprite.json", R"({"pivot": [0.25, 0], "pixelsPerUnit": 20, "border": [1, 2, 3, 4]})");
        ASSERT_TRUE(t.SavePng(root / "Art" / "Broken.png"));
        // Well-formed JSON with a string where a pair of numbers belongs, so the value is at fault
        // and not the syntax.
        Write("Art/Broken.sprite.json", R"({"pivot": "middle"})");
        Write(
            "Art/Shape.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="30" height="10"><rect width="30" height="10" fill="#00ff00"/></svg>)");
        Write(
            "Art/Big.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="30" height="10"><rect width="30" height="10" fill="#00ff00"/></svg>)");
        Write("Art/Big.sprite.json", R"({"svgScale": 2, "pixelsPerUnit": 10})");
        Write("Art/NotAnImage.png", "this is text");
        engine = std::make_unique<engine::Engine>(engine::EngineConfig{.resourceDir = root});
        engine::RenderSystem::Install(*engine);
    }
    // The console switch is static and would stay off for later tests. The engine goes while its
    // resource folder still exists.
    void TearDown() override {
        engine::Log::SetConsole(true);
        engine.reset();
    }
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // anything loads it. It creates no folders, and a failed open goes unnoticed here.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }
    std::shared_ptr<engine::Sprite> Load(const std::string& path) {
        return engine->resources().Load<engine::Sprite>(path);
    }

    // Must stay above root, which is initialised from it in declaration order.
    testsupport::TempDataDir temp{"sprites"};
    fs::path root = temp.path;
    std::unique_ptr<engine::Engine> engine;
};

TEST_F(SpriteLoadingTest, DefaultsWithoutSettings) {
    auto s = Load("Art/Plain");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->width(), 40);
    EXPECT_EQ(s->height(), 20);
    EXPECT_EQ(s->pivot, (engine::Vector2{0.5f, 0.5f}));
    EXPECT_FLOAT_EQ(s->pixelsPerUnit, 100);
    // 40 / 100 by 20 / 100 pixels per unit.
    EXPECT_EQ(s->size(), (engine::Vector2{0.4f, 0.2f}));
    EXPECT_EQ(s->name(), "Plain");
    engine::Color c = s->texture()->GetPixel(5, 5);
    EXPECT_NEAR(c.g, 0.5f, 0.01f);
}

TEST_F(SpriteLoadingTest, ReadsPivotScaleAndBorderFromItsSettings) {
    auto s = Load("Art/Set");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->pivot, (engine::Vector2{0.25f, 0}));
    EXPECT_FLOAT_EQ(s->pixelsPerUnit, 20);
    EXPECT_EQ(s->border, (engine::SpriteBorder{1, 2, 3, 4}));
    EXPECT_EQ(s->size(), (engine::Vector2{2, 1}));
}

TEST_F(SpriteLoadingTest, BadSettingsAreReportedWithTheFileAndDefaultsKept) {
    engine::LogCapture log;
    auto s = Load("Art/Broken");
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(log.Contains("Broken.sprite.json"));
    EXPECT_EQ(s->pivot, (engine::Vector2{0.5f, 0.5f}));
}

TEST_F(SpriteLoadingTest, SvgAtItsOwnSizeOrScaledWithoutChangingItsWorldSize) {
    auto plain = Load("Art/Shape");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->width(), 30);
    EXPECT_EQ(plain->height(), 10);
    EXPECT_NEAR(plain->texture()->GetPixel(15, 5).g, 1, 0.01);
    auto big = Load("Art/Big");
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->width(), 60);
    EXPECT_EQ(big->height(), 20);
    // The 60 × 20 pixels still measure 3 × 1 units: pixelsPerUnit counts the SVG's own pixels, 30
    // / 10 and 10 / 10, so svgScale adds detail and not size.
    EXPECT_EQ(big->size(), (engine::Vector2{3, 1}));
}

TEST_F(SpriteLoadingTest, UnreadableAndMissingFilesGiveNothingAndAreLoggedOnce) {
    engine::LogCapture log;
    EXPECT_EQ(Load("Art/NotAnImage"), nullptr);
    // The second load must fail like the first but add no log line, so a failure is remembered and
    // not reported afresh.
    EXPECT_EQ(Load("Art/NotAnImage"), nullptr);
    EXPECT_EQ(log.Count("NotAnImage"), 1u);
    EXPECT_EQ(Load("Art/Absent"), nullptr);
    EXPECT_EQ(Load("Art/Absent"), nullptr);
    EXPECT_EQ(log.Count("Art/Absent"), 1u);
}

TEST_F(SpriteLoadingTest, TextureRoundTripsThroughPng) {
    engine::Texture2D t(3, 2);
    // The two pixels sit in opposite corners and differ in colour, so a picture flipped in either
    // direction on the way through the file would show.
    t.SetPixel(0, 0, {1, 0, 0, 1});
    t.SetPixel(2, 1, {0, 0, 1, 0.5f});
    auto bytes = t.EncodeToPNG();
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(bytes[1], 'P');
    // SetUp makes only Art, so SavePng has to create the "out" folder itself.
    ASSERT_TRUE(t.SavePng(root / "out" / "t.png"));
    std::string error;
    auto back = engine::Texture2D::LoadFile(root / "out" / "t.png", error);
    ASSERT_NE(back, nullptr) << error;
    EXPECT_EQ(back->GetPixel(0, 0), (engine::Color{1, 0, 0, 1}));
    EXPECT_NEAR(back->GetPixel(2, 1).a, 0.5f, 0.01f);
    // This pixel was never set: a new texture starts transparent, and the file keeps that.
    EXPECT_EQ(back->GetPixel(1, 1).a, 0);
}

} // namespace
