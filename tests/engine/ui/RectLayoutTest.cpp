// Where elements land on screen from their anchors, pivot, position, size and parents.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/CanvasScaler.h"

namespace {

class RectLayout : public UiFixture {};

struct LayoutCase {
    // The anchors are fractions of the parent. The size is added to the span between them, and pos
    // moves the pivot away from its place in that span.
    engine::Vector2 anchorMin, anchorMax, pivot, pos, size;
    engine::Rect screen;
};

// Compares with a small tolerance, since the scaled sums are floats.
void ExpectRect(engine::Rect got, engine::Rect want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-3) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3) << what;
    EXPECT_NEAR(got.width, want.width, 1e-3) << what;
    EXPECT_NEAR(got.height, want.height, 1e-3) << what;
}

TEST_F(RectLayout, AnchorsPivotAndStretchInAnEightHundredBySixHundredCanvas) {
    // When the anchors coincide, the size is the element's own. When they span the parent it is a
    // difference: 800 - 20 = 780 wide and 600 - 40 = 560 high, centred at (10, 20). In the last
    // row the anchors span 400 × 300 from x = 200, and pos moves that to 205.
    const LayoutCase cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {350, 275, 100, 50}},
        {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
        {{1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {690, 530, 100, 50}},
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {10, 20, 780, 560}},
        {{0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 40}, {0, 550, 800, 40}},
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {100, 50}, {400, 250, 100, 50}},
        {{0.25f, 0}, {0.75f, 0.5f}, {0.5f, 0.5f}, {5, 0}, {0, 0}, {205, 0, 400, 300}},
    };
    int i = 0;
    for (auto& c : cases) {
        auto* img = Element("E", nullptr, c.anchorMin, c.anchorMax, c.pivot, c.pos, c.size)
                        ->AddComponent<engine::Image>();
        e.StepFrames(1);
        ExpectRect(img->ScreenRect(), c.screen, "case " + std::to_string(i++));
        engine::Destroy(img->gameObject());
        e.StepFrames(1);
    }
}

TEST_F(RectLayout, ChildrenFollowTheirParentAndTheCanvasScale) {
    auto* scaler = canvas->gameObject()->AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::ScaleMode::ConstantPixelSize;
    scaler->scaleFactor = 2; // canvas of 400 × 300 units
    // 100 × 50 units at scale 2 are 200 × 100 pixels, and against the top right corner they start
    // at (800 - 200, 600 - 100) = (600, 500).
    auto* parent = Element("P", nullptr, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 50});
    // Zero size with anchors over the left half: the child is exactly half as wide as its parent
    // and just as high.
    auto* child = Element("C", parent->transform(), {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0})
                      ->AddComponent<engine::Image>();
    e.StepFrames(1);
    // The image is added only to read the rectangle, which must be right without another frame.
    ExpectRect(parent->AddComponent<engine::Image>()->ScreenRect(), {600, 500, 200, 100}, "parent");
    ExpectRect(child->ScreenRect(), {600, 500, 100, 100}, "child");
}

} // namespace
