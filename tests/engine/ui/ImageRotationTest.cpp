// Turned images (as shop icons are, a quarter turn) show every pixel where the transform
// puts it, whole or radially filled.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "UiFixture.h"
#include "engine/render/Sprite.h"

namespace {

using engine::Color;
constexpr Color kRed{1, 0, 0}, kBlue{0, 0, 1}, kBlack{0, 0, 0};
constexpr int kW = 40, kH = 20, kCorner = 10; // sprite pixels, shown 3 times as large

class ImageRotationTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        auto t = std::make_shared<engine::Texture2D>(kW, kH);
        // The blue square fills only the top right corner, so the picture has no symmetry and a
        // wrong turn or a mirrored image shows up as wrong colours.
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                t->SetPixel(x, y, x >= kW - kCorner && y >= kH - kCorner ? kBlue : kRed);
        t->Apply();
        image = Centred("Icon", {}, {kW * 3, kH * 3})->AddComponent<engine::Image>();
        image->sprite = engine::Sprite::Create(t);
    }
    engine::Image* image = nullptr;
};

TEST_F(ImageRotationTest, TurnedImagesShowEachPixelWhereItBelongs) {
    struct Case {
        float degrees;
        bool quarterFill; // radial, a quarter anticlockwise from the right: the top-right quarter
    };
    const Case cases[] = {{0, false}, {90, false}, {180, false}, {270, false}, {30, false},
                          {0, true},  {90, true},  {270, true},  {30, true}};
    for (const Case& c : cases) {
        image->transform()->SetLocalRotation(c.degrees);
        image->type = c.quarterFill ? engine::ImageType::Filled : engine::ImageType::Simple;
        image->fillMethod = engine::FillMethod::Radial360;
        // The quarter is cut in the image's own space and turns with it, which is why the checks
        // below test it in sprite coordinates.
        image->fillOrigin = 1;
        image->fillClockwise = false;
        image->fillAmount = 0.25f;
        e.StepFrames(1);
        auto frame = Frame();
        const std::string what = std::to_string(c.degrees) + "°" + (c.quarterFill ? " quarter fill" : "");
        const float rad = c.degrees * 3.14159265f / 180, cs = std::cos(rad), sn = std::sin(rad);
        int wrong = 0, checked = 0;
        // The window is 200 pixels square around the centre. The image's half diagonal is about 67
        // pixels, so it fits at any angle with background around it. Five wrong pixels end a case,
        // to keep the output short.
        for (int y = 200; y < 400 && wrong < 5; y += 3) {
            for (int x = 300; x < 500 && wrong < 5; x += 3) {
                // Back to sprite pixels from the sprite's centre.
                float dx = (float(x) + 0.5f - 400) / 3, dy = (float(y) + 0.5f - 300) / 3;
                // Turns the screen offset back by the image's angle. At 90°, a point 30 pixels
                // above the centre has dx = 0, dy = 10 and gives lx = 10, ly = 0: the sprite's
                // right side now points up.
                float lx = dx * cs + dy * sn, ly = -dx * sn + dy * cs;
                // Signed distance past the sprite's edges: negative within, positive beyond.
                float ex = std::fabs(lx) - kW / 2.f, ey = std::fabs(ly) - kH / 2.f;
                // Position relative to the inner corner of the blue square; both are positive
                // inside it. For lx = 15, ly = 5 they are 5 and 5.
                float cx = lx - (kW / 2.f - kCorner), cy = ly - (kH / 2.f - kCorner);
                // Triangles (turned fills, odd angles) are sampled to about a texel.
                constexpr float m = 2;
                // Points within the margin of an edge are neither inside nor outside, and are
                // skipped below because their colour may be a blend.
                bool inside = ex < -m && ey<-m, outside = ex> m || ey > m;
                if (c.quarterFill) {
                    inside = inside && lx > m && ly > m;
                    outside = outside || lx < -m || ly < -m;
                }
                // The two inner edges of the blue square, where red and blue meet, get the same
                // margin.
                bool nearCornerEdge = (std::fabs(cx) < m && cy > -m) || (std::fabs(cy) < m && cx > -m);
                if ((!inside && !outside) || (inside && nearCornerEdge)) continue;
                Color want = outside ? kBlack : cx > 0 && cy > 0 ? kBlue : kRed;
                Color got = frame->GetPixel(x, y);
                ++checked;
                if (std::fabs(got.r - want.r) > 0.1f || std::fabs(got.b - want.b) > 0.1f) {
                    ++wrong;
                    ADD_FAILURE() << what << ": screen (" << x << ", " << y << ") shows sprite pixel (" << lx
                                  << ", " << ly << ") as " << got.r << "," << got.g << "," << got.b;
                }
            }
        }
        // Of 67 × 67 = 4489 samples most must survive the skipping at the edges; otherwise the
        // case could pass having compared next to nothing.
        EXPECT_GT(checked, 2000) << what;
    }
}

} // namespace
