// Orthographic projection: world <-> screen points, the main camera, snapshots.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"

namespace {

// Checks the orthographic camera: world points to pixels and back, size and aspect taken from the
// engine's screen, the choice of the main camera, and pictures rendered to a texture. The fixture
// registers the render types and creates a scene before MakeCamera puts cameras in it.
// orthographicSize is half the visible height in world units, which gives the scale behind the
// expected numbers. A render system is installed only by the tests that render to a texture.
struct ProjectionCase {
    int screenW, screenH;
    engine::Vector3 cameraPos;
    float size;
    engine::Vector3 world;
    engine::Vector2 screen;
};

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterRenderTypes();
        e.scenes().CreateScene("t");
    }
    engine::Camera* MakeCamera(engine::Vector3 pos, float size, const char* name = "Cam") {
        auto* go = engine::GameObject::Create(name);
        go->transform()->SetPosition(pos);
        auto* cam = go->AddComponent<engine::Camera>();
        cam->orthographicSize = size;
        return cam;
    }
    engine::Engine e{{}};
};

TEST_F(CameraTest, ProjectsWorldPointsToScreenPixels) {
    const ProjectionCase cases[] = {
        {1334, 750, {0, 0, -10}, 5, {0, 0, 0}, {667, 375}},
        {1334, 750, {0, 0, -10}, 5, {0, 5, 0}, {667, 750}},
        {1334, 750, {0, 0, -10}, 5, {-1, -5, 0}, {667 - 75, 0}},
        {1000, 500, {20, 0, -10}, 5, {10, 0, 0}, {0, 250}},    // left edge of a 2:1 screen
        {1000, 500, {20, 0, -10}, 5, {30, 0, 0}, {1000, 250}}, // right edge
        {1080, 1920, {3, 2, -10}, 9, {3, 11, 0}, {540, 1920}},
    };
    // Third case: 750 px show 2 × 5 units, so one unit is 75 px; x = -1 lands at 667 - 75 = 592,
    // and y = -5 at the bottom edge, 0.
    for (auto& c : cases) {
        e.screen().width = c.screenW;
        e.screen().height = c.screenH;
        auto* cam = MakeCamera(c.cameraPos, c.size);
        engine::Vector3 s = cam->WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-3)
            << c.screenW << "x" << c.screenH << " world " << c.world.x << "," << c.world.y;
        EXPECT_NEAR(s.y, c.screen.y, 1e-3);
        // Depth counts from the camera: world z 0 seen from -10 gives 10, and the 10 passed back
        // below returns to z 0.
        EXPECT_NEAR(s.z, c.world.z - c.cameraPos.z, 1e-5);
        engine::Vector3 back = cam->ScreenToWorldPoint({c.screen.x, c.screen.y, 10});
        EXPECT_NEAR(back.x, c.world.x, 1e-4);
        EXPECT_NEAR(back.y, c.world.y, 1e-4);
        EXPECT_NEAR(back.z, c.cameraPos.z + 10, 1e-5);
        engine::Destroy(cam->gameObject());
        // Gives the engine a frame after Destroy, so the cameras of earlier cases do not pile up.
        e.StepFrames(1);
    }
}

TEST_F(CameraTest, AspectAndPixelSizeFollowTheScreen) {
    e.screen().width = 2340;
    e.screen().height = 1080;
    auto* cam = MakeCamera({}, 5);
    EXPECT_EQ(cam->pixelWidth(), 2340);
    EXPECT_EQ(cam->pixelHeight(), 1080);
    EXPECT_NEAR(cam->aspect(), 2340.f / 1080.f, 1e-5);
}

TEST_F(CameraTest, MainPrefersTheTaggedEnabledCamera) {
    auto* other = MakeCamera({}, 5, "Other");
    // Without a tagged camera, an enabled untagged one is taken.
    EXPECT_EQ(engine::Camera::main(), other);
    auto* tagged = MakeCamera({}, 5, "Main");
    tagged->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(engine::Camera::main(), tagged);
    // Being enabled counts for more than the tag. An inactive object takes its camera out as well,
    // so with both gone the result is null and callers have to be ready for it.
    tagged->SetEnabled(false);
    EXPECT_EQ(engine::Camera::main(), other);
    other->gameObject()->SetActive(false);
    EXPECT_EQ(engine::Camera::main(), nullptr);
}

TEST_F(CameraTest, RenderToTextureNeedsARenderSystemAndGivesTheAskedSize) {
    auto* cam = MakeCamera({0, 0, -10}, 5);
    cam->backgroundColor = {1, 0, 0, 1};
    // Null, not an empty picture, while no render system is installed.
    EXPECT_EQ(cam->RenderToTexture(64, 32), nullptr);
    engine::RenderSystem::Install(e);
    // The picture's size and shape are free of the screen's.
    auto tex = cam->RenderToTexture(540, 960);
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->width(), 540);
    EXPECT_EQ(tex->height(), 960);
    engine::Color c = tex->GetPixel(270, 480);
    EXPECT_NEAR(c.r, 1, 0.01);
    EXPECT_NEAR(c.g, 0, 0.01);
}
TEST_F(CameraTest, RenderToTextureDrawsTheWorldAndLeavesTheFrameAlone) {
    auto& rs = engine::RenderSystem::Install(e);
    auto* cam = MakeCamera({0, 0, -10}, 5);
    cam->backgroundColor = {0, 0, 1, 1};
    auto tex = std::make_shared<engine::Texture2D>(10, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            tex->SetPixel(x, y, {1, 0, 0, 1});
    tex->Apply();
    auto* sprite = engine::GameObject::Create("S")->AddComponent<engine::SpriteRenderer>();
    sprite->sprite = engine::Sprite::Create(tex, {0.5f, 0.5f}, 10); // 1 × 1 unit
    sprite->transform()->SetPosition({2, 0, 0});
    e.StepFrames(1);
    auto before = rs.CaptureFrame();
    // The view is 10 units high, so the sprite at x = 2 has its centre at 50 + 2 × 10 = 70 and
    // covers about 65 to 75; pixel 50 shows the background.
    auto shot = cam->RenderToTexture(100, 100); // 10 px per unit
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->GetPixel(70, 50), (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(shot->GetPixel(50, 50), (engine::Color{0, 0, 1, 1}));
    e.StepFrames(1);
    // The second frame has to equal the one taken before the shot, pixel for pixel: rendering to a
    // texture may leave nothing behind in what the screen shows.
    EXPECT_EQ(rs.CaptureFrame()->pixels(), before->pixels());
}

} // namespace
