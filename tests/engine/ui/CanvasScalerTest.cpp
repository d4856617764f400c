// Canvas scale from the screen size and the root canvas fitted to the screen.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/CanvasScaler.h"

namespace {

using engine::ScreenMatchMode;

TEST(CanvasScaler, ScaleForScreenAndReference) {
    struct Case {
        engine::Vector2 screen, reference;
        ScreenMatchMode mode;
        float match, expected;
    };
    // With match 0 the scale is the width ratio and with 1 the height ratio, 1080 / 750 = 1.44. In
    // between they blend as logarithms: ratios 2 and 4 at 0.5 give the square root of 8, about
    // 2.828. Expand takes the smaller ratio and Shrink the larger, here 1 and 2000 / 1334. Equal
    // ratios give the same scale for whatever match.
    const Case cases[] = {
        {{1334, 750}, {1334, 750}, ScreenMatchMode::MatchWidthOrHeight, 0, 1},
        {{2668, 1500}, {1334, 750}, ScreenMatchMode::MatchWidthOrHeight, 0.3f, 2},
        {{1920, 1080}, {1334, 750}, ScreenMatchMode::MatchWidthOrHeight, 1, 1.44f},
        {{1920, 1080}, {1334, 750}, ScreenMatchMode::MatchWidthOrHeight, 0, 1920.f / 1334},
        {{1000, 1000},
         {500, 250},
         ScreenMatchMode::MatchWidthOrHeight,
         0.5f,
         2.828427f}, // between 2 and 4 in log space
        {{1080, 2340}, {750, 1334}, ScreenMatchMode::MatchWidthOrHeight, 0, 1.44f},
        {{2000, 750}, {1334, 750}, ScreenMatchMode::Expand, 0, 1},
        {{2000, 750}, {1334, 750}, ScreenMatchMode::Shrink, 0, 2000.f / 1334},
        {{800, 600}, {0, 0}, ScreenMatchMode::MatchWidthOrHeight, 0, 1}, // no reference: no scaling
    };
    for (auto& c : cases)
        EXPECT_NEAR(engine::CanvasScaler::ComputeScale(c.screen, c.reference, c.mode, c.match), c.expected,
                    1e-4)
            << c.screen.x << "x" << c.screen.y << " ref " << c.reference.x << "x" << c.reference.y
            << " match " << c.match;
}

TEST(CanvasScaler, ConstantPixelSizeUsesItsFactor) {
    engine::CanvasScaler s;
    s.uiScaleMode = engine::ScaleMode::ConstantPixelSize;
    s.scaleFactor = 2;
    // The screen size passed in is arbitrary, because this mode ignores it. The scaler needs no
    // canvas or object for the calculation.
    EXPECT_FLOAT_EQ(s.ScaleFor(123, 456), 2);
}

class CanvasFit : public UiFixture {};

TEST_F(CanvasFit, RootCanvasIsTheScreenDividedByItsScale) {
    e.screen().width = 1920;
    e.screen().height = 1080;
    auto* scaler = canvas->gameObject()->AddComponent<engine::CanvasScaler>();
    scaler->referenceResolution = {1334, 750};
    scaler->matchWidthOrHeight = 1;
    e.StepFrames(1);
    EXPECT_NEAR(canvas->scaleFactor(), 1.44f, 1e-4);
    auto* rt = canvas->rectTransform();
    // The rect is in canvas units, so 1920 pixels at a scale of 1.44 are about 1333.3 units wide,
    // while the height matches the reference 750.
    EXPECT_NEAR(rt->rect().width, 1920 / 1.44f, 1e-2);
    EXPECT_NEAR(rt->rect().height, 750, 1e-2);
    engine::Vector3 c[4];
    rt->GetWorldCorners(c);
    // World corners are in screen pixels, unlike the rect: corner 0 is the bottom left and corner
    // 2 the top right.
    EXPECT_NEAR(c[0].x, 0, 1e-2);
    EXPECT_NEAR(c[0].y, 0, 1e-2);
    EXPECT_NEAR(c[2].x, 1920, 1e-2);
    EXPECT_NEAR(c[2].y, 1080, 1e-2);
    // A screen change is followed on the next frame.
    e.screen().width = 750;
    e.screen().height = 1334;
    e.StepFrames(1);
    // Height still decides, so the scale is 1334 / 750, about 1.78; matching the width would give
    // 0.56.
    EXPECT_NEAR(canvas->scaleFactor(), 1334.f / 750, 1e-4);
}

} // namespace
