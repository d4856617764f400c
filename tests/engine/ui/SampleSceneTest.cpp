// The sample scene drawn headless: what a player would see, checked pixel by pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRasterizer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiScreenPoint.h"
#include "engine/ui/UiTypes.h"
#include "tests/support/TempDataDir.h"

namespace {

class SampleScene : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        // The UI types have to be known before the scene is loaded, as its data creates such
        // components.
        engine::RegisterUiTypes();
        render = &engine::RenderSystem::Install(e);
        e.AddSystem(std::make_unique<engine::EventSystem>(e));
        // A fatal failure in SetUp makes the test framework skip the test's body, so no test runs
        // on a missing scene. TearDown still runs and turns the console back on.
        ASSERT_TRUE(e.scenes().LoadSceneNow("Sample"));
        e.StepFrames(2);
    }
    void TearDown() override { engine::Log::SetConsole(true); }

    // Press and release fall in separate frames, so the event system sees the button go down and
    // then up.
    void Tap(engine::Vector2 p) {
        e.input().mousePosition = p;
        e.input().SetMouseButton(0, true);
        e.StepFrames(1);
        e.input().SetMouseButton(0, false);
        e.StepFrames(1);
    }
    /// Pixels inside a screen rectangle that differ between two frames.
    static int Changed(const engine::Texture2D& a, const engine::Texture2D& b, engine::Rect r) {
        int n = 0;
        for (int y = int(r.y); y < int(r.y + r.height); ++y)
            for (int x = int(r.x); x < int(r.x + r.width); ++x) {
                engine::Color p = a.GetPixel(x, y), q = b.GetPixel(x, y);
                // The three channel differences are summed, so slight rounding stays below the
                // threshold and doesn't count as a change.
                if (std::fabs(p.r - q.r) + std::fabs(p.g - q.g) + std::fabs(p.b - q.b) > 0.1f) ++n;
            }
        return n;
    }

    engine::Engine e{{}};
    engine::RenderSystem* render = nullptr;
};

TEST_F(SampleScene, WritesAScreenshot) {
    testsupport::TempDataDir dir{"sample"};
    auto file = dir.path / "sample.png";
    ASSERT_TRUE(render->SaveScreenshot(file));
    // A size limit rather than mere existence, so that an empty or cut-off file fails.
    EXPECT_GT(std::filesystem::file_size(file), 1000u);
}

TEST_F(SampleScene, ASpriteShowsItsOwnColourAtItsCentre) {
    auto* crystal = engine::GameObject::Find("/World/Crystal")->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(crystal, nullptr);
    ASSERT_NE(crystal->sprite, nullptr);
    const auto& tex = *crystal->sprite->texture();
    // The texture's middle pixel is the expected colour. This holds while the sprite is centred on
    // its object, untinted, and nothing is drawn over it.
    engine::Color want = tex.GetPixel(tex.width() / 2, tex.height() / 2);
    engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint(crystal->transform()->position());
    engine::Color got = render->CaptureFrame()->GetPixel(int(s.x), int(s.y));
    // The tolerance of 0.06 is about 15 steps of 255.
    EXPECT_NEAR(got.r, want.r, 0.06);
    EXPECT_NEAR(got.g, want.g, 0.06);
    EXPECT_NEAR(got.b, want.b, 0.06);
}

TEST_F(SampleScene, EnglishAndChineseLabelsPutInkInTheirRectangles) {
    for (const char* path : {"/Canvas/Title", "/Canvas/ChineseTitle"}) {
        auto* label = engine::GameObject::Find(path)->GetComponent<engine::Text>();
        engine::Rect r = label->ScreenRect();
        auto with = render->CaptureFrame();
        // Comparing frames with and without the label leaves only its own ink, whatever is drawn
        // behind it.
        label->SetEnabled(false);
        e.StepFrames(1);
        auto without = render->CaptureFrame();
        // Switched on again and drawn, so the next label is compared in the complete scene.
        label->SetEnabled(true);
        e.StepFrames(1);
        EXPECT_GT(Changed(*with, *without, r), 1500) << path;
    }
}

TEST_F(SampleScene, TheButtonChangesTheStatusLabelThroughItsSceneBinding) {
    auto* status = engine::GameObject::Find("/Canvas/Panel/StatusLabel")->GetComponent<engine::Text>();
    auto before = render->CaptureFrame();
    // The test adds no listener of its own, so the new text can come only from the handler bound
    // in the scene.
    Tap(*engine::UiScreenPoint(*engine::GameObject::Find("/Canvas/Panel/PlayButton")));
    EXPECT_EQ(status->text, "Clicked! 已点击");
    EXPECT_GT(Changed(*before, *render->CaptureFrame(), status->ScreenRect()), 200);
}

TEST_F(SampleScene, TheHypertextLinksAreClickable) {
    auto* status = engine::GameObject::Find("/Canvas/Panel/StatusLabel")->GetComponent<engine::Text>();
    auto* links = engine::GameObject::Find("/Canvas/LinksPanel/Links")->GetComponent<engine::Text>();
    engine::Rect r = links->ScreenRect();
    // The count is 11. Taken as an index from 0 it means the character right after the counted
    // ones, which puts the tap inside the link and not on its first bracket.
    int target = engine::TextRasterizer::CharCount("Read the 《隐");
    std::optional<engine::Vector2> hit;
    // Searches the label in steps of 2 pixels, since where a character lands depends on the font
    // and the line breaks.
    for (float y = r.y; y < r.y + r.height && !hit; y += 2)
        for (float x = r.x; x < r.x + r.width && !hit; x += 2)
            if (links->CharIndexAt({x, y}) == target) hit = engine::Vector2{x, y};
    // Stops here if the character isn't found, because the tap below reads the optional's value.
    ASSERT_TRUE(hit);
    Tap(*hit);
    EXPECT_EQ(status->text, "隐私政策 opened");
}

TEST_F(SampleScene, TheInventoryIsAGridOfThreeColumns) {
    // Takes whatever Graphic the item has, so the check doesn't depend on its kind.
    auto rectOf = [](const char* name) {
        return engine::GameObject::Find(std::string("/Canvas/Inventory/") + name)
            ->GetComponent<engine::Graphic>()
            ->ScreenRect();
    };
    engine::Rect coin = rectOf("Coin"), crystal = rectOf("Crystal"), bread = rectOf("Bread");
    // Crystal is one step of 120 to the right in the same row. Bread is in Coin's column one row
    // down, and since screen y grows upwards its y is the smaller one.
    EXPECT_NEAR(crystal.x - coin.x, 120, 1e-3);
    EXPECT_NEAR(crystal.y, coin.y, 1e-3);
    EXPECT_NEAR(bread.x, coin.x, 1e-3);
    EXPECT_NEAR(coin.y - bread.y, 120, 1e-3);
}

} // namespace
