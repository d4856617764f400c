/*
 * Shows a video inside the UI and checks when its picture appears, when the texture is updated and
 * how it is cropped. The player and the image sit on one object and are not linked by hand; the
 * image takes its picture from the player beside it. A test starts the player, steps the engine
 * and then captures a frame, and the captures matter even where their result is ignored.
 */
#include "engine/video/VideoImage.h"

#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiTypes.h"
#include "engine/video/VideoPlayer.h"
#include "tests/engine/video/VideoFixture.h"

using namespace engine;

namespace {

class VideoImageTest : public videotest::VideoTest {
protected:
    VideoImageTest() {
        RegisterUiTypes();
        render = &RenderSystem::Install(engine);
        GameObject* canvasGo = GameObject::CreateUI("Canvas");
        canvasGo->AddComponent<Canvas>();
        GameObject* go = GameObject::CreateUI("Video", canvasGo->transform());
        auto* rt = static_cast<RectTransform*>(go->transform());
        // Anchors at opposite corners with no extra size stretch the element over the whole
        // canvas.
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        rt->sizeDelta = {0, 0};
        // The object stays inactive while its components are added, so they first become active
        // with the URL set and automatic play off.
        go->SetActive(false);
        player = go->AddComponent<VideoPlayer>();
        player->playOnAwake = false;
        player->url = "Video/tiny.webm";
        image = go->AddComponent<VideoImage>();
        go->SetActive(true);
    }
    // Pixels of the frame (sampled) that are not black.
    int Drawn() {
        auto f = render->CaptureFrame();
        int n = 0;
        for (int y = 0; y < f->height(); y += 8)
            for (int x = 0; x < f->width(); x += 8) {
                const Color c = f->GetPixel(x, y);
                // The sum is compared first, and the resulting true or false is added as 1 or 0.
                n += c.r + c.g + c.b > 0.05f;
            }
        return n;
    }

    RenderSystem* render = nullptr;
    VideoPlayer* player = nullptr;
    VideoImage* image = nullptr;
};

TEST_F(VideoImageTest, DrawsThePlayersPictureOnlyOnceThereIsOne) {
    engine.StepFrames(1);
    // Before Play there is neither ink nor a texture, so no blank picture is shown.
    EXPECT_EQ(Drawn(), 0);
    EXPECT_EQ(image->texture, nullptr);
    player->Play();
    engine.StepFrames(1);
    EXPECT_GT(Drawn(), 0);
    ASSERT_NE(image->texture, nullptr);
    EXPECT_EQ(image->texture->width(), 32);
    EXPECT_EQ(image->texture->height(), 18);
    // The version rises when a new picture is copied into the texture, which shows whether a
    // capture caused an upload.
    const uint64_t version = image->texture->version();
    Drawn(); // the same frame again: no new copy
    EXPECT_EQ(image->texture->version(), version);
    engine.StepFrames(4); // a later frame of the video
    Drawn();
    EXPECT_GT(image->texture->version(), version);
}

TEST_F(VideoImageTest, KeepsTheVideosAspectByCuttingOffTheEdges) {
    player->Play();
    engine.StepFrames(1);
    // The default screen (1334 x 750) is about as wide as the 16:9 video: nearly all of it.
    Drawn();
    // The product is the share of the video left visible: 1.7778 / 1.7787 is about 0.9995.
    EXPECT_NEAR(image->uvRect.width * image->uvRect.height, 1.0f, 0.02f);
    // A square rectangle shows the middle square of the video.
    auto* rt = static_cast<RectTransform*>(image->transform());
    // With the anchors together the rectangle no longer stretches, and sizeDelta becomes its
    // actual size.
    rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
    rt->sizeDelta = {300, 300};
    engine.StepFrames(1);
    Drawn();
    // A square needs 18 of the 32 columns, a width of 0.5625, and the rest is split evenly: x =
    // 0.21875.
    EXPECT_NEAR(image->uvRect.width, 18.f / 32.f, 0.01f);
    EXPECT_NEAR(image->uvRect.x, (1 - 18.f / 32.f) / 2, 0.01f);
    EXPECT_FLOAT_EQ(image->uvRect.height, 1);

    image->aspectFill = false;
    // The crop from before is still stored, so it is reset by hand. With aspectFill off, drawing
    // must leave it alone.
    image->uvRect = Rect{0, 0, 1, 1};
    Drawn();
    EXPECT_FLOAT_EQ(image->uvRect.width, 1);
}

} // namespace
