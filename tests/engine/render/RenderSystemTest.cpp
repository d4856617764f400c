// The frame: drawn every frame or on demand, screenshots, the screen size, uploads.
#include <gtest/gtest.h>

#include <filesystem>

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
    auto frame = rs.CaptureFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(rs.framesDrawn(), 1u);
    EXPECT_EQ(frame->GetPixel(10, 10), (engine::Color{0, 1, 0, 1}));
}

TEST_F(RenderSystemTest, ScreenshotIsAPngOfTheScreen) {
    auto& rs = engine::RenderSystem::Install(e);
    e.StepFrames(1);
    auto file = std::filesystem::temp_directory_path() / "sd-render-test" / "shot.png";
    std::filesystem::remove(file);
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
    EXPECT_EQ(rs.SortingLayerIndex("Nope"), rs.SortingLayerIndex("Default"));
}

} // namespace
