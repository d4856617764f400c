/*
 * Arranges child rectangles in a grid in one pass: collect the active children, decide how many
 * cells fit or are demanded, shrink that to the cells in use, align the block, then place each
 * child by its index. Positions are measured from the top-left corner, with y growing downwards
 * until SetChildAlongAxis flips it.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
/// Anchors the child to its parent's top-left and places it along one axis.
void SetChildAlongAxis(RectTransform* rt, int axis, float pos, float size) {
    // The anchored position refers to the pivot, not the edge. For pos 10, size 100 and pivot 0.5,
    // x becomes 60 and y becomes -60.
    if (axis == 0) {
        rt->anchorMin.x = rt->anchorMax.x = 0;
        rt->sizeDelta.x = size;
        rt->anchoredPosition.x = pos + size * rt->pivot.x;
    } else {
        rt->anchorMin.y = rt->anchorMax.y = 1;
        rt->sizeDelta.y = size;
        rt->anchoredPosition.y = -pos - size * (1 - rt->pivot.y);
    }
}
} // namespace

void GridLayoutGroup::SetLayout() {
    Transform* t = transform();
    if (!t || !t->IsRect()) return;
    auto* self = static_cast<RectTransform*>(t);
    std::vector<RectTransform*> children;
    for (Transform* c : t->children())
        if (c->IsRect() && c->gameObject()->activeSelf()) children.push_back(static_cast<RectTransform*>(c));
    const int n = int(children.size());
    Rect r = self->rect();

    int cellsX = 1, cellsY = 1;
    if (constraint == GridConstraint::FixedColumnCount) {
        // The other count is rounded up: 7 children in 3 columns need 3 rows. Subtracting 0.001
        // keeps float error from adding a row when the division is exact.
        cellsX = std::max(1, constraintCount);
        cellsY = int(std::ceil(float(n) / float(cellsX) - 0.001f));
    } else if (constraint == GridConstraint::FixedRowCount) {
        cellsY = std::max(1, constraintCount);
        cellsX = int(std::ceil(float(n) / float(cellsY) - 0.001f));
    } else {
        float stepX = cellSize.x + spacing.x, stepY = cellSize.y + spacing.y;
        // One spacing is added because the last cell has no gap after it: width 320 without
        // padding, cells of 100 and spacing 10 give 330 / 110 = 3. A step of zero or less means no
        // limit, and the count is clamped to the children below.
        cellsX =
            stepX <= 0
                ? INT_MAX
                : std::max(1, int(std::floor((r.width - float(padding.horizontal()) + spacing.x + 0.001f) /
                                             stepX)));
        cellsY = stepY <= 0
                     ? INT_MAX
                     : std::max(1, int(std::floor(
                                       (r.height - float(padding.vertical()) + spacing.y + 0.001f) / stepY)));
    }
    // Relies on the order of GridCorner: odd values are the right corners, and 2 and 3 the lower
    // ones. Reordering the enum would break this.
    int cornerX = int(startCorner) % 2, cornerY = int(startCorner) / 2;
    int perMainAxis, actualX, actualY;
    if (startAxis == GridAxis::Horizontal) {
        // perMainAxis keeps the full line length for wrapping, while actualX and actualY count
        // only the cells in use, so two children in a four-column grid are aligned as a block of
        // two.
        perMainAxis = cellsX;
        actualX = std::clamp(cellsX, 1, std::max(1, n));
        actualY = std::clamp(cellsY, 1, std::max(1, int(std::ceil(float(n) / float(perMainAxis)))));
    } else {
        perMainAxis = cellsY;
        actualY = std::clamp(cellsY, 1, std::max(1, n));
        actualX = std::clamp(cellsX, 1, std::max(1, int(std::ceil(float(n) / float(perMainAxis)))));
    }
    m_columns = n ? actualX : 0;
    m_rows = n ? actualY : 0;
    float needX = float(actualX) * cellSize.x + float(actualX - 1) * spacing.x;
    float needY = float(actualY) * cellSize.y + float(actualY - 1) * spacing.y;
    // Distributes the space left over after the block and padding. startY runs downwards from the
    // top, hence one minus the vertical anchor.
    float startX =
        float(padding.left) + (r.width - needX - float(padding.horizontal())) * AnchorX(childAlignment);
    float startY =
        float(padding.top) + (r.height - needY - float(padding.vertical())) * (1 - AnchorY(childAlignment));

    for (int i = 0; i < n; ++i) {
        int px, py;
        if (startAxis == GridAxis::Horizontal) {
            px = i % perMainAxis;
            py = i / perMainAxis;
        } else {
            px = i / perMainAxis;
            py = i % perMainAxis;
        }
        // Mirrors the index within the used block: with 3 columns, the first child goes to column
        // 2.
        if (cornerX == 1) px = actualX - 1 - px;
        if (cornerY == 1) py = actualY - 1 - py;
        SetChildAlongAxis(children[size_t(i)], 0, startX + (cellSize.x + spacing.x) * float(px), cellSize.x);
        SetChildAlongAxis(children[size_t(i)], 1, startY + (cellSize.y + spacing.y) * float(py), cellSize.y);
    }
}

} // namespace engine
