#pragma once
// Places the active children (sibling order) of its RectTransform in a grid of equal cells:
// from the start corner along the start axis, `constraintCount` columns (or rows) or as many
// as fit, the block aligned inside the padded rectangle by childAlignment. Children are
// anchored to the top-left and sized to the cell. Layout runs before each draw and each
// pointer pass, and on SetLayout().
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/TextAnchor.h"
#include "engine/ui/RectOffset.h"

namespace engine {

enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };
enum class GridAxis { Horizontal, Vertical };
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

class GridLayoutGroup : public Behaviour {
public:
    RectOffset padding;
    Vector2 cellSize{100, 100};
    Vector2 spacing;
    GridCorner startCorner = GridCorner::UpperLeft;
    GridAxis startAxis = GridAxis::Horizontal;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    /// Positions the children now.
    void SetLayout();
    /// Columns and rows used by the last layout.
    int columns() const { return m_columns; }
    int rows() const { return m_rows; }

    void OnEnable() override { SetLayout(); }

    template <class Self> static void Reflect(TypeBuilder<Self>& t) {
        Behaviour::Reflect(t);
        t.Field("padding", &GridLayoutGroup::padding);
        t.Field("cellSize", &GridLayoutGroup::cellSize);
        t.Field("spacing", &GridLayoutGroup::spacing);
        t.Field("startCorner", &GridLayoutGroup::startCorner);
        t.Field("startAxis", &GridLayoutGroup::startAxis);
        t.Field("childAlignment", &GridLayoutGroup::childAlignment);
        t.Field("constraint", &GridLayoutGroup::constraint);
        t.Field("constraintCount", &GridLayoutGroup::constraintCount);
        t.Op("SetLayout", &GridLayoutGroup::SetLayout);
    }

private:
    int m_columns = 0;
    int m_rows = 0;
};

} // namespace engine

SD_REFLECT_ENUM(engine::GridCorner, UpperLeft, UpperRight, LowerLeft, LowerRight)
SD_REFLECT_ENUM(engine::GridAxis, Horizontal, Vertical)
SD_REFLECT_ENUM(engine::GridConstraint, Flexible, FixedColumnCount, FixedRowCount)
