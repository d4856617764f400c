// Images: simple, preserved aspect, sliced, tiled, filled, native size, grey material.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/render/Sprite.h"

namespace {

using engine::Color;
constexpr Color kRed{1, 0, 0}, kBlue{0, 0, 1}, kBlack{0, 0, 0};

class ImageTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        image = Box("Img", {}, {200, 200}, {1, 1, 1, 1}); // screen 300..500 × 200..400
    }
    // Reads what the last step drew, so call StepFrames after changing the image and before
    // sampling.
    Color At(float x, float y) { return Frame()->GetPixel(int(x), int(y)); }
    /// 30 × 30: a red frame 10 px wide around a blue middle, border set to 10.
    static std::shared_ptr<engine::Sprite> FramedSprite() {
        auto t = std::make_shared<engine::Texture2D>(30, 30);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 30; ++x)
                t->SetPixel(x, y, x >= 10 && x < 20 && y >= 10 && y < 20 ? kBlue : kRed);
        t->Apply();
        auto s = engine::Sprite::Create(t);
        // The border matches the red frame exactly, so the slices are cut where the colours
        // change.
        s->border = {10, 10, 10, 10};
        return s;
    }
    engine::Image* image = nullptr;
};

TEST_F(ImageTest, WithoutASpriteItIsAFlatRectangle) {
    image->color = kBlue;
    e.StepFrames(1);
    ExpectColor(At(305, 205), kBlue);
    ExpectColor(At(495, 395), kBlue);
    // Five pixels left of the rectangle, so the background must show.
    ExpectColor(At(295, 300), kBlack);
}

TEST_F(ImageTest, FillsPartOfItself) {
    struct Case {
        const char* what;
        engine::FillMethod method;
        int origin;
        float amount;
        bool clockwise;
        std::vector<std::pair<engine::Vector2, bool>> samples; // point, inked
    };
    using engine::FillMethod;
    // The centres of the image's four quadrants, 50 pixels from its middle lines and so well clear
    // of the edges of half and quarter fills.
    const engine::Vector2 lowLeft{350, 250}, lowRight{450, 250}, upLeft{350, 350}, upRight{450, 350};
    // Origin 0 is the left or bottom edge and 1 the opposite one; for radial fills 0 is the bottom
    // and 2 the top. Clockwise from the bottom moves to the left first, so a quarter inks the
    // lower left and three quarters leave out only the lower right. An eighth from the top spans
    // 45° to the right: (420, 390) is about 12° past the vertical and inked, while (380, 390) is
    // as far on the other side and empty.
    const Case cases[] = {
        {"left half",
         FillMethod::Horizontal,
         0,
         0.5f,
         true,
         {{lowLeft, true}, {upLeft, true}, {lowRight, false}}},
        {"right half", FillMethod::Horizontal, 1, 0.5f, true, {{lowLeft, false}, {lowRight, true}}},
        {"bottom quarter", FillMethod::Vertical, 0, 0.25f, true, {{{400, 220}, true}, {{400, 300}, false}}},
        {"top half", FillMethod::Vertical, 1, 0.5f, true, {{upLeft, true}, {lowLeft, false}}},
        {"quarter clockwise from the bottom",
         FillMethod::Radial360,
         0,
         0.25f,
         true,
         {{lowLeft, true}, {lowRight, false}, {upLeft, false}, {upRight, false}}},
        {"quarter anticlockwise",
         FillMethod::Radial360,
         0,
         0.25f,
         false,
         {{lowLeft, false}, {lowRight, true}, {upRight, false}}},
        {"three quarters",
         FillMethod::Radial360,
         0,
         0.75f,
         true,
         {{lowLeft, true}, {upLeft, true}, {upRight, true}, {lowRight, false}}},
        {"an eighth from the top",
         FillMethod::Radial360,
         2,
         0.125f,
         true,
         {{{420, 390}, true}, {{380, 390}, false}}},
        {"nothing", FillMethod::Radial360, 0, 0, true, {{lowLeft, false}, {upRight, false}}},
        {"all", FillMethod::Radial360, 0, 1, true, {{lowLeft, true}, {upRight, true}, {lowRight, true}}},
    };
    image->type = engine::ImageType::Filled;
    // One image serves all cases, so each sets every fill field.
    for (auto& c : cases) {
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillAmount = c.amount;
        image->fillClockwise = c.clockwise;
        e.StepFrames(1);
        auto f = Frame();
        // The image is white on a black background, so the red channel alone tells whether a point
        // is inked.
        for (auto& [p, inked] : c.samples)
            EXPECT_EQ(f->GetPixel(int(p.x), int(p.y)).r > 0.5f, inked)
                << c.what << " at " << p.x << "," << p.y;
    }
}

