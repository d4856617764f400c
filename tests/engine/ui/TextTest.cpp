// Labels: when they rasterize, where the ink goes, wrapping, rich text, grey material.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "UiFixture.h"
#include "engine/ui/CanvasScaler.h"

namespace {

// Each test starts from the same white 32-point label, 400 by 100 and centred on the canvas, then
// changes it, steps the engine and looks at the frame. Row 0 of a captured frame is the bottom of
// the screen, so a larger y is higher up.
class TextTest : public UiFixture {
public:
    void SetUp() override {
        // The base SetUp has to run first, because Centred parents the label to the canvas made
        // there.
        UiFixture::SetUp();
        label = Centred("Label", {}, {400, 100})->AddComponent<engine::Text>();
        label->text = "Hello 你好";
        label->fontSize = 32;
        label->color = {1, 1, 1, 1};
    }
    /// Bounding box of the ink on screen (pixels brighter than 0.5).
    engine::Rect InkBox() {
        auto f = Frame();
        // The limits start inverted, so the first bright pixel sets all four. If no pixel passes,
        // x1 stays -1 and the result is an empty Rect.
        int x0 = 100000, y0 = 100000, x1 = -1, y1 = -1;
        for (int y = 0; y < f->height(); ++y)
            for (int x = 0; x < f->width(); ++x) {
                engine::Color c = f->GetPixel(x, y);
                if (c.r > 0.5f || c.g > 0.5f || c.b > 0.5f) {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x);
                    y1 = std::max(y1, y);
                }
            }
        // Both ends are inclusive, hence the + 1: ink from x 210 to 249 is 40 wide.
        return x1 < 0 ? engine::Rect{}
                      : engine::Rect{float(x0), float(y0), float(x1 - x0 + 1), float(y1 - y0 + 1)};
    }
    engine::RectTransform* Rt() { return static_cast<engine::RectTransform*>(label->transform()); }
    engine::Text* label = nullptr;
};

TEST_F(TextTest, RasterizesAgainOnlyWhenSomethingThatShowsChanged) {
    struct Case {
        const char* what;
        std::function<void(TextTest&)> change;
        bool again;
    };
    // The cases run in order on one label and each keeps the changes of those before it, so moving
    // one can alter what another proves.
    const Case cases[] = {
        {"nothing", [](TextTest&) {}, false},
        {"same text assigned", [](TextTest& t) { t.label->text = "Hello 你好"; }, false},
        {"moved",
         [](TextTest& t) {
             t.Rt()->anchoredPosition = {10, 20};
         },
         false},
        {"alpha", [](TextTest& t) { t.label->color.a = 0.5f; }, false},
        {"tint",
         [](TextTest& t) {
             t.label->SetTintColor({0.5f, 0.5f, 0.5f, 1});
         },
         false},
        {"height, overflowing vertically",
         [](TextTest& t) {
             // The overflow mode changes here along with the height, which costs one
             // rasterization. The next case depends on that mode still being set: with vertical
             // overflow on, a new height alone costs none.
             t.label->verticalOverflow = engine::VerticalWrapMode::Overflow;
             t.Rt()->sizeDelta.y = 120;
         },
         true},
        {"height again", [](TextTest& t) { t.Rt()->sizeDelta.y = 140; }, false},
        {"text", [](TextTest& t) { t.label->text = "Bye"; }, true},
        {"font size", [](TextTest& t) { t.label->fontSize = 20; }, true},
        {"colour",
         [](TextTest& t) {
             // Alpha is already 0.5 from the earlier case, so the red, green and blue values are
             // what differ here.
             t.label->color = {1, 0, 0, 0.5f};
         },
         true},
        {"width", [](TextTest& t) { t.Rt()->sizeDelta.x = 300; }, true},
        {"alignment", [](TextTest& t) { t.label->alignment = engine::TextAnchor::LowerRight; }, true},
        {"canvas scale",
         [](TextTest& t) {
             // This changes the shared canvas and not the label, yet the text has to be drawn anew
             // at the larger scale.
             auto* s = t.canvas->gameObject()->AddComponent<engine::CanvasScaler>();
             s->uiScaleMode = engine::ScaleMode::ConstantPixelSize;
             s->scaleFactor = 1.5f;
         },
         true},
    };
    e.StepFrames(2);
    // Two frames but one rasterization: the second frame reuses the first one's result.
    ASSERT_EQ(label->rasterizeCount(), 1);
    for (auto& c : cases) {
        int before = label->rasterizeCount();
        c.change(*this);
        // Three frames pass per case, so a label that rasterized on every frame after a change
        // would fail as well.
        e.StepFrames(3);
        EXPECT_EQ(label->rasterizeCount(), before + (c.again ? 1 : 0)) << c.what;
    }
}

