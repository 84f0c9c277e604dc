/*
 * Computes grid cells for the active children and writes them into their rect transforms.
 * arrange() collects the children, works out how many cells fit or are fixed on each axis, aligns
 * the resulting block in the padded rect, then places each child by its index. It sets anchors,
 * size and position but does not compute the children's rects.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void GridLayoutGroup::describe(TypeBuilder<GridLayoutGroup>& t) {
    t.field("cellSize", &GridLayoutGroup::cellSize)
        .field("spacing", &GridLayoutGroup::spacing)
        .field("startCorner", &GridLayoutGroup::startCorner)
        .field("startAxis", &GridLayoutGroup::startAxis)
        .field("constraint", &GridLayoutGroup::constraint)
        .field("constraintCount", &GridLayoutGroup::constraintCount)
        .field("childAlignment", &GridLayoutGroup::childAlignment)
        .field("paddingLeft", &GridLayoutGroup::paddingLeft)
        .field("paddingRight", &GridLayoutGroup::paddingRight)
        .field("paddingTop", &GridLayoutGroup::paddingTop)
        .field("paddingBottom", &GridLayoutGroup::paddingBottom);
    t.rule([](const GridLayoutGroup& g, RuleReport& r) {
        // The count matters only with a fixed constraint; arrange() also raises it to at least 1.
        if (g.constraint != Constraint::Flexible && g.constraintCount < 1)
            r.fail("constraintCount", "must be at least 1 with a fixed column or row count");
        if (g.cellSize.x < 0 || g.cellSize.y < 0) r.fail("cellSize", "must not be negative");
    });
}

static int ceilDiv(int a, int b) { return (a + b - 1) / b; }

void GridLayoutGroup::arrange(const UiRect& rect) {
    m_items.clear();
    for (auto& ch : transform().children())
        if (ch->activeSelf())
            if (auto* rt = ch->getComponent<RectTransform>()) m_items.push_back(rt);
    const int n = static_cast<int>(m_items.size());
    // Leaving here keeps the child count at 1 or more, which the clamps below need as their upper
    // bound.
    if (n == 0) return;

    const float width = rect.width() - paddingLeft - paddingRight;
    const float height = rect.height() - paddingTop - paddingBottom;
    auto fit = [](float space, float cell, float gap) {
        if (cell + gap <= 0) return INT_MAX;
        // A line of k cells has k - 1 gaps, so one gap is added to the space: 320 wide with cells
        // of 100 and gaps of 10 gives 330 / 110 = 3. The 0.001 keeps rounding from losing an exact
        // fit, and a space too small still gets one cell.
        return std::max(1, static_cast<int>(std::floor((space + gap + 0.001f) / (cell + gap))));
    };
    int cellsX, cellsY;
    const int count = std::max(1, constraintCount);
    if (constraint == Constraint::FixedColumnCount) {
        cellsX = count;
        cellsY = ceilDiv(n, cellsX);
    } else if (constraint == Constraint::FixedRowCount) {
        cellsY = count;
        cellsX = ceilDiv(n, cellsY);
    } else {
        cellsX = fit(width, cellSize.x, spacing.x);
        cellsY = fit(height, cellSize.y, spacing.y);
    }

    int perLine, actualX, actualY;
    if (startAxis == Axis::Horizontal) {
        perLine = cellsX;
        // Limits the block to the children there are: two children in a row with room for five are
        // aligned as a block two wide.
        actualX = std::clamp(cellsX, 1, n);
        actualY = std::clamp(cellsY, 1, ceilDiv(n, perLine));
    } else {
        perLine = cellsY;
        actualY = std::clamp(cellsY, 1, n);
        actualX = std::clamp(cellsX, 1, ceilDiv(n, perLine));
    }
    const Vec2 required(actualX * cellSize.x + (actualX - 1) * spacing.x,
                        actualY * cellSize.y + (actualY - 1) * spacing.y);
    // The fraction shares out the spare space: a block 320 wide in a width of 500 at 0.5 starts 90
    // in from the padding.
    const Vec2 align = textAnchorFraction(childAlignment);
    // Measured from the rect's top-left corner, y downwards.
    const Vec2 start(paddingLeft + (width - required.x) * align.x, paddingTop + (height - required.y) * align.y);
    const bool right = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    const bool lower = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;

    for (int i = 0; i < n; ++i) {
        int px, py;
        if (startAxis == Axis::Horizontal) {
            px = i % perLine;
            py = i / perLine;
        } else {
            py = i % perLine;
            px = i / perLine;
        }
        // Mirrors the index within the block, so column 0 of three becomes column 2 and filling
        // runs from the right.
        if (right) px = actualX - 1 - px;
        if (lower) py = actualY - 1 - py;
        const float x = start.x + (cellSize.x + spacing.x) * px;
        const float y = start.y + (cellSize.y + spacing.y) * py;
        RectTransform* rt = m_items[static_cast<size_t>(i)];
        rt->anchorMin = rt->anchorMax = Vec2(0.0f, 1.0f);
        rt->sizeDelta = cellSize;
        // Anchored y points up from the top-left anchor, hence the minus, and the pivot is counted
        // from the cell's bottom, hence 1 - pivot.y. A cell of 100 at x 110, y 0 with a centred
        // pivot gets (160, -50).
        rt->anchoredPosition = Vec2(x + rt->pivot.x * cellSize.x, -(y + (1.0f - rt->pivot.y) * cellSize.y));
    }
}

} // namespace engine
