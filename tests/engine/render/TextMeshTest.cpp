// World texts: placement by anchor and rasterization only when something visible changed.
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture2D.h"

namespace {

// Puts one label at the origin before a camera with a black background, so bright pixels in a
// captured frame can only be the text's ink.
class TextMeshTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterRenderTypes();
        e.scenes().CreateScene("t");
        render = &engine::RenderSystem::Install(e);
        auto* camGo = engine::GameObject::Create("Camera");
        camGo->transform()->SetPosition({0, 0, -10});
        camera = camGo->AddComponent<engine::Camera>();
        camera->backgroundColor = {0, 0, 0, 1};
        text = engine::GameObject::Create("Label")->AddComponent<engine::TextMesh>();
        text->text = "Layer 12";
        text->fontSize = 40;
        text->characterSize = 0.25f; // 1 world unit per line
    }
    /// Bright pixels in each quadrant around the screen centre: {left-up, right-up, left-down, right-down}.
    std::array<int, 4> InkByQuadrant() {
        auto f = render->CaptureFrame();
        std::array<int, 4> n{};
        // The right half adds 1 and the lower half adds 2, with y counting up from the bottom. On
        // the 400 by 200 screen, pixel (300, 50) gives 1 + 2 = 3, right-down.
        for (int y = 0; y < f->height(); ++y)
            for (int x = 0; x < f->width(); ++x)
                if (f->GetPixel(x, y).r > 0.5f)
                    ++n[size_t((x >= f->width() / 2 ? 1 : 0) + (y < f->height() / 2 ? 2 : 0))];
        return n;
    }
    engine::Engine e{{.screenWidth = 400, .screenHeight = 200}};
    engine::RenderSystem* render = nullptr;
    engine::Camera* camera = nullptr;
    engine::TextMesh* text = nullptr;
};

TEST_F(TextMeshTest, AnchorPutsThatPointOfTheTextAtTheOrigin) {
    struct Case {
        engine::TextAnchor anchor;
        std::array<bool, 4> inked;
    };
    // The anchored point sits at the screen centre, so the text spreads away from it: a lower-left
    // anchor leaves ink only up and to the right.
    const Case cases[] = {
        {engine::TextAnchor::MiddleCenter, {true, true, true, true}},
        {engine::TextAnchor::LowerLeft, {false, true, false, false}},
        {engine::TextAnchor::UpperRight, {false, false, true, false}},
    };
    for (auto& c : cases) {
        text->anchor = c.anchor;
        e.StepFrames(1);
        auto n = InkByQuadrant();
        // More than 20 bright pixels count as ink, so a few that spill over the centre lines do
        // not.
        for (size_t q = 0; q < 4; ++q)
            EXPECT_EQ(n[q] > 20, c.inked[q]) << int(c.anchor) << " quadrant " << q << ": " << n[q];
    }
}

TEST_F(TextMeshTest, LineHeightFollowsFontSizeAndCharacterSize) {
    text->anchor = engine::TextAnchor::LowerLeft;
    e.StepFrames(1);
    auto f = render->CaptureFrame();
    int top = 0;
    // The origin is at pixel (200, 100) and the text grows right and up from it, so only the right
    // half is searched and top - 100 is the height of the ink.
    for (int y = 0; y < f->height(); ++y)
        for (int x = 200; x < 400; ++x)
            if (f->GetPixel(x, y).r > 0.5f) top = std::max(top, y);
    // One unit is 20 pixels on this screen; capitals reach most of the line.
    EXPECT_GT(top - 100, 10);
    EXPECT_LT(top - 100, 22);
}

TEST_F(TextMeshTest, RasterizesOnlyWhenTextSizeOrColourChange) {
    e.StepFrames(5);
    EXPECT_EQ(text->rasterizeCount(), 1);
    // Moving, shrinking and fading can all be done with the picture already drawn, so the count
    // must stay at 1.
    text->transform()->SetPosition({1, 1, 0});
    text->transform()->SetLocalScale({0.5f, 0.5f, 1});
    text->color.a = 0.5f;
    e.StepFrames(3);
    EXPECT_EQ(text->rasterizeCount(), 1);
    text->text = "Layer 13";
    e.StepFrames(2);
    EXPECT_EQ(text->rasterizeCount(), 2);
    text->color = {1, 0, 0, 1};
    e.StepFrames(2);
    EXPECT_EQ(text->rasterizeCount(), 3);
    // The view is now 4 units high, so a unit covers 200 / 4 = 50 pixels. At half scale the line
    // takes 25 pixels, more than the 20 it had at the start.
    camera->orthographicSize = 2; // bigger on screen: sharper glyphs
    e.StepFrames(2);
    EXPECT_EQ(text->rasterizeCount(), 4);
}

} // namespace