TEST_F(ImageTest, SlicedKeepsItsBordersAndStretchesTheMiddle) {
    image->sprite = FramedSprite();
    image->type = engine::ImageType::Sliced;
    // Half as high as before, so the sprite is stretched by different amounts across and down, yet
    // the border must stay even.
    static_cast<engine::RectTransform*>(image->transform())->sizeDelta = {200, 100}; // 300..500 × 250..350
    e.StepFrames(1);
    ExpectColor(At(304, 254), kRed);
    ExpectColor(At(400, 254), kRed);
    ExpectColor(At(304, 300), kRed);
    // Plain stretching would widen the frame to 200 / 3, about 67 pixels, and this point 15 pixels
    // in would be red.
    ExpectColor(At(315, 300), kBlue); // the border stays 10 px wide
    ExpectColor(At(400, 300), kBlue);
    // Leaves out the middle slice alone: the background shows through while the frame stays.
    image->fillCenter = false;
    e.StepFrames(1);
    ExpectColor(At(400, 300), kBlack);
    ExpectColor(At(304, 300), kRed);
}

TEST_F(ImageTest, SimpleStretchesAndPreserveAspectFits) {
    auto t = std::make_shared<engine::Texture2D>(40, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            t->SetPixel(x, y, kBlue);
    t->Apply();
    image->sprite = engine::Sprite::Create(t);
    e.StepFrames(1);
    // Without preserveAspect the 2:1 sprite fills the whole square, even near its top.
    ExpectColor(At(400, 390), kBlue);
    image->preserveAspect = true; // 200 × 100, centred vertically
    e.StepFrames(1);
    // The fitted image covers y 250..350, so 390 is now empty and 340 still blue. The sample at x
    // = 302 shows that the full width is kept.
    ExpectColor(At(400, 390), kBlack);
    ExpectColor(At(400, 340), kBlue);
    ExpectColor(At(302, 300), kBlue);
}

TEST_F(ImageTest, TiledRepeatsTheSpriteAtItsSize) {
    auto t = std::make_shared<engine::Texture2D>(20, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            t->SetPixel(x, y, x < 10 ? kRed : kBlue);
    t->Apply();
    image->sprite = engine::Sprite::Create(t);
    image->type = engine::ImageType::Tiled;
    e.StepFrames(1);
    // Ten tiles of 20 pixels fit across, and the first five are sampled once in each half. For k =
    // 3, x = 364 must be red and x = 375 blue.
    for (int k = 0; k < 5; ++k) {
        ExpectColor(At(300 + 20 * float(k) + 4, 300), kRed, 0.05f, "tile " + std::to_string(k));
        ExpectColor(At(300 + 20 * float(k) + 15, 300), kBlue, 0.05f, "tile " + std::to_string(k));
    }
}

TEST_F(ImageTest, NativeSizeIsTheSpritePixelsAtTheCanvasScale) {
    auto t = std::make_shared<engine::Texture2D>(64, 32);
    image->sprite = engine::Sprite::Create(t, {0.5f, 0.5f}, 100);
    image->SetNativeSize();
    auto* rt = static_cast<engine::RectTransform*>(image->transform());
    EXPECT_EQ(rt->sizeDelta, (engine::Vector2{64, 32}));
    // The same pixels at twice the density give half the size: 64 × 100 / 200 = 32 and 32 × 100 /
    // 200 = 16.
    image->sprite = engine::Sprite::Create(t, {0.5f, 0.5f}, 200);
    image->SetNativeSize();
    EXPECT_EQ(rt->sizeDelta, (engine::Vector2{32, 16}));
}

TEST_F(ImageTest, GreyMaterialAndTintColour) {
    image->color = kRed;
    image->SetMaterialGrey(true);
    e.StepFrames(1);
    // Grey is a weighted sum of the channels. The image is pure red, so what remains is the weight
    // of red, equal in all three channels.
    float y = 0.299f;
    ExpectColor(At(400, 300), {y, y, y}, 0.02f);
    image->SetMaterialGrey(false);
    // The tint multiplies the image's own colour: red 1 × 0.5 gives 0.5, and green and blue stay
    // 0. Grey has to be off first, or there would be no red left to see.
    image->SetTintColor({0.5f, 1, 1, 1});
    e.StepFrames(1);
    ExpectColor(At(400, 300), {0.5f, 0, 0});
}

} // namespace
