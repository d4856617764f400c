// The frame: drawn every frame or on demand, screenshots, the screen size, uploads, movie frames.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/FullScreenPresenter.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "tests/support/TempDataDir.h"

namespace {

// Runs a real engine on a 320 × 180 screen and checks what was drawn by counting frames and
// uploads or reading single pixels. Each fixture test installs a render system on the engine,
// steps frames, then looks at its counters, a captured frame or a saved PNG. SetUp leaves the
// scene with just a camera that clears to green, so green is the sign that the scene was drawn.
// The movie tests put a red and green picture with blue bars over that and check how long it
// stays.
class RenderSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterRenderTypes();
        e.scenes().CreateScene("t");
        auto* go = engine::GameObject::Create("Camera");
        go->transform()->SetPosition({0, 0, -10});
        camera = go->AddComponent<engine::Camera>();
        camera->backgroundColor = {0, 1, 0, 1};
    }
    engine::Engine e{{.screenWidth = 320, .screenHeight = 180}};
    engine::Camera* camera = nullptr;
};

TEST_F(RenderSystemTest, DrawsEveryFrameByDefault) {
    auto& rs = engine::RenderSystem::Install(e);
    e.StepFrames(3);
    EXPECT_EQ(rs.framesDrawn(), 3u);
    ASSERT_NE(rs.frameSurface(), nullptr);
}

TEST_F(RenderSystemTest, OnDemandDrawsOnlyForCaptures) {
    auto& rs = engine::RenderSystem::Install(e, {.drawEveryFrame = false});
    e.StepFrames(5);
    EXPECT_EQ(rs.framesDrawn(), 0u);
    // The five steps drew nothing, so this capture has to draw the scene itself, which takes the
    // count from 0 to 1.
    auto frame = rs.CaptureFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(rs.framesDrawn(), 1u);
    EXPECT_EQ(frame->GetPixel(10, 10), (engine::Color{0, 1, 0, 1}));
}

TEST_F(RenderSystemTest, ScreenshotIsAPngOfTheScreen) {
    auto& rs = engine::RenderSystem::Install(e);
    e.StepFrames(1);
    testsupport::TempDataDir dir{"render"};
    auto file = dir.path / "sub" / "shot.png"; // a folder that does not exist yet
    ASSERT_TRUE(rs.SaveScreenshot(file));
    std::string error;
    auto back = engine::Texture2D::LoadFile(file, error);
    ASSERT_NE(back, nullptr) << error;
    EXPECT_EQ(back->width(), 320);
    EXPECT_EQ(back->height(), 180);
    EXPECT_EQ(back->GetPixel(160, 90), (engine::Color{0, 1, 0, 1}));
}

TEST_F(RenderSystemTest, FollowsTheScreenSize) {
    auto& rs = engine::RenderSystem::Install(e);
    e.StepFrames(1);
    // A 320 × 180 frame already exists here, so the next step has to move to the new size, not
    // just start with it.
    e.screen().width = 100;
    e.screen().height = 200;
    e.StepFrames(1);
    auto frame = rs.CaptureFrame();
    EXPECT_EQ(frame->width(), 100);
    EXPECT_EQ(frame->height(), 200);
}

TEST_F(RenderSystemTest, UploadsAPictureAgainOnlyAfterItChanged) {
    auto& rs = engine::RenderSystem::Install(e);
    auto tex = std::make_shared<engine::Texture2D>(8, 8);
    auto* r = engine::GameObject::Create("S")->AddComponent<engine::SpriteRenderer>();
    r->sprite = engine::Sprite::Create(tex);
    e.StepFrames(1);
    // The count after the first frame is the baseline, so the test doesn't depend on how many
    // uploads that frame needed.
    uint64_t first = rs.textureUploads();
    e.StepFrames(10);
    EXPECT_EQ(rs.textureUploads(), first);
    tex->SetPixel(0, 0, {1, 1, 1, 1});
    tex->Apply();
    e.StepFrames(1);
    EXPECT_EQ(rs.textureUploads(), first + 1);
}

TEST_F(RenderSystemTest, SortingLayersAreOrderedBackToFront) {
    auto& rs = engine::RenderSystem::Install(e, {.sortingLayers = {"Sky", "Default", "Player", "UI"}});
    EXPECT_LT(rs.SortingLayerIndex("Sky"), rs.SortingLayerIndex("Default"));
    EXPECT_LT(rs.SortingLayerIndex("Player"), rs.SortingLayerIndex("UI"));
    // An unknown name sorts as Default. Default is second in this list, so falling back to the
    // first layer would fail here.
    EXPECT_EQ(rs.SortingLayerIndex("Nope"), rs.SortingLayerIndex("Default"));
}

