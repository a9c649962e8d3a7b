/*
 * Checks how the board fits its grid into the band that holds it, and how layout cells, world
 * positions and stored cells map to each other. The fixture builds a 1000 x 1000 band at (40,
 * 300), and most expected numbers follow from that. Layout rows count from the bottom while grid
 * rows count from the top, so several tests flip y between the two. The later tests cover the
 * board's life cycle: what Initialize creates, what Terminate leaves behind, and when Resized is
 * raised.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "board_fixture.h"

namespace gf {
namespace {

using test::BoardTest;
using test::Near;

// The smaller fit wins: 1000 / 10 = 100 by width against 1000 / 8 = 125 by height. Eight rows of
// 100 use 800, and the board sits at the top of the band, so 200 stay free below.
TEST_F(BoardTest, TenByEightFillsTheWidthAndLeavesTheSpareHeightBelow) {
    Initialize(10, 8);
    EXPECT_EQ(parts.gridLayoutGroup->CellSize(), (Vec2{100, 100}));
    EXPECT_EQ(parts.gridLayoutGroup->ConstraintCount(), 10);
    EXPECT_EQ(board->Rect().Size(), (Vec2{1000, 800}));
    auto corners = board->Rect().GetWorldCorners();  // bottom-left, top-left, top-right, bottom-right
    EXPECT_TRUE(Near(corners[1], {kBandOrigin.x, kBandOrigin.y + 1000, 0}));
    EXPECT_TRUE(Near(corners[0], {kBandOrigin.x, kBandOrigin.y + 200, 0}));
    EXPECT_EQ(board->GetRefs().gridRectTransform->Size(), (Vec2{1000, 800}));
}

// Here the height limits the cells: 1000 / 10 = 100 against 1000 / 5 = 200. The grid is 500 wide,
// which leaves (1000 - 500) / 2 = 250 on each side.
TEST_F(BoardTest, NarrowGridIsCentredHorizontally) {
    Initialize(5, 10);
    EXPECT_EQ(parts.gridLayoutGroup->CellSize(), (Vec2{100, 100}));
    auto corners = board->Rect().GetWorldCorners();
    EXPECT_TRUE(Near(corners[0], {kBandOrigin.x + 250, kBandOrigin.y, 0}));
    EXPECT_TRUE(Near(corners[2], {kBandOrigin.x + 750, kBandOrigin.y + 1000, 0}));
}

// Halving the width gives 500 / 10 = 50 per cell. No frame is stepped in between, so the new size
// must be readable straight after the change.
TEST_F(BoardTest, ContainerResizeRefitsTheCells) {
    Initialize(10, 8);
    band->Rect().SetSizeDelta({500, 1000});
    EXPECT_EQ(parts.gridLayoutGroup->CellSize(), (Vec2{50, 50}));
    EXPECT_EQ(board->Rect().Size(), (Vec2{500, 400}));
}

TEST_F(BoardTest, LaidOutCellsSitWhereTheGeometrySaysAndEveryCellRoundTrips) {
    for (auto [columns, rows] : {std::pair{10, 8}, std::pair{6, 8}, std::pair{7, 7}}) {
        SCOPED_TRACE(testing::Message() << columns << " x " << rows);
        Initialize(columns, rows);
        // A frame passes before the cells' own positions are read, since the layout places them.
        Step();
        for (int x = 0; x < columns; ++x) {
            for (int y = 0; y < rows; ++y) {
                CoordinatesInt layout{x, y};
                Vec3 world = board->GetCellWorldPosition(layout);
                EXPECT_EQ(board->GetCellCoordinates(world), layout);
                // Cells[x][grid y] is placed by the layout at the same centre.
                Cell* cell = board->Cells()[x][rows - 1 - y];
                EXPECT_TRUE(Near(cell->GetRectTransform().WorldPosition(), world));
            }
        }
        // Each size starts from an ended board, so cells of the previous grid do not mix with the
        // next.
        board->Terminate();
        Step();
    }
}

class BoardMarginTest : public BoardTest {
protected:
    BoardMarginTest() : BoardTest({1000, 1000}, 30) {}
};

// The margin comes off both sides before dividing: (1000 - 2 * 30) / 8 = 117.5. The board's height
// adds it back: 6 * 117.5 + 60 = 765.
TEST_F(BoardMarginTest, MarginsShrinkTheCellsAndStillRoundTrip) {
    Initialize(8, 6);
    EXPECT_EQ(parts.gridLayoutGroup->CellSize(), (Vec2{117.5f, 117.5f}));
    EXPECT_EQ(board->Rect().Size(), (Vec2{1000, 6 * 117.5f + 60}));
    Step();
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 6; ++y) {
            Vec3 world = board->GetCellWorldPosition({x, y});
            EXPECT_EQ(board->GetCellCoordinates(world), (CoordinatesInt{x, y}));
            EXPECT_TRUE(Near(board->Cells()[x][5 - y]->GetRectTransform().WorldPosition(), world));
        }
}

// Halves go to the even neighbour: 0.5 gives 0, while 1.5 and 2.5 both give 2. Results outside the
// grid are then clamped, so (9.5, 7.5) rounds to (10, 8) and ends at (9, 7).
TEST_F(BoardTest, HalfwayPointsRoundToEvenAndOutsidePointsClamp) {
    Initialize(10, 8);  // cells of 100, grid from (40, 500) to (1040, 1300)
    Vec2 origin = Screen({0, 0});
    struct Case {
        Vec2 offset;  // from the centre of layout cell (0, 0), in cells
        CoordinatesInt expected;
    };
    const Case cases[] = {
        {{0.5f, 0}, {0, 0}},    {{1.5f, 0}, {2, 0}},  {{2.5f, 0}, {2, 0}}, {{0.49f, 0}, {0, 0}},
        {{0.51f, 0}, {1, 0}},   {{0, 0.5f}, {0, 0}},  {{0, 1.5f}, {0, 2}}, {{-3, 2}, {0, 2}},
        {{4, 40}, {4, 7}},      {{4, -9}, {4, 0}},    {{99, 99}, {9, 7}},  {{-99, -99}, {0, 0}},
        {{9.5f, 7.5f}, {9, 7}}, {{-0.5f, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        Vec2 p = origin + c.offset * 100.0f;
        // The z of 123 shows that depth has no influence on the cell found.
        EXPECT_EQ(board->GetCellCoordinates({p.x, p.y, 123}), c.expected) << c.offset.x << ", " << c.offset.y;
    }
}

// The flip is rows - 1 - y, so with eight rows 0 becomes 7 and 3 becomes 4. It is its own inverse,
// which is why the same call is checked in both directions.
TEST_F(BoardTest, LayoutRowsCountFromTheBottom) {
    Initialize(4, 8);
    struct Case {
        CoordinatesInt layout, grid;
    };
    for (Case c : {Case{{2, 0}, {2, 7}}, Case{{2, 7}, {2, 0}}, Case{{0, 3}, {0, 4}}}) {
        EXPECT_EQ(board->FlipY(c.layout), c.grid);
        EXPECT_EQ(board->FlipY(c.grid), c.layout);
        // Emptied each round so that front() is the value just added.
        board->ClearSelectedValues(board->GetDragContext());
        board->AddSelectedValue(board->GetDragContext(), c.layout);
        const auto& value = board->GetDragContext().selectedValues.front();
        EXPECT_EQ(value.Coordinates, c.grid);
        EXPECT_EQ(value.Cell, board->Cells()[c.grid.x][c.grid.y]);
    }
    // The top-left cell of the level file is the top row on screen.
    EXPECT_GT(board->Cells()[0][0]->GetRectTransform().WorldPosition().y, Screen({0, 6}).y);
}

TEST_F(BoardTest, InitializeBuildsOneCellPerLetterColumnByColumn) {
    Level::Grid grid = test::MakeGrid(3, 2);
    // Called directly and not through the fixture's helper, which would set the scales to 1 and
    // hide that new cells start at scale 0.
    board->Initialize(grid, {{1, 1}});
    ASSERT_TRUE(board->HasCells());
    ASSERT_EQ(board->Columns(), 3);
    ASSERT_EQ(board->Rows(), 2);
    auto& gridObject = board->GetRefs().gridRectTransform->GetObject();
    ASSERT_EQ(gridObject.ChildCount(), 6u);
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 2; ++y) {
            Cell* cell = board->GetCell({x, y});
            EXPECT_EQ(cell->Value(), grid.At(x, y));
            // Children are ordered column by column: with two rows, cell (2, 1) is child 2 * 2 + 1
            // = 5.
            EXPECT_EQ(gridObject.Child(static_cast<std::size_t>(x * 2 + y)), &cell->GetObject());
            EXPECT_EQ(cell->GetRectTransform().LocalScale(), (Vec3{0, 0, 0}));
            EXPECT_EQ(cell->GetText().GetColor(), config.cell.deselectedColor);
        }
    EXPECT_EQ(board->UnneededCoordinates(), (std::vector<CoordinatesInt>{{1, 1}}));
    // GetCell refuses coordinates outside the grid, on either axis and below zero, whereas
    // GetCellCoordinates clamps.
    EXPECT_THROW(board->GetCell({3, 0}), std::out_of_range);
    EXPECT_THROW(board->GetCell({0, -1}), std::out_of_range);
}

TEST_F(BoardTest, TerminateRemovesCellsAndBarsAndLaterResizesDoNothing) {
    Initialize(6, 6);
    Confirmer().answer = [](const Board::Selection&) { return true; };
    Down(Screen({0, 0}));
    Move(Screen({3, 0}));
    Up(Screen({3, 0}));
    ASSERT_EQ(board->Highlights().size(), 1u);
    // These references become empty once their object is destroyed, so they can be tested after
    // Terminate, when raw pointers could dangle.
    Ref<Object> bar = &board->Highlights().front()->GetObject();
    Ref<Object> cell = &board->Cells()[0][0]->GetObject();

    board->Terminate();
    Step();
    EXPECT_FALSE(board->HasCells());
    EXPECT_TRUE(board->Cells().empty());
    EXPECT_TRUE(board->Highlights().empty());
    EXPECT_FALSE(bar);
    ASSERT_TRUE(cell) << "a cell stays, hidden, for the next level";
    EXPECT_FALSE(cell->ActiveSelf());
    EXPECT_EQ(parts.gridLayoutGroup->CellSize(), (Vec2{0, 0}));
    int resized = 0;
    auto c = board->Resized.Add([&](const RectTransform&) { ++resized; });
    // With no grid there is nothing to fit: the cell size stays zero and listeners are not told.
    band->Rect().SetSizeDelta({700, 900});
    EXPECT_EQ(parts.gridLayoutGroup->CellSize(), (Vec2{0, 0}));
    EXPECT_EQ(resized, 0);
}

TEST_F(BoardTest, ResizedReportsTheBoardRectangle) {
    Vec2 reported{};
    int raised = 0;
    auto c = board->Resized.Add([&](const RectTransform& r) {
        reported = r.Size();
        ++raised;
    });
    int initialized = 0;
    auto i = board->Initialized.Add([&] { ++initialized; });
    Initialize(10, 8);
    EXPECT_EQ(initialized, 1);
    // One Initialize raises Resized once, with the final size, so listeners see no intermediate
    // rectangle.
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(reported, (Vec2{1000, 800}));
}

}  // namespace
}  // namespace gf
