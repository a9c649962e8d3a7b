#pragma once

#include "engine/ui/layout_group.h"

namespace gf {

// Places children in cells of a fixed size. With a fixed column count C and n children there are
// ceil(n / C) rows. Start axis Vertical fills column by column (child k: column k / rows, row
// k mod rows); Horizontal fills row by row. Counting starts at the start corner, inside the padding.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class StartAxis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vec2 CellSize() const { return _cellSize; }
    void SetCellSize(Vec2 size);
    Vec2 Spacing() const { return _spacing; }
    void SetSpacing(Vec2 spacing);
    Corner StartCorner() const { return _corner; }
    void SetStartCorner(Corner corner);
    StartAxis GetStartAxis() const { return _axis; }
    void SetStartAxis(StartAxis axis);
    Constraint GetConstraint() const { return _constraint; }
    void SetConstraint(Constraint constraint);
    // Columns (FixedColumnCount) or rows (FixedRowCount); values below 1 count as 1.
    int ConstraintCount() const { return _constraintCount; }
    void SetConstraintCount(int count);

    // The grid's shape for `n` children: x = columns, y = rows actually used.
    struct Shape {
        int columns = 0, rows = 0;
    };
    Shape ShapeFor(int n) const;

protected:
    void PlaceChildren(const std::vector<RectTransform*>& children) override;

private:
    Vec2 _cellSize{100, 100};
    Vec2 _spacing{0, 0};
    Corner _corner = Corner::UpperLeft;
    StartAxis _axis = StartAxis::Horizontal;
    Constraint _constraint = Constraint::Flexible;
    int _constraintCount = 2;
};

}  // namespace gf
