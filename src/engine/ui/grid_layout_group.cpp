/*
 * Works out how many columns and rows a set of children fills and puts each child into a cell of
 * fixed size. A setter marks the group dirty only when its value really changes, so repeating a
 * setting costs no rebuild. PlaceChildren gets the grid from ShapeFor, insets the whole block with
 * the base class's StartOffset, then sets each child's position and size on both axes.
 */
#include "engine/ui/grid_layout_group.h"

#include <algorithm>
#include <cmath>

#include "engine/core/rect_transform.h"

namespace gf {

void GridLayoutGroup::SetCellSize(Vec2 size) {
    if (size == _cellSize) return;
    _cellSize = size;
    SetDirty();
}
void GridLayoutGroup::SetSpacing(Vec2 spacing) {
    if (spacing == _spacing) return;
    _spacing = spacing;
    SetDirty();
}
void GridLayoutGroup::SetStartCorner(Corner corner) {
    if (corner == _corner) return;
    _corner = corner;
    SetDirty();
}
void GridLayoutGroup::SetStartAxis(StartAxis axis) {
    if (axis == _axis) return;
    _axis = axis;
    SetDirty();
}
void GridLayoutGroup::SetConstraint(Constraint constraint) {
    if (constraint == _constraint) return;
    _constraint = constraint;
    SetDirty();
}
void GridLayoutGroup::SetConstraintCount(int count) {
    if (count == _constraintCount) return;
    _constraintCount = count;
    SetDirty();
}

namespace {
int CeilDiv(int a, int b) {
    // Rounds up without floating point: 7 children in 3 columns give (7 + 2) / 3 = 3 rows. Callers
    // pass a divisor of at least 1.
    return (a + b - 1) / b;
}

// How many cells fit along an axis of the given inner length.
int Fitting(float inner, float cell, float spacing) {
    float step = cell + spacing;
    // Negative spacing can cancel the cell size; one cell is assumed rather than dividing by zero.
    if (step <= 0) return 1;
    // n cells have only n - 1 gaps, so one spacing is added to the length: 320 units with cells of
    // 100 and spacing 10 give 330 / 110 = 3. The small extra keeps rounding error from losing a
    // cell that fits exactly.
    return std::max(1, static_cast<int>(std::floor((inner + spacing + 0.001f) / step)));
}
}  // namespace

GridLayoutGroup::Shape GridLayoutGroup::ShapeFor(int n) const {
    // Besides giving an empty grid, this keeps the upper bounds of the clamps below at 1 or more.
    if (n <= 0) return {};
    int count = std::max(1, _constraintCount);
    int cellsX, cellsY;
    switch (_constraint) {
        case Constraint::FixedColumnCount:
            cellsX = count;
            cellsY = CeilDiv(n, count);
            break;
        case Constraint::FixedRowCount:
            cellsY = count;
            cellsX = CeilDiv(n, count);
            break;
        default: {
            Vec2 size = Rect().Size();
            cellsX = Fitting(size.x - Padding().Horizontal(), _cellSize.x, _spacing.x);
            cellsY = Fitting(size.y - Padding().Vertical(), _cellSize.y, _spacing.y);
            break;
        }
    }
    Shape shape;
    if (_axis == StartAxis::Horizontal) {
        // The axis filled first is settled first, then the other is cut to what the children need:
        // if 4 by 5 cells fit, 6 children use 4 columns and 2 rows.
        shape.columns = std::clamp(cellsX, 1, n);
        shape.rows = std::clamp(cellsY, 1, CeilDiv(n, shape.columns));
    } else {
        // Filling by columns may use fewer than the fixed count: 4 children with 3 fixed columns
        // give 2 rows, hence only 2 columns.
        shape.rows = std::clamp(cellsY, 1, n);
        shape.columns = std::clamp(cellsX, 1, CeilDiv(n, shape.rows));
    }
    return shape;
}

void GridLayoutGroup::PlaceChildren(const std::vector<RectTransform*>& children) {
    int n = static_cast<int>(children.size());
    if (n == 0) return;
    Shape shape = ShapeFor(n);
    float requiredX = shape.columns * _cellSize.x + (shape.columns - 1) * _spacing.x;
    float requiredY = shape.rows * _cellSize.y + (shape.rows - 1) * _spacing.y;
    float startX = StartOffset(0, requiredX);
    float startY = StartOffset(1, requiredY);
    bool fromRight = _corner == Corner::UpperRight || _corner == Corner::LowerRight;
    bool fromBottom = _corner == Corner::LowerLeft || _corner == Corner::LowerRight;
    for (int k = 0; k < n; ++k) {
        int column, row;
        if (_axis == StartAxis::Horizontal) {
            column = k % shape.columns;
            row = k / shape.columns;
        } else {
            column = k / shape.rows;
            row = k % shape.rows;
        }
        // Mirrors the index within the grid, while the block itself stays where the alignment put
        // it: with 3 columns, child 0 lands in column 2.
        if (fromRight) column = shape.columns - 1 - column;
        if (fromBottom) row = shape.rows - 1 - row;
        SetChildAlongAxis(*children[k], 0, startX + (_cellSize.x + _spacing.x) * column, _cellSize.x);
        SetChildAlongAxis(*children[k], 1, startY + (_cellSize.y + _spacing.y) * row, _cellSize.y);
    }
}

}  // namespace gf
