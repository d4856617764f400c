// Grid cells: count of columns and rows, corner, axis, alignment, inactive children.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/GridLayoutGroup.h"

namespace {

using engine::GridAxis;
using engine::GridConstraint;
using engine::GridCorner;
using engine::TextAnchor;

// Six 100 × 100 cells share one grid whose padding and gaps are 10, so neighbouring cells start
// 110 apart. Inside the padding 380 × 280 is left: three columns need 320 and fit, while a fourth
// would need 430.
class GridLayout : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // 400 × 300 at the canvas's top-left: screen x 0..400, y 300..600.
        auto* go = Element("Grid", nullptr, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {400, 300});
        grid = go->AddComponent<engine::GridLayoutGroup>();
        grid->padding = {10, 10, 10, 10};
        grid->cellSize = {100, 100};
        grid->spacing = {10, 10};
        for (int i = 0; i < 6; ++i)
            cells.push_back(
                Box(("Cell" + std::to_string(i)).c_str(), {}, {1, 1}, {1, 0, 0, 1}, go->transform()));
    }
    /// Top-left corner of a cell on screen.
    engine::Vector2 TopLeft(int i) {
        // Screen y grows upwards and a Rect starts at its bottom edge, so the top is y plus
        // height.
        engine::Rect r = cells[size_t(i)]->ScreenRect();
        return {r.x, r.y + r.height};
    }
    engine::GridLayoutGroup* grid = nullptr;
    std::vector<engine::Image*> cells;
};

TEST_F(GridLayout, PlacesCellsInOrder) {
    struct Case {
        const char* what;
        GridConstraint constraint;
        int count;
        GridCorner corner;
        GridAxis axis;
        TextAnchor alignment;
        int columns, rows;
        engine::Vector2 first, second, last;
    };
    // With the upper left start, cell 0 has its corner at (0 + 10, 600 - 10) = (10, 590), and cell
    // 5 of three columns sits in column 2, row 1: (10 + 220, 590 - 110) = (230, 480). A lower
    // right start turns the order round inside the block but leaves the block itself at the upper
    // left. Centring shares out the spare room: (380 - 320) / 2 = 30 across and (280 - 210) / 2 =
    // 35 down, which moves cell 0 to (40, 555).
    const Case cases[] = {
        {"3 columns",
         GridConstraint::FixedColumnCount,
         3,
         GridCorner::UpperLeft,
         GridAxis::Horizontal,
         TextAnchor::UpperLeft,
         3,
         2,
         {10, 590},
         {120, 590},
         {230, 480}},
        {"2 columns",
         GridConstraint::FixedColumnCount,
         2,
         GridCorner::UpperLeft,
         GridAxis::Horizontal,
         TextAnchor::UpperLeft,
         2,
         3,
         {10, 590},
         {120, 590},
         {120, 370}},
        {"as many as fit",
         GridConstraint::Flexible,
         0,
         GridCorner::UpperLeft,
         GridAxis::Horizontal,
         TextAnchor::UpperLeft,
         3,
         2,
         {10, 590},
         {120, 590},
         {230, 480}},
        {"2 rows",
         GridConstraint::FixedRowCount,
         2,
         GridCorner::UpperLeft,
         GridAxis::Horizontal,
         TextAnchor::UpperLeft,
         3,
         2,
         {10, 590},
         {120, 590},
         {230, 480}},
        {"from lower right",
         GridConstraint::FixedColumnCount,
         3,
         GridCorner::LowerRight,
         GridAxis::Horizontal,
         TextAnchor::UpperLeft,
         3,
         2,
         {230, 480},
         {120, 480},
         {10, 590}},
        {"centred block",
         GridConstraint::FixedColumnCount,
         3,
         GridCorner::UpperLeft,
         GridAxis::Horizontal,
         TextAnchor::MiddleCenter,
         3,
         2,
         {40, 555},
         {150, 555},
         {260, 445}},
        {"down first",
         GridConstraint::FixedColumnCount,
         3,
         GridCorner::UpperLeft,
         GridAxis::Vertical,
         TextAnchor::UpperLeft,
         3,
         2,
         {10, 590},
         {10, 480},
         {230, 480}},
    };
    // The cases share one grid, so each sets all five fields and nothing carries over from the
    // case before.
    for (auto& c : cases) {
        grid->constraint = c.constraint;
        grid->constraintCount = c.count;
        grid->startCorner = c.corner;
        grid->startAxis = c.axis;
        grid->childAlignment = c.alignment;
        e.StepFrames(1);
        EXPECT_EQ(grid->columns(), c.columns) << c.what;
        EXPECT_EQ(grid->rows(), c.rows) << c.what;
        EXPECT_EQ(TopLeft(0), c.first) << c.what;
        EXPECT_EQ(TopLeft(1), c.second) << c.what;
        EXPECT_EQ(TopLeft(5), c.last) << c.what;
        EXPECT_EQ(cells[3]->ScreenRect().width, 100) << c.what;
        EXPECT_EQ(cells[3]->ScreenRect().height, 100) << c.what;
    }
}

TEST_F(GridLayout, SkipsInactiveChildrenAndFollowsSiblingOrder) {
    grid->constraint = GridConstraint::FixedColumnCount;
    grid->constraintCount = 3;
    // An inactive child takes no slot. The order becomes 5, 0, 2, 3, 4, so cell 3 opens the second
    // row.
    cells[1]->gameObject()->SetActive(false);
    cells[5]->transform()->SetAsFirstSibling();
    // Lays out at once, so the positions below can be read without stepping a frame.
    grid->SetLayout();
    EXPECT_EQ(TopLeft(5), (engine::Vector2{10, 590}));
    EXPECT_EQ(TopLeft(0), (engine::Vector2{120, 590}));
    EXPECT_EQ(TopLeft(2), (engine::Vector2{230, 590}));
    EXPECT_EQ(TopLeft(3), (engine::Vector2{10, 480}));
}

TEST_F(GridLayout, IsLaidOutBeforeTheFrameIsDrawn) {
    grid->constraint = GridConstraint::FixedColumnCount;
    grid->constraintCount = 1;
    // A single step after the change: the frame must already show the new layout, not the old one.
    e.StepFrames(1);
    auto frame = Frame();
    // One column: the second cell sits under the first, nothing right of the first column.
    EXPECT_GT(Inked(*frame, {20, 380, 80, 90}), 6000);
    // A second column would cover x 120..220. This strip lies within it and spans the height of
    // the first two rows, so one misplaced cell would show.
    EXPECT_EQ(Inked(*frame, {130, 380, 80, 200}), 0);
}

} // namespace
