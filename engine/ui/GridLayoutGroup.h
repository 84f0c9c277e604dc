#pragma once
#include "engine/core/EnumNames.h"
#include <vector>

#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/UiRect.h"

namespace engine {

class RectTransform;

// Places the active children (those with a rect transform) of its object in
// a grid of equal cells, in child order, from the start corner along the
// start axis. Each placed child gets top-left anchors, the cell size and the
// anchored position of its cell (its pivot kept). The block of cells sits in
// the padded rect by childAlignment.
class GridLayoutGroup : public Component {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    static constexpr EnumName<Corner> kCornerNames[] = {{Corner::UpperLeft, "UpperLeft"},
                                                        {Corner::UpperRight, "UpperRight"},
                                                        {Corner::LowerLeft, "LowerLeft"},
                                                        {Corner::LowerRight, "LowerRight"}};
    static constexpr EnumName<Axis> kAxisNames[] = {{Axis::Horizontal, "Horizontal"}, {Axis::Vertical, "Vertical"}};
    static constexpr EnumName<Constraint> kConstraintNames[] = {{Constraint::Flexible, "Flexible"},
                                                                {Constraint::FixedColumnCount, "FixedColumnCount"},
                                                                {Constraint::FixedRowCount, "FixedRowCount"}};

    Vec2 cellSize{100.0f, 100.0f};
    Vec2 spacing{0.0f, 0.0f};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;

    static void describe(TypeBuilder<GridLayoutGroup>& t);

    // Lays out the children inside `rect` (this object's rect, own units).
    void arrange(const UiRect& rect);

private:
    std::vector<RectTransform*> m_items;
};

} // namespace engine