/// A movie frame of 4 × 2 RGBA pixels: the left half red, the right half green; shown fitted
/// (100 × 50) in the middle of a 100 × 100 screen, blue above and below, as the full-screen
/// movie shows it.
class MovieFrameTest : public RenderSystemTest {
protected:
    void SetUp() override {
        RenderSystemTest::SetUp();
        e.screen().width = 100;
        e.screen().height = 100;
        // Both rows are red, red, green, green at four bytes a pixel, 32 bytes in all.
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x)
                pixels.insert(pixels.end(), {uint8_t(x < 2 ? 255 : 0), uint8_t(x < 2 ? 0 : 255), 0, 255});
    }
    // Needs an installed render system, since that is what Current returns. A failed ASSERT leaves
    // only this method, and the calling test goes on.
    void Present() {
        engine::FullScreenPresenter* screen = engine::FullScreenPresenter::Current();
        ASSERT_NE(screen, nullptr);
        // The 4 × 2 picture grows 25 times to 100 × 50 and starts at y = 25, which leaves 25 blue
        // rows below it and 25 above.
        screen->PresentImage(pixels.data(), 4, 2, kBlue, {0, 25, 100, 50});
    }
    static void ExpectMoviePicture(const engine::Texture2D& f) {
        struct Case {
            int x, y; // from the bottom-left
            engine::Color want;
        };
        const engine::Color red{1, 0, 0, 1}, green{0, 1, 0, 1};
        // The movie covers rows 25 to 74. The pairs at y = 24 and 25 and at y = 74 and 75 pin its
        // edges to the exact row.
        const Case cases[] = {{10, 50, red},   {90, 50, green}, {10, 25, red},  {10, 24, kBlue},
                              {90, 74, green}, {90, 75, kBlue}, {50, 5, kBlue}, {50, 95, kBlue},
                              {0, 40, red},    {99, 60, green}};
        // The size is asserted first, so a frame of the wrong size stops here before the pixels
        // are read.
        ASSERT_EQ(f.width(), 100);
        ASSERT_EQ(f.height(), 100);
        for (const Case& c : cases)
            EXPECT_EQ(f.GetPixel(c.x, c.y), c.want) << c.x << "," << c.y;
    }
    static constexpr engine::Color kBlue{0, 0, 1, 1};
    std::vector<uint8_t> pixels;
};

TEST_F(MovieFrameTest, AFrameDrawnOnDemandIsWhatScreenshotsSaveUntilTheNextStep) {
    auto& rs = engine::RenderSystem::Install(e, {.drawEveryFrame = false});
    Present();
    ExpectMoviePicture(*rs.CaptureFrame());
    testsupport::TempDataDir dir{"render"};
    auto file = dir.path / "movie.png";
    ASSERT_TRUE(rs.SaveScreenshot(file));
    std::string error;
    auto back = engine::Texture2D::LoadFile(file, error);
    ASSERT_NE(back, nullptr) << error;
    ExpectMoviePicture(*back);
    // Neither the capture nor the screenshot drew the scene: both returned the movie frame, so the
    // count is still 0.
    EXPECT_EQ(rs.framesDrawn(), 0u);
    e.StepFrames(1); // the engine runs again: the scene is back
    // (50, 5) lies in the lower blue bar, so green there comes from the camera. The movie's right
    // half is the same green and would prove nothing.
    EXPECT_EQ(rs.CaptureFrame()->GetPixel(50, 5), (engine::Color{0, 1, 0, 1}));
}

// What a boot-scene movie does: it plays inside a frame (a behaviour's Start).
class PresentOnStart : public engine::Behaviour {
public:
    // Must be set before the first step runs Start, because calling an empty std::function throws.
    std::function<void()> present;
    void Start() override { present(); }
};

TEST_F(MovieFrameTest, AFrameShownDuringAStepOnDemandStaysForScreenshotsUntilTheStepAfter) {
    auto& rs = engine::RenderSystem::Install(e, {.drawEveryFrame = false});
    engine::GameObject::Create("Movie")->AddComponent<PresentOnStart>()->present = [this] { Present(); };
    e.StepFrames(1);
    // The movie was shown in the middle of this step, and the end of the same step must not
    // replace it. Start runs once, so the next step shows the scene again.
    ExpectMoviePicture(*rs.CaptureFrame());
    e.StepFrames(1);
    EXPECT_EQ(rs.CaptureFrame()->GetPixel(50, 5), (engine::Color{0, 1, 0, 1}));
}

TEST_F(MovieFrameTest, AFrameReplacesTheSceneInTheWindowsPicture) {
    auto& rs = engine::RenderSystem::Install(e);
    e.StepFrames(1);
    Present();
    ASSERT_NE(rs.frameSurface(), nullptr);
    ExpectMoviePicture(*rs.CaptureFrame());
    e.StepFrames(1);
    EXPECT_EQ(rs.CaptureFrame()->GetPixel(50, 5), (engine::Color{0, 1, 0, 1}));
}

TEST(FullScreenPresenter, IsTheInstalledRenderSystemWhileItLives) {
    {
        // The inner block destroys the engine before the last check, which expects no presenter to
        // be left.
        engine::Engine e{{.screenWidth = 0, .screenHeight = 90}};
        auto& rs = engine::RenderSystem::Install(e);
        EXPECT_EQ(engine::FullScreenPresenter::Current(), &rs);
        // A screen of no width still gives the picture a pixel to land in.
        EXPECT_EQ(rs.screenWidth(), 1);
        EXPECT_EQ(rs.screenHeight(), 90);
    }
    EXPECT_EQ(engine::FullScreenPresenter::Current(), nullptr);
}

} // namespace