TEST_F(TextTest, AlignsInsideItsRectangle) {
    // The label spans screen x 200..600, y 250..350.
    struct Case {
        engine::TextAnchor anchor;
        bool left, right, top, bottom; // ink touches within 12 px of that side
    };
    const Case cases[] = {
        {engine::TextAnchor::UpperLeft, true, false, true, false},
        {engine::TextAnchor::MiddleCenter, false, false, false, false},
        {engine::TextAnchor::LowerRight, false, true, false, true},
    };
    for (auto& c : cases) {
        label->alignment = c.anchor;
        e.StepFrames(1);
        engine::Rect ink = InkBox();
        // The limits are the label's edges moved in by 12: 200 + 12, 600 - 12, 350 - 12 and 250 +
        // 12. Comparing with the flag also checks that the ink stays away from the sides it should
        // not touch.
        EXPECT_EQ(ink.x < 212, c.left) << int(c.anchor) << " x " << ink.x;
        EXPECT_EQ(ink.x + ink.width > 588, c.right) << int(c.anchor);
        EXPECT_EQ(ink.y + ink.height > 338, c.top) << int(c.anchor);
        EXPECT_EQ(ink.y < 262, c.bottom) << int(c.anchor);
        // One pixel of slack on either side of 200..600.
        EXPECT_GE(ink.x, 199);
        EXPECT_LE(ink.x + ink.width, 601);
    }
}

TEST_F(TextTest, WrapsAtTheRectangleWidthOrOverflowsIt) {
    label->text = "a long line of words that cannot fit";
    // The wrapped lines need more than the 40 units of height, so they must be allowed to run past
    // the rectangle to be measured.
    label->verticalOverflow = engine::VerticalWrapMode::Overflow;
    Rt()->sizeDelta = {160, 40};
    e.StepFrames(1);
    engine::Rect wrapped = InkBox();
    EXPECT_LE(wrapped.width, 161);
    EXPECT_GT(wrapped.height, 100);
    // Without wrapping the same words form one line: wider than 300 in a rectangle of 160, and
    // lower than 40.
    label->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    e.StepFrames(1);
    engine::Rect overflow = InkBox();
    EXPECT_GT(overflow.width, 300);
    EXPECT_LT(overflow.height, 40);
    EXPECT_GT(label->preferredWidth(), 300);
}

TEST_F(TextTest, TruncatesLinesBelowTheRectangle) {
    label->text = "one\ntwo\nthree\nfour";
    e.StepFrames(1);
    engine::Rect ink = InkBox();
    EXPECT_GE(ink.y, 249);
    // The preferred height still counts the lines that were cut off, so it exceeds the rectangle's
    // 100.
    EXPECT_GT(label->preferredHeight(), 100);
}

TEST_F(TextTest, RichTextColoursPartOfTheLabel) {
    label->text = "<color=#ff0000>RRRR</color>GGGG";
    // Green is the label's own colour, which the letters outside the tag should keep.
    label->color = {0, 1, 0, 1};
    label->alignment = engine::TextAnchor::MiddleCenter;
    e.StepFrames(1);
    auto f = Frame();
    int red = 0, green = 0, redRight = 0, greenLeft = 10000;
    for (int y = 250; y < 350; ++y)
        for (int x = 200; x < 600; ++x) {
            engine::Color c = f->GetPixel(x, y);
            // The strict limits leave out blended pixels at the edges of letters, which are
            // neither clearly red nor clearly green.
            if (c.r > 0.8f && c.g < 0.2f) {
                ++red;
                redRight = std::max(redRight, x);
            }
            if (c.g > 0.8f && c.r < 0.2f) {
                ++green;
                greenLeft = std::min(greenLeft, x);
            }
        }
    EXPECT_GT(red, 50);
    EXPECT_GT(green, 50);
    // Red must end where green begins, give or take a pixel. The two counts above matter here,
    // since with no ink found the starting values 0 and 10000 would pass.
    EXPECT_LE(redRight, greenLeft + 1);
}

TEST_F(TextTest, GreyMaterialDrawsWithoutColour) {
    // Pure red makes a missing grey effect obvious: red and green would differ by 1, far above the
    // 0.05 allowed.
    label->color = {1, 0, 0, 1};
    label->SetMaterialGrey(true);
    EXPECT_TRUE(label->isGrey());
    e.StepFrames(1);
    auto f = Frame();
    int coloured = 0, inked = 0;
    for (int y = 250; y < 350; ++y)
        for (int x = 200; x < 600; ++x) {
            engine::Color c = f->GetPixel(x, y);
            // The limit is lower than in InkBox because the grey made from pure red may be dark.
            if (c.r > 0.1f) ++inked;
            if (std::fabs(c.r - c.g) > 0.05f) ++coloured;
        }
    EXPECT_GT(inked, 50);
    EXPECT_EQ(coloured, 0);
    label->SetMaterialGrey(false);
    EXPECT_EQ(label->material, nullptr);
}

TEST_F(TextTest, AnEmptyLabelDrawsNothingAndNeverRasterizes) {
    label->text = "";
    e.StepFrames(2);
    EXPECT_EQ(label->rasterizeCount(), 0);
    // InkBox returns its empty Rect when no pixel is bright.
    EXPECT_EQ(InkBox().width, 0);
}

TEST_F(TextTest, AMissingFontIsLoggedOnceAndDrawsNothing) {
    engine::LogCapture log;
    engine::Log::SetConsole(false);
    label->font = engine::Font::FromFile("/nowhere/missing-font.ttf");
    e.StepFrames(3);
    // New text gives the label a fresh reason to use the font, and the message must still appear
    // just once.
    label->text = "changed";
    e.StepFrames(2);
    // The console switch is static and outlives the test, so it is turned back on here.
    engine::Log::SetConsole(true);
    EXPECT_EQ(log.Count("missing-font.ttf"), 1u);
    EXPECT_EQ(InkBox().width, 0);
}

} // namespace
