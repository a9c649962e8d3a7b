/*
 * Checks where layout groups place and size their children, and when the layout system does so.
 * Some tests call RebuildLayout or ShapeFor directly and so look at the arithmetic alone; the
 * others change something and call Step, which shows whether the change marked the group dirty and
 * whether one frame is enough to settle it. Positions are compared as insets from the parent's
 * upper-left corner, which keeps the expected numbers free of pivots and anchors.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/ui/grid_layout_group.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_system.h"
#include "engine/ui/vertical_layout_group.h"
#include "ui_fixture.h"

namespace gf {
namespace {

using test::Near;

class LayoutTest : public test::UiTest {
protected:
    // A container of `size` with its pivot at the centre, like the board's grid.
    Object* MakeContainer(Vec2 size) {
        Object* canvas = MakeCanvas("Canvas");
        Object* o = canvas->CreateChild("Container");
        // A new child has point anchors, so its size delta is its size whatever the canvas
        // measures.
        o->Rect().SetSizeDelta(size);
        return o;
    }
    std::vector<Object*> AddChildren(Object* parent, int n) {
        std::vector<Object*> out;
        for (int i = 0; i < n; ++i) out.push_back(parent->CreateChild("Child"));
        return out;
    }
    // The child's left and top insets from its parent's rect, and its size.
    static Vec2 Inset(const Object* child) {
        // Corner 1 is the upper-left one; the local matrix takes it into the parent's space, where
        // y grows upwards, so the top inset is the parent's top minus the child's. In a centred
        // 300 x 300 parent, a corner at (-50, 150) gives (-50 + 150, 150 - 150) = (100, 0).
        const auto& r = child->Rect();
        gf::Rect parent = child->Parent()->Rect().GetRect();
        Vec3 topLeft = r.LocalMatrix().TransformPoint(r.GetLocalCorners()[1]);
        return {topLeft.x - parent.x, parent.y + parent.height - topLeft.y};
    }
};

TEST_F(LayoutTest, GridWithVerticalStartAxisFillsColumnByColumn) {
    // The board's case: 10 columns x 8 rows, children created column-major, the grid's rect
    // exactly the cells plus the margins.
    Object* grid = MakeContainer({10 + 5 + 980, 20 + 15 + 760});
    auto* layout = grid->AddComponent<GridLayoutGroup>();
    // The order is left, right, top, bottom. With 10 x 98 and 8 x 95 for the cells this fills the
    // container exactly, so alignment has no spare room to shift the block.
    layout->SetPadding({10, 5, 20, 15});
    layout->SetCellSize({98, 95});
    layout->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    layout->SetConstraintCount(10);
    layout->SetStartAxis(GridLayoutGroup::StartAxis::Vertical);
    auto cells = AddChildren(grid, 80);
    layout->RebuildLayout();
    for (int k = 0; k < 80; ++k) {
        // Children run down a column before the next one starts: child 17 is in column 2, row 1,
        // with inset (10 + 196, 20 + 95) = (206, 115).
        int column = k / 8, row = k % 8;
        EXPECT_TRUE(Near(Inset(cells[k]), Vec2{10.0f + column * 98, 20.0f + row * 95})) << k;
        EXPECT_TRUE(Near(cells[k]->Rect().Size(), Vec2{98, 95})) << k;
        // The centre agrees with the board's cell geometry (rows counted from the bottom there).
        Vec3 centre =
            cells[k]->Rect().LocalMatrix().TransformPoint({0, 0, 0}) +
            Vec3{(0.5f - cells[k]->Rect().Pivot().x) * 98, (0.5f - cells[k]->Rect().Pivot().y) * 95, 0};
        gf::Rect g = grid->Rect().GetRect();
        // Row 0 is the top row here but row 7 when counted from the bottom, and the grid's origin
        // is its centre. For child 0 this gives x = 10 - 497.5 + 49 = -438.5 and y = 665 + 15 -
        // 397.5 + 47.5 = 330.
        Vec2 expected{98.0f * column + 10 - g.width / 2 + 49, 95.0f * (7 - row) + 15 - g.height / 2 + 47.5f};
        EXPECT_TRUE(Near(centre.xy(), expected)) << k;
    }
    EXPECT_EQ(layout->ShapeFor(80).columns, 10);
    EXPECT_EQ(layout->ShapeFor(80).rows, 8);
}

struct GridCase {
    const char* name;
    GridLayoutGroup::StartAxis axis;
    GridLayoutGroup::Corner corner;
    int columns, children;
    Vec2 spacing;
    // Expected (column, row) of each child, counted from the upper-left.
    std::vector<std::pair<int, int>> cells;
};

TEST_F(LayoutTest, GridAxesCornersAndSpacing) {
    using Axis = GridLayoutGroup::StartAxis;
    using Corner = GridLayoutGroup::Corner;
    // The corner says where child 0 goes and the axis which way the next one follows. Three
    // columns and 5 children need 2 rows, so the vertical fill runs 2, 2, 1. From the lower-right,
    // 4 children in 2 columns start at (1, 1), go up to (1, 0) and then move to the left column.
    const GridCase cases[] = {
        {"horizontal",
         Axis::Horizontal,
         Corner::UpperLeft,
         3,
         5,
         {0, 0},
         {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}}},
        {"vertical, last column short",
         Axis::Vertical,
         Corner::UpperLeft,
         3,
         5,
         {0, 0},
         {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}}},
        {"vertical from the lower-right",
         Axis::Vertical,
         Corner::LowerRight,
         2,
         4,
         {0, 0},
         {{1, 1}, {1, 0}, {0, 1}, {0, 0}}},
        {"horizontal from the upper-right, spaced",
         Axis::Horizontal,
         Corner::UpperRight,
         2,
         3,
         {5, 7},
         {{1, 0}, {0, 0}, {1, 1}}},
    };
    for (const auto& c : cases) {
        Object* grid = MakeContainer({600, 600});
        auto* layout = grid->AddComponent<GridLayoutGroup>();
        layout->SetCellSize({50, 40});
        layout->SetSpacing(c.spacing);
        layout->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
        layout->SetConstraintCount(c.columns);
        layout->SetStartAxis(c.axis);
        layout->SetStartCorner(c.corner);
        auto children = AddChildren(grid, c.children);
        layout->RebuildLayout();
        for (int k = 0; k < c.children; ++k) {
            auto [col, row] = c.cells[k];
            // Spacing counts between cells and not before the first: with spacing (5, 7), cell (1,
            // 1) is at (55, 47).
            EXPECT_TRUE(Near(Inset(children[k]), Vec2{col * (50 + c.spacing.x), row * (40 + c.spacing.y)}))
                << c.name << " child " << k;
        }
        grid->Destroy();
    }
}

struct ShapeCase {
    GridLayoutGroup::Constraint constraint;
    int count;
    GridLayoutGroup::StartAxis axis;
    int children;
    int columns, rows;
};

// A fixed count sets one side and the other is rounded up: 10 children in 4 rows need 3 columns. A
// column count of 0 acts as 1, and no children give a 0 x 0 shape. Flexible fills the start axis
// to what fits, so 23 children give 10 x 3 horizontally, but 6 rows and 4 columns vertically.
TEST_F(LayoutTest, GridShapeForEachConstraint) {
    using C = GridLayoutGroup::Constraint;
    using A = GridLayoutGroup::StartAxis;
    // Container 620 x 330, padding 10 all round, cells 50 x 40, spacing 10: 10 fit across, 6 down.
    const ShapeCase cases[] = {
        {C::FixedColumnCount, 10, A::Vertical, 80, 10, 8}, {C::FixedColumnCount, 3, A::Horizontal, 7, 3, 3},
        {C::FixedColumnCount, 0, A::Horizontal, 3, 1, 3},  {C::FixedRowCount, 4, A::Vertical, 10, 3, 4},
        {C::FixedRowCount, 4, A::Horizontal, 10, 3, 4},    {C::Flexible, 0, A::Horizontal, 23, 10, 3},
        {C::Flexible, 0, A::Vertical, 23, 4, 6},           {C::Flexible, 0, A::Horizontal, 4, 4, 1},
        {C::FixedColumnCount, 5, A::Vertical, 0, 0, 0},
    };
    Object* grid = MakeContainer({620, 330});
    auto* layout = grid->AddComponent<GridLayoutGroup>();
    // One gap is added back because the last cell needs none after it: (620 - 20 + 10) / 60 = 10.2
    // across and (330 - 20 + 10) / 50 = 6.4 down, both rounded down.
    layout->SetPadding({10, 10, 10, 10});
    layout->SetCellSize({50, 40});
    layout->SetSpacing({10, 10});
    for (const auto& c : cases) {
        layout->SetConstraint(c.constraint);
        layout->SetConstraintCount(c.count);
        layout->SetStartAxis(c.axis);
        auto shape = layout->ShapeFor(c.children);
        EXPECT_EQ(shape.columns, c.columns) << c.children << " children, count " << c.count;
        EXPECT_EQ(shape.rows, c.rows) << c.children << " children, count " << c.count;
    }
}

TEST_F(LayoutTest, SystemRebuildsOnlyWhenSomethingChanged) {
    Object* grid = MakeContainer({300, 300});
    auto* layout = grid->AddComponent<GridLayoutGroup>();
    layout->SetCellSize({100, 100});
    layout->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    layout->SetConstraintCount(3);
    auto children = AddChildren(grid, 2);
    Step();
    EXPECT_TRUE(Near(Inset(children[1]), Vec2{100, 0}));

    // A still frame leaves the children where they are, even when moved by hand (a tween, say).
    children[1]->Rect().SetAnchoredPosition(children[1]->Rect().AnchoredPosition() + Vec2{0, -33});
    Step();
    // Still 33 lower than the layout put it, so the frame did not rebuild the group.
    EXPECT_TRUE(Near(Inset(children[1]), Vec2{100, 33}));

    // Each of these makes the group dirty; the next frame places the children again.
    struct Change {
        const char* name;
        std::function<void()> apply;
        // Expected inset of children[1], which moves from slot to slot as others are hidden,
        // shown, added or destroyed before it.
        Vec2 secondChild;
    };
    Object* added = nullptr;
    // The changes build on one another, so their order matters: the 90-wide cells stay for the
    // later entries, and the child destroyed is the one added just before. With that child in
    // front, children[1] is third, at 2 x 90 = 180.
    const Change changes[] = {
        {"cell size",
         [&] {
             layout->SetCellSize({90, 90});
         },
         {90, 0}},
        {"first child hidden", [&] { children[0]->SetActive(false); }, {0, 0}},
        {"first child shown", [&] { children[0]->SetActive(true); }, {90, 0}},
        {"child added in front",
         [&] {
             added = grid->CreateChild("Added");
             added->SetAsFirstSibling();
         },
         {180, 0}},
        {"child destroyed", [&] { added->Destroy(); }, {90, 0}},
        {"padding",
         [&] {
             layout->SetPadding({4, 0, 6, 0});
         },
         {94, 6}},
    };
    for (const auto& change : changes) {
        change.apply();
        Step();
        Step();  // a destroy lands at the end of the frame; the next frame's layout sees it
        EXPECT_TRUE(Near(Inset(children[1]), change.secondChild)) << change.name;
    }

    // A change of the group's own rect re-aligns a centred block.
    layout->SetChildAlignment(ChildAlignment::UpperCenter);
    layout->SetPadding({});
    Step();
    // The centred block is as wide as the columns in use, 2 x 90 = 180, and not the 3 columns
    // allowed, which would give 15 instead of 60.
    EXPECT_TRUE(Near(Inset(children[0]), Vec2{(300 - 180) / 2.0f, 0}));
    // No setter of the group is called here, so the size change alone has to mark it dirty.
    grid->Rect().SetSizeDelta({500, 300});
    Step();
    EXPECT_TRUE(Near(Inset(children[0]), Vec2{(500 - 180) / 2.0f, 0}));
}

TEST_F(LayoutTest, InactiveGroupWaitsAndDestroyedGroupIsForgotten) {
    Object* grid = MakeContainer({300, 300});
    auto* layout = grid->AddComponent<GridLayoutGroup>();
    layout->SetCellSize({100, 100});
    layout->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    layout->SetConstraintCount(3);
    grid->SetActive(false);
    auto children = AddChildren(grid, 2);
    // A position no layout would produce, so it shows whether the inactive group was skipped. Once
    // active again, the group still has its pending rebuild.
    children[1]->Rect().SetAnchoredPosition({1, 1});
    Step();
    EXPECT_TRUE(Near(children[1]->Rect().AnchoredPosition(), Vec2{1, 1}));
    grid->SetActive(true);
    Step();
    EXPECT_TRUE(Near(Inset(children[1]), Vec2{100, 0}));
    grid->Destroy();
    // The destroy lands at the end of the first frame; the second runs with the group already
    // gone.
    Step(2);
    LayoutSystem::Of(*engine).RebuildDirty();  // must not touch the destroyed group
}

TEST_F(LayoutTest, NestedGroupSettlesInTheSameFrame) {
    // An inner grid (created first, so registered first) sized by an outer vertical layout.
    Object* outer = MakeContainer({400, 400});
    Object* inner = outer->CreateChild("Inner");
    auto* grid = inner->AddComponent<GridLayoutGroup>();
    grid->SetCellSize({100, 100});
    grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(1);
    grid->SetChildAlignment(ChildAlignment::UpperCenter);
    Object* cell = inner->CreateChild("Cell");
    // Added after the inner grid's component, so working in order of registration would place the
    // cell before the inner width is known. The outer group has to go first for one frame to be
    // enough.
    auto* column = outer->AddComponent<VerticalLayoutGroup>();
    column->SetControlChildWidth(true);
    column->SetForceExpandWidth(true);
    Step();
    // The inner grid is widened to 400, so its single 100-wide cell is centred at (400 - 100) / 2.
    EXPECT_TRUE(Near(Inset(cell), Vec2{150, 0}));
    outer->Rect().SetSizeDelta({600, 400});
    Step();
    // The width follows the outer group while the height stays 100, since the column does not
    // control heights.
    EXPECT_TRUE(Near(inner->Rect().Size(), Vec2{600, 100}));
    EXPECT_TRUE(Near(Inset(cell), Vec2{250, 0}));
}

// Reports a fixed preferred size that differs from the object's own rect, so a result shows which
// of the two the group used. It matters when the group controls that dimension.
class FixedPreferred : public Component, public ILayoutElement {
public:
    explicit FixedPreferred(Vec2 size) : _size(size) {}
    float PreferredWidth() override { return _size.x; }
    float PreferredHeight() override { return _size.y; }

private:
    Vec2 _size;
};

struct VerticalCase {
    const char* name;
    bool controlWidth, controlHeight, expandWidth, expandHeight;
    ChildAlignment alignment;
    // Left inset, top inset and size of each of the three children.
    Vec2 insets[3];
    Vec2 sizes[3];
};

TEST_F(LayoutTest, VerticalStacksFromTheTop) {
    // Group 400 x 500, padding left 10 right 30 top 20 bottom 40: inner 360 x 440, spacing 10.
    // Children: own sizes 100x100, 200x50, 100x100; the middle one prefers 150 x 80.
    const VerticalCase cases[] = {
        {"own sizes, upper left",
         false,
         false,
         false,
         false,
         ChildAlignment::UpperLeft,
         {{10, 20}, {10, 130}, {10, 190}},
         {{100, 100}, {200, 50}, {100, 100}}},
        {"own sizes, middle centre",
         false,
         false,
         false,
         false,
         ChildAlignment::MiddleCenter,
         {{140, 105}, {90, 215}, {140, 275}},
         {{100, 100}, {200, 50}, {100, 100}}},
        {"widths expanded",
         true,
         false,
         true,
         false,
         ChildAlignment::UpperLeft,
         {{10, 20}, {10, 130}, {10, 190}},
         {{360, 100}, {360, 50}, {360, 100}}},
        {"preferred sizes",
         true,
         true,
         false,
         false,
         ChildAlignment::UpperLeft,
         {{10, 20}, {10, 130}, {10, 220}},
         {{100, 100}, {150, 80}, {100, 100}}},
        // Spare height 440 - 280 - 20 = 140 shared out: 46.67 each.
        {"heights expanded",
         true,
         true,
         true,
         true,
         ChildAlignment::UpperLeft,
         {{10, 20}, {10, 176.667f}, {10, 313.333f}},
         {{360, 146.667f}, {360, 126.667f}, {360, 146.667f}}},
    };
    // Worked numbers for the middle-centre case: the heights 100 + 50 + 100 and two gaps take 270
    // of 440, so the stack starts at 20 + 170 / 2 = 105. A 100-wide child is inset 10 + (360 -
    // 100) / 2 = 140, the 200-wide one 90.
    for (const auto& c : cases) {
        Object* group = MakeContainer({400, 500});
        auto* layout = group->AddComponent<VerticalLayoutGroup>();
        layout->SetPadding({10, 30, 20, 40});
        layout->SetSpacing(10);
        layout->SetChildAlignment(c.alignment);
        layout->SetControlChildWidth(c.controlWidth);
        layout->SetControlChildHeight(c.controlHeight);
        layout->SetForceExpandWidth(c.expandWidth);
        layout->SetForceExpandHeight(c.expandHeight);
        Object* a = group->CreateChild("A");
        Object* b = group->CreateChild("B");
        b->Rect().SetSizeDelta({200, 50});
        b->AddComponent<FixedPreferred>(Vec2{150, 80});
        // Sits between the second and third visible children; if it took a slot or a gap, the
        // third one's top inset would be too large.
        Object* hidden = group->CreateChild("Hidden");
        hidden->SetActive(false);
        Object* d = group->CreateChild("C");
        layout->RebuildLayout();
        Object* children[] = {a, b, d};
        for (int i = 0; i < 3; ++i) {
            // A wider tolerance, because the expected thirds are written with three decimals.
            EXPECT_TRUE(Near(Inset(children[i]), c.insets[i], 1e-2f)) << c.name << " child " << i;
            EXPECT_TRUE(Near(children[i]->Rect().Size(), c.sizes[i], 1e-2f)) << c.name << " child " << i;
        }
        group->Destroy();
    }
}

}  // namespace
}  // namespace gf
