/*
 * Exercises word selection on the board, from the snapping arithmetic to whole drags. Some tests
 * queue pointer events and step the engine, as a player's finger would. Others call DragBegin,
 * Drag and DragEnd directly with a context, which needs no events. On release of a player's drag
 * the bound confirmer decides whether the bar stays, and ValuesSelected reports the selection
 * along the way. Later tests cover the mask, the idle timer, the palette, and comparing contexts.
 * Screen and Layout use coordinates counted from the bottom, while GetCell counts rows from the
 * top.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

#include "board_fixture.h"
#include "engine/core/rect_transform.h"
#include "ui/rounded_image.h"

namespace gf {
namespace {

using test::BoardTest;
using test::Near;
using Coords = std::vector<CoordinatesInt>;

// The angle is divided by 45 and rounded half to even, so a boundary goes to the horizontal or
// vertical direction: 22.5 / 45 = 0.5 gives 0 (right), and 67.5 / 45 = 1.5 gives 2 (up). A
// diagonal needs an angle strictly between its boundaries.
TEST(BoardSnapping, SectorsAndTheirBoundariesGoToTheEvenNeighbour) {
    struct Case {
        float degrees;
        CoordinatesInt step;
    };
    const Case cases[] = {
        {0, Board::DirectionRight},          {22.4f, Board::DirectionRight},
        {22.5f, Board::DirectionRight},      {-22.5f, Board::DirectionRight},
        {22.6f, Board::DirectionRightUp},    {67.4f, Board::DirectionRightUp},
        {67.5f, Board::DirectionUp},         {112.5f, Board::DirectionUp},
        {112.6f, Board::DirectionLeftUp},    {157.4f, Board::DirectionLeftUp},
        {157.5f, Board::DirectionLeft},      {180, Board::DirectionLeft},
        {-157.5f, Board::DirectionLeft},     {-157.4f, Board::DirectionLeftDown},
        {-112.6f, Board::DirectionLeftDown}, {-112.5f, Board::DirectionDown},
        {-67.5f, Board::DirectionDown},      {-67.4f, Board::DirectionRightDown},
        {-22.6f, Board::DirectionRightDown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Board::DegreesToDirection8(Board::SnapDegrees(c.degrees)), c.step) << c.degrees;

    // A finger that has not left its cell has no direction, and zero is returned for it.
    EXPECT_EQ(Board::SnappedDegrees(0, 0), 0);
    EXPECT_EQ(Board::SnappedDegrees(2, 1), 45);    // 26.6 degrees
    EXPECT_EQ(Board::SnappedDegrees(3, 1), 0);     // 18.4 degrees
    EXPECT_EQ(Board::SnappedDegrees(-1, 0), 180);  // atan2 gives +180 on the negative x axis
    EXPECT_EQ(Board::SnappedDegrees(-2, -2), -135);
}

// Angles are brought into one turn before the lookup: 405 becomes 45, and -45 becomes 315. What is
// then not a multiple of 45 is refused.
TEST(BoardSnapping, DirectionsNormaliseAndRefuseOtherAngles) {
    EXPECT_EQ(Board::DegreesToDirection8(-45), Board::DirectionRightDown);
    EXPECT_EQ(Board::DegreesToDirection8(-180), Board::DirectionLeft);
    EXPECT_EQ(Board::DegreesToDirection8(405), Board::DirectionRightUp);
    EXPECT_EQ(Board::DegreesToDirection8(270), Board::DirectionDown);
    try {
        Board::DegreesToDirection8(-350);
        FAIL() << "expected a failure";
    } catch (const std::invalid_argument& e) {
        // The message carries the normalised angle, -350 + 360 = 10, and not the one passed in.
        EXPECT_STREQ(e.what(), "Invalid degrees 10");
    }
}

// The number of steps is the larger of the two distances, taken in the snapped direction. From (3,
// 4) to (5, 5) the angle of 26.6 degrees snaps to 45 and asks for two steps, but the second would
// land on row 6 of a six-row grid, so the walk ends at (4, 5).
TEST_F(BoardTest, DragWalksInTheSnappedDirectionAndStopsAtTheEdge) {
    Initialize(6, 6);
    struct Case {
        CoordinatesInt press, finger;
        Coords expected;
    };
    const Case cases[] = {
        {{3, 4}, {5, 5}, {{3, 4}, {4, 5}}},                  // (1, 1) would leave the grid after one step
        {{0, 0}, {3, 1}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},  // 18.4 degrees snaps to the right
        {{2, 2}, {2, 2}, {{2, 2}}},                          // back over the pressed cell
        {{4, 1}, {1, 4}, {{4, 1}, {3, 2}, {2, 3}, {1, 4}}},  // up and to the left
        {{3, 3}, {3, 0}, {{3, 3}, {3, 2}, {3, 1}, {3, 0}}},  // straight down
        {{1, 1}, {2, 5}, {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}}},  // 76 degrees: up, n = 4
    };
    for (const Case& c : cases) {
        board->DragBegin(Vec3(Screen(c.press)), board->GetDragContext(), false);
        board->Drag(Vec3(Screen(c.finger)), Vec3(Screen(c.press)), board->GetDragContext(), false);
        EXPECT_EQ(Layout(board->GetDragContext().selectedValues), c.expected)
            << c.press.x << "," << c.press.y << " -> " << c.finger.x << "," << c.finger.y;
        // Ending the drag empties the context, so the next case does not start with this one's
        // cells.
        board->DragEnd(false, board->GetDragContext());
    }
    // Far beyond the right edge along the pressed row: the finger is clamped to the last column.
    board->DragBegin(Vec3(Screen({1, 2})), board->GetDragContext(), false);
    // The clamped finger is in column 5, four columns from the press, so five cells are selected
    // including the pressed one.
    board->Drag({5000, Screen({1, 2}).y, 0}, Vec3(Screen({1, 2})), board->GetDragContext(), false);
    EXPECT_EQ(Layout(board->GetDragContext().selectedValues),
              (Coords{{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}}));
}

// Follows one player drag from press to release. Each change is reported with the bar's colour,
// and the release reports an empty selection in white, which tells listeners that nothing is
// selected any more.
TEST_F(BoardTest, PlayerDragBuildsTheBarAndReportsEverySelection) {
    Initialize(6, 6);
    Down(Screen({1, 1}));
    ASSERT_TRUE(board->Inputting());
    Highlight* bar = board->GetDragContext().highlight;
    ASSERT_NE(bar, nullptr);
    // The live bar already sits among the kept highlights.
    EXPECT_EQ(&bar->GetObject().Rect().Parent()->GetObject(), &board->HighlightsRectTransform().GetObject());
    EXPECT_EQ(bar->GetColor(), board->CurrentHighlightColor());
    ASSERT_EQ(selections.size(), 1u);
    EXPECT_EQ(Layout(selections.back()), (Coords{{1, 1}}));
    EXPECT_EQ(selectionColors.back(), bar->GetColor());

    Move(Screen({4, 4}));
    EXPECT_EQ(Layout(selections.back()), (Coords{{1, 1}, {2, 2}, {3, 3}, {4, 4}}));
    // Bar from centre to centre plus half a cell minus the inset at each end, turned 45 degrees.
    float cell = parts.gridLayoutGroup->CellSize().x;
    float pad = board->CalculatePadding(cell);
    Vec2 size = bar->GetRectTransform().Size();
    // Three diagonal steps are each one cell times the square root of 2. With cells of about 166.7
    // that is 707.1, plus half a cell at each end for 873.8, less the inset twice.
    EXPECT_NEAR(size.x, 3 * cell * std::sqrt(2.0f) + cell - 2 * pad, 1e-3);
    EXPECT_NEAR(size.y, cell - 2 * pad, 1e-3);
    EXPECT_FLOAT_EQ(bar->Angle(), 45);
    EXPECT_TRUE(Near(bar->GetRectTransform().WorldPosition(),
                     (board->GetCellWorldPosition({1, 1}) + board->GetCellWorldPosition({4, 4})) * 0.5f));

    // Letter colours are read after 0.3 seconds, when the change to the selected colour must be
    // complete.
    StepSeconds(0.3);
    EXPECT_TRUE(test::Near(board->GetCell({2, 3})->GetText().GetColor(),
                           config.cell.selectedColor));  // layout (2, 2)
    // Grid (0, 0) is the top-left letter, which the drag never touches, so it must keep its
    // resting colour.
    EXPECT_TRUE(test::Near(board->GetCell({0, 0})->GetText().GetColor(), config.cell.deselectedColor));

    Up(Screen({4, 4}));
    EXPECT_FALSE(board->Inputting());
    EXPECT_TRUE(selections.back().empty());
    EXPECT_EQ(selectionColors.back(), Color::White());
    StepSeconds(0.3);
    EXPECT_TRUE(test::Near(board->GetCell({2, 3})->GetText().GetColor(), config.cell.deselectedColor));
}

// A press the board cannot place (off its grid, e.g. a stale press after the board was rebuilt)
// fails inside the handler; the board must not stay waiting for that drag's release.
TEST_F(BoardTest, APressOffTheGridLeavesTheBoardFreeForTheNextDrag) {
    Initialize(6, 6);
    float cell = parts.gridLayoutGroup->CellSize().x;
    // Six rows in a 1000 high band give cells of about 166.7. One cell below the centre of the
    // bottom row is therefore half a cell outside the grid.
    Down(Screen({0, 0}) - Vec2{0, cell});
    EXPECT_FALSE(board->Inputting());
    Up(Screen({0, 0}) - Vec2{0, cell});
    Down(Screen({1, 1}));
    EXPECT_TRUE(board->Inputting());
    Up(Screen({1, 1}));
    EXPECT_FALSE(board->Inputting());
}

// No confirmer is bound here, and that counts as a refusal: the bar goes away and the context is
// emptied.
TEST_F(BoardTest, WithoutAnAnswerEveryDragEndsRefused) {
    Initialize(6, 6);
    Down(Screen({2, 2}));
    // Taken before the release, because the context drops its pointer when the drag ends.
    Ref<Object> bar = &board->GetDragContext().highlight->GetObject();
    Move(Screen({2, 5}));
    Up(Screen({2, 5}));
    // One more frame passes before the reference is checked, which leaves time for the bar to be
    // destroyed.
    Step();
    EXPECT_FALSE(bar);
    EXPECT_EQ(board->GetDragContext().highlight, nullptr);
    EXPECT_TRUE(board->GetDragContext().selectedValues.empty());
    EXPECT_TRUE(board->Highlights().empty());
    EXPECT_TRUE(selections.back().empty());
}

// The same gesture is tried with both answers. A refusal leaves no bar and keeps the palette
// colour for the next attempt; an acceptance keeps the dragged bar itself, not a copy, and moves
// the palette on.
TEST_F(BoardTest, TheAnswerDecidesWhetherTheBarStays) {
    Initialize(6, 6);
    int startIndex = board->HighlightColorIndex();
    std::vector<Coords> asked;
    bool answer = false;
    // Captures by reference, so changing `answer` later changes the reply without binding again.
    Confirmer().answer = [&](const Board::Selection& s) {
        asked.push_back(Layout(s));
        return answer;
    };
    // Press and release on one cell asks about a one-cell selection.
    Down(Screen({0, 5}));
    Up(Screen({0, 5}));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked.back(), (Coords{{0, 5}}));
    EXPECT_TRUE(board->Highlights().empty());
    EXPECT_EQ(board->HighlightColorIndex(), startIndex);

    answer = true;
    Down(Screen({0, 0}));
    Highlight* bar = board->GetDragContext().highlight;
    Color color = bar->GetColor();
    Move(Screen({3, 0}));
    Up(Screen({3, 0}));
    EXPECT_EQ(asked.back(), (Coords{{0, 0}, {1, 0}, {2, 0}, {3, 0}}));
    ASSERT_EQ(board->Highlights().size(), 1u);
    EXPECT_EQ(board->Highlights().front(), bar);
    EXPECT_EQ(bar->GetColor(), color);
    int palette = static_cast<int>(config.highlight.colors.size());
    // The index wraps round at the end of the palette, hence the remainder.
    EXPECT_EQ(board->HighlightColorIndex(), (startIndex + 1) % palette);
    // The pop: a bar copy and four letter copies in the overlay, plus any sparkles.
    auto& overlay = board->OverlayRectTransform().GetObject();
    // Copies are told apart by component, because the overlay's child count would also include
    // sparkles.
    int highlights = 0, cells = 0;
    for (auto& child : overlay.Children()) {
        highlights += child->GetComponent<Highlight>() ? 1 : 0;
        cells += child->GetComponent<Cell>() ? 1 : 0;
    }
    EXPECT_EQ(highlights, 1);
    EXPECT_EQ(cells, 4);
    // Puff in, puff out, and the sparkles' 2.5 seconds at most: then the overlay is empty again.
    StepSeconds(3);
    EXPECT_EQ(overlay.ChildCount(), 0u);
    EXPECT_EQ(bar->GetRectTransform().LocalScale(), (Vec3{1, 1, 1}));
    // The kept word rests in the letter colour that reads on its bar.
    EXPECT_TRUE(test::Near(board->GetCell({0, 5})->GetText().GetColor(), board->LetterColorOn(color)));
}

// The found word's pop grows the bar and its letters about the bar's middle, but never past the
// board's card: words along an edge, across the board and on a diagonal, on the first frame of
// the pop (the largest) and until it is gone. The grid keeps the play screen's margin.
class FoundWordPopTest : public BoardTest {
protected:
    FoundWordPopTest() : BoardTest({1000, 1000}, 20) {}
};

TEST_F(FoundWordPopTest, StaysInsideTheCard) {
    struct Case {
        CoordinatesInt from, to;
    };
    const Case cases[] = {{{0, 0}, {5, 0}}, {{0, 0}, {5, 5}}, {{5, 0}, {5, 5}}, {{2, 2}, {3, 2}}};
    for (const Case& c : cases) {
        Initialize(6, 6);
        Confirmer().answer = [](const Board::Selection&) { return true; };
        Down(Screen(c.from));
        Move(Screen(c.to));
        Up(Screen(c.to));
        RectTransform& card = board->OverlayRectTransform();
        // Corner 0 is the bottom left and corner 2 the top right, which together give the limits.
        // The checks allow half a unit for rounding.
        const auto bounds = card.GetWorldCorners();
        float largest = 0;
        // Up has already stepped one frame, so the first pass sees the start of the pop before any
        // further step.
        for (int frame = 0; frame < 40; ++frame) {
            for (auto& child : card.GetObject().Children()) {
                const bool bar = child->GetComponent<Highlight>() != nullptr;
                // Sparkles carry neither component and are not held to the card.
                if (!bar && !child->GetComponent<Cell>()) continue;
                if (bar) largest = std::max(largest, child->Rect().LocalScale().x);
                for (const Vec3& corner : child->Rect().GetWorldCorners()) {
                    EXPECT_GE(corner.x, bounds[0].x - 0.5f) << c.from.x << "," << c.from.y << " frame " << frame;
                    EXPECT_LE(corner.x, bounds[2].x + 0.5f) << c.from.x << "," << c.from.y << " frame " << frame;
                    EXPECT_GE(corner.y, bounds[0].y - 0.5f) << c.from.x << "," << c.from.y << " frame " << frame;
                    EXPECT_LE(corner.y, bounds[2].y + 0.5f) << c.from.x << "," << c.from.y << " frame " << frame;
                }
            }
            Step();
        }
        // A short word in the middle still pops clearly larger.
        if (c.from == CoordinatesInt{2, 2}) {
            EXPECT_GT(largest, 1.5f);
        }
        // `largest` starts at 0, so this also fails when no bar copy was seen at all.
        EXPECT_GE(largest, 1.0f);
        board->Terminate();
    }
}

// The card reaches 300 to each side and 200 up and down from its middle, and a shape grows about
// its own centre. A shape 300 tall can therefore grow by 400 / 300, and one that already touches
// an edge stays at 1 rather than shrinking.
TEST_F(BoardTest, PuffScaleIsTheLargestThatKeepsAShapeInsideItsCard) {
    Object* root = Create("Card");
    RectTransform& card = root->Rect();
    card.SetSizeDelta({600, 400});
    Object* child = root->CreateChild("Shape");
    RectTransform& shape = child->Rect();
    struct Case {
        Vec2 position, size;
        float angle, wanted, expected;
    };
    const Case cases[] = {
        {{0, 0}, {100, 40}, 0, 2, 2},        // plenty of room: as wanted
        {{0, 0}, {400, 40}, 0, 2, 1.5f},     // 600 wide: 400 may grow to 600
        {{200, 0}, {100, 40}, 0, 2, 2},      // right end at 250 -> 300 fits exactly
        {{250, 0}, {100, 40}, 0, 2, 1},      // touching the edge: no growth, never below 1
        {{0, 150}, {100, 100}, 0, 2, 1},     // top at 200 already
        {{0, 0}, {200, 20}, 90, 2, 2},       // upright: 200 tall grows to 400
        {{0, 0}, {300, 20}, 90, 2, 400.0f / 300.0f},
    };
    for (const Case& c : cases) {
        shape.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        shape.SetPivot({0.5f, 0.5f});
        shape.SetSizeDelta(c.size);
        shape.SetAnchoredPosition(c.position);
        shape.SetLocalEulerAngles({0, 0, c.angle});
        // World corners include the rotation, so the upright cases are limited by the card's
        // height although their size is given as a width.
        auto corners = shape.GetWorldCorners();
        EXPECT_NEAR(Board::ScaleInside({corners.begin(), corners.end()}, shape.WorldPosition(), card, c.wanted),
                    c.expected, 1e-3f)
            << c.position.x << "," << c.position.y << " " << c.size.x << "x" << c.size.y << " at " << c.angle;
    }
}

// An exception from the confirmer must not escape the release: the bar is removed and the board
// accepts input again, just as after a refusal.
TEST_F(BoardTest, AFailingAnswerEndsLikeARefusal) {
    Initialize(6, 6);
    // The return type is written out because a body that only throws would be deduced as void,
    // which does not fit a function returning bool.
    Confirmer().answer = [](const Board::Selection&) -> bool {
        throw std::runtime_error("no map");
    };
    Down(Screen({1, 1}));
    Ref<Object> bar = &board->GetDragContext().highlight->GetObject();
    Up(Screen({1, 1}));
    Step();
    EXPECT_FALSE(bar);
    EXPECT_FALSE(board->Inputting());
    EXPECT_TRUE(board->Highlights().empty());
}

// Starting from index 1 of three colours, the first word takes p[1], the second p[2], the marker
// p[0] and the third word p[1]. After each of them the palette advances and the tutorial is told
// the next colour: p[2], p[0], p[1], p[2].
TEST_F(BoardTest, PaletteAdvancesForFoundWordsAndRevealMarkers) {
    config.highlight.colors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    test::FakeBoardTutorial tutorial;
    std::vector<Color>& told = tutorial.told;
    board->BindSeams({.tutorial = &tutorial});
    // The first colour of a level is never the last of the palette.
    for (int level = 0; level < 20; ++level) {
        Initialize(4, 4);
        // The last index of three colours is 2, so a level may start only at 0 or 1.
        EXPECT_LT(board->HighlightColorIndex(), 2);
        board->Terminate();
    }
    Initialize(4, 4);
    // The start index can differ between levels. Starting levels until it is 1 makes the sequence
    // below predictable.
    while (board->HighlightColorIndex() != 1) {
        board->Terminate();
        Initialize(4, 4);
    }
    // Drops the colours reported while the levels above were being started.
    told.clear();
    Confirmer().answer = [](const Board::Selection&) { return true; };
    std::vector<Color> bars;
    auto findWord = [&](int row) {
        Down(Screen({0, row}));
        Move(Screen({2, row}));
        // Read before the release, while the drag context still owns the bar.
        bars.push_back(board->GetDragContext().highlight->GetColor());
        Up(Screen({2, row}));
    };
    findWord(0);
    findWord(1);
    // Passing true makes a reveal marker: it goes under the reveal transform and uses up a palette
    // colour, as a found word does.
    Highlight* marker = board->CreateCellHighlight({3, 3}, true);
    EXPECT_EQ(&marker->GetObject().Rect().Parent()->GetObject(), &board->RevealRectTransform().GetObject());
    findWord(2);
    const auto& p = config.highlight.colors;
    EXPECT_EQ(bars, (std::vector<Color>{p[1], p[2], p[1]}));
    EXPECT_EQ(marker->GetColor(), p[0]);
    EXPECT_EQ(told, (std::vector<Color>{p[2], p[0], p[1], p[2]}));
}

TEST_F(BoardTest, ADragStartingOnARevealedLetterTakesTheMarkersColour) {
    Initialize(5, 5);
    Color marked{0.1f, 0.2f, 0.3f, 1};
    struct OneMarker : IRevealMarkers {
        Color marked;
        // In a five-row grid row 2 flips to itself, since 5 - 1 - 2 = 2, so this cell is the same
        // in layout and grid coordinates.
        bool IsCellRevealed(CoordinatesInt c) const override { return c == CoordinatesInt{2, 2}; }
        Color GetHighlightColor(CoordinatesInt) const override { return marked; }
    } markers;
    markers.marked = marked;
    // Only the markers are bound, so there is no confirmer. The first release is refused and the
    // palette does not move before the second press.
    board->BindSeams({.revealMarkers = &markers});
    Down(Screen({2, 2}));
    EXPECT_EQ(board->GetDragContext().highlight->GetColor(), marked);
    Up(Screen({2, 2}));
    Down(Screen({1, 2}));
    EXPECT_EQ(board->GetDragContext().highlight->GetColor(), board->CurrentHighlightColor());
}

// The sound follows the number of selected cells, not the finger's movement: one cell, then three,
// then one again make three sounds. The release empties the selection without a sound.
TEST_F(BoardTest, SelectionSoundPlaysWhenTheCountChanges) {
    Initialize(6, 6);
    Down(Screen({1, 1}));
    EXPECT_EQ(CountSounds(config.sound.characterSelect), 1);
    Move(Screen({3, 1}));
    EXPECT_EQ(CountSounds(config.sound.characterSelect), 2);
    // The offset is well below half a cell, about 83, so the finger still resolves to the same
    // cell.
    Move(Screen({3, 1}) + Vec2{20, 10});  // within the same cell
    EXPECT_EQ(CountSounds(config.sound.characterSelect), 2);
    Move(Screen({1, 1}));  // back onto the pressed cell: one cell again
    EXPECT_EQ(CountSounds(config.sound.characterSelect), 3);
    EXPECT_EQ(Layout(board->GetDragContext().selectedValues), (Coords{{1, 1}}));
    Up(Screen({1, 1}));
    EXPECT_EQ(CountSounds(config.sound.characterSelect), 3);
}

// The board listens to pointer 0 only, and only while input is enabled. A refused press raises no
// event and reports no selection.
TEST_F(BoardTest, PressesAreRefusedWhileInputIsOffOrForOtherPointers) {
    Initialize(6, 6);
    int downs = 0, ups = 0;
    auto d = board->PointerDown.Add([&] { ++downs; });
    auto u = board->PointerUp.Add([&] { ++ups; });
    board->SetInputEnabled(false);
    Down(Screen({1, 1}));
    Up(Screen({1, 1}));
    EXPECT_EQ(downs, 0);
    EXPECT_TRUE(selections.empty());
    board->SetInputEnabled(true);
    Down(Screen({1, 1}), 1);
    Up(Screen({1, 1}), 1);
    EXPECT_EQ(downs, 0);
    EXPECT_FALSE(board->Inputting());

    // A release while input is off does not end the drag; the next press starts a new one.
    Down(Screen({1, 1}));
    Ref<Object> first = &board->GetDragContext().highlight->GetObject();
    board->SetInputEnabled(false);
    Up(Screen({1, 1}));
    EXPECT_TRUE(board->Inputting());
    EXPECT_EQ(ups, 0);
    board->SetInputEnabled(true);
    // The earlier drag never saw its release. This press must drop the old bar and begin again, or
    // the board would stay stuck on a finger that is gone.
    Down(Screen({4, 4}));
    Step();
    EXPECT_FALSE(first);
    EXPECT_EQ(Layout(board->GetDragContext().selectedValues), (Coords{{4, 4}}));
    Up(Screen({4, 4}));
    // Two presses were accepted, at (1, 1) and (4, 4). Only the second had a release while input
    // was enabled, so the up count is one.
    EXPECT_EQ(downs, 2);
    EXPECT_EQ(ups, 1);
}

// Two things restrict input together: the tutorial's rectangle decides whether a press is
// accepted, and the masked cells decide where an accepted press or finger snaps to.
TEST_F(BoardTest, MaskRectangleRefusesPressesOutsideItAndKeepsTheIdleTimer) {
    Initialize(6, 6);
    // A 400 x 100 mask over layout row 2, columns 1 to 4; later turned upright about its centre.
    Object* maskObject = canvas->CreateChild("Mask");
    RectTransform& mask = maskObject->Rect();
    mask.SetAnchors({0, 0}, {0, 0});
    Vec3 centre = (board->GetCellWorldPosition({1, 2}) + board->GetCellWorldPosition({4, 2})) * 0.5f;
    mask.SetSizeDelta({400, 100});
    mask.SetWorldPosition(centre);
    test::FakeBoardTutorial tutorial;
    tutorial.mask = &mask;
    board->BindSeams({.tutorial = &tutorial});
    board->SetMask({1, 2}, {4, 2});
    EXPECT_EQ(board->MaskedCoordinates(), (Coords{{1, 2}, {2, 2}, {3, 2}, {4, 2}}));

    int downs = 0, idles = 0;
    auto d = board->PointerDown.Add([&] { ++downs; });
    auto i = board->Idle.Add([&] { ++idles; });
    // The refused press falls inside the idle period: 6 + 4.1 passes ten seconds, while 4.1 alone
    // would not if the press had restarted the timer.
    StepSeconds(6);
    Down(Screen({1, 4}));
    EXPECT_EQ(downs, 0);
    EXPECT_FALSE(board->Inputting());
    StepSeconds(4.1);
    EXPECT_EQ(idles, 1);  // the refused press did not stop the timer

    // Inside: the press and both ends snap to the masked cells.
    Down(Screen({2, 2}));
    EXPECT_EQ(downs, 1);
    // The finger at (5, 5) is outside the mask. Its closest masked cell is (4, 2), so the
    // selection ends there and stays on the row.
    Move(Screen({5, 5}));
    EXPECT_EQ(Layout(board->GetDragContext().selectedValues), (Coords{{2, 2}, {3, 2}, {4, 2}}));
    Up(Screen({5, 5}));

    mask.SetLocalEulerAngles({0, 0, 90});
    Down(Screen({1, 2}));  // now outside the turned rectangle
    EXPECT_EQ(downs, 1);
    // Row 3 is about 167 above the centre. That is beyond the 50 the mask reached before the turn
    // but within the 200 it reaches now, so this press is accepted only if the rotation is taken
    // into account.
    Down({centre.x + 20, Screen({0, 3}).y});  // on the turned rectangle's vertical extent
    EXPECT_EQ(downs, 2);
    Up({centre.x + 20, Screen({0, 3}).y});

    mask.SetSizeDelta({0, 100});  // a collapsed mask accepts everything
    Down(Screen({0, 0}));
    EXPECT_EQ(downs, 3);
    EXPECT_EQ(Layout(board->GetDragContext().selectedValues), (Coords{{1, 2}}));  // closest masked cell
    Up(Screen({0, 0}));
    board->ResetMask();
    EXPECT_TRUE(board->MaskedCoordinates().empty());
    // Without a mask the coordinates come back unchanged.
    EXPECT_EQ(board->GetClosestMaskedCoordinates({5, 0}), (CoordinatesInt{5, 0}));
}

// Masked cells are listed from the first argument to the second, and on equal distance the earlier
// one wins. Swapping the ends of a mask can therefore change which cell a tied press snaps to.
TEST_F(BoardTest, ClosestMaskedCellPrefersTheEarlierOnTies) {
    Initialize(6, 6);
    board->SetMask({1, 1}, {3, 3});
    EXPECT_EQ(board->MaskedCoordinates(), (Coords{{1, 1}, {2, 2}, {3, 3}}));
    EXPECT_EQ(board->GetClosestMaskedCoordinates({2, 1}),
              (CoordinatesInt{1, 1}));  // 1 from both (1,1), (2,2)
    EXPECT_EQ(board->GetClosestMaskedCoordinates({5, 5}), (CoordinatesInt{3, 3}));
    board->SetMask({4, 4}, {4, 4});
    EXPECT_EQ(board->MaskedCoordinates(), (Coords{{4, 4}}));
    board->SetMask({5, 0}, {3, 0});  // no edge test: exactly the word's cells
    EXPECT_EQ(board->MaskedCoordinates(), (Coords{{5, 0}, {4, 0}, {3, 0}}));
}

// A press stops the timer and the release starts it afresh. Counted from the release, the checks
// fall at 9.9, 10.1, 19.9 and 24.9 seconds, just beside the ten-second marks so that frame
// rounding cannot decide them.
TEST_F(BoardTest, IdleIsRaisedEveryTenSecondsWithoutAPress) {
    Initialize(6, 6);
    int idles = 0;
    auto i = board->Idle.Add([&] { ++idles; });
    Down(Screen({1, 1}));
    StepSeconds(30);
    EXPECT_EQ(idles, 0);  // held down: no idle
    Up(Screen({1, 1}));
    StepSeconds(9.9);
    EXPECT_EQ(idles, 0);
    StepSeconds(0.2);
    EXPECT_EQ(idles, 1);
    StepSeconds(9.8);
    EXPECT_EQ(idles, 1);
    StepSeconds(5);  // 25 seconds after the release
    EXPECT_EQ(idles, 2);
    // Stopping is lasting: twenty more seconds, enough for two periods, raise nothing.
    board->StopIdleRoutine();
    EXPECT_FALSE(board->IdleRoutineRunning());
    StepSeconds(20);
    EXPECT_EQ(idles, 2);
}

// A selected value is equal when both its coordinates and its cell pointer are equal. A drag
// context compares its selected values and its highlight. The hashes must agree with equality, or
// unordered containers would keep duplicates.
TEST_F(BoardTest, SelectedValuesAndDragContextsCompareByValue) {
    Initialize(3, 3);
    Cell* a = board->GetCell({0, 0});
    Cell* b = board->GetCell({1, 0});
    using V = Board::SelectedValue;
    struct Case {
        V left, right;
        bool equal;
    };
    const Case cases[] = {
        {V{{1, 2}, a}, V{{1, 2}, a}, true},        {V{{1, 2}, a}, V{{1, 2}, b}, false},
        {V{{1, 2}, a}, V{{2, 1}, a}, false},       {V{{1, 2}, nullptr}, V{{1, 2}, nullptr}, true},
        {V{{1, 2}, nullptr}, V{{1, 2}, a}, false}, {V{{0, 0}, a}, V{{0, 1}, a}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.left == c.right, c.equal);
        EXPECT_EQ(c.left != c.right, !c.equal);
        EXPECT_EQ(c.left.Equals(c.right), c.equal);
        if (c.equal) {
            EXPECT_EQ(std::hash<V>{}(c.left), std::hash<V>{}(c.right));
        }
    }
    // x ^ (y << 2), with the cell's hash mixed in when there is one.
    EXPECT_EQ((V{{1, 2}, nullptr}).GetHashCode(), static_cast<std::size_t>(1 ^ (2 << 2)));
    // The coordinates are combined as 32 bits and then widened without sign extension, so -1 gives
    // 0xFFFFFFFF even where size_t has 64 bits.
    EXPECT_EQ((V{{-1, 0}, nullptr}).GetHashCode(), static_cast<std::size_t>(0xFFFFFFFFu));
    EXPECT_EQ((V{{1, 2}, a}).GetHashCode(),
              static_cast<std::size_t>(1 ^ (2 << 2)) ^ std::hash<const Cell*>{}(a));
    std::unordered_set<V> set{V{{1, 2}, a}, V{{1, 2}, a}, V{{1, 2}, b}};
    // Three values go in, but the two with cell `a` are equal and count once.
    EXPECT_EQ(set.size(), 2u);

    Board::DragContext x, y;
    EXPECT_EQ(x, y);
    x.selectedValues.push_back(V{{0, 0}, a});
    EXPECT_NE(x, y);
    y.selectedValues.push_back(V{{0, 0}, a});
    EXPECT_EQ(x, y);
    EXPECT_EQ(std::hash<Board::DragContext>{}(x), std::hash<Board::DragContext>{}(y));
    // The selected values are still the same, so only the highlight makes the two contexts differ.
    y.highlight = board->CreateCellHighlight({0, 0}, false);
    EXPECT_NE(x, y);
}

// A demonstration drag uses its own context and passes false throughout. It draws a bar and raises
// ValuesSelected like a player's drag, but makes no sound, does not ask the confirmer, and leaves
// the board's own context untouched.
TEST_F(BoardTest, TutorialContextIsSilentAndSeparate) {
    Initialize(6, 6);
    bool asked = false;
    // The single equals sign is intended: the lambda records that it was called and accepts the
    // word.
    Confirmer().answer = [&](const Board::Selection&) { return asked = true; };
    Board::DragContext demo;
    board->DragBegin(Vec3(Screen({0, 0})), demo, false);
    board->Drag(Vec3(Screen({0, 3})), Vec3(Screen({0, 0})), demo, false);
    EXPECT_EQ(Layout(demo.selectedValues), (Coords{{0, 0}, {0, 1}, {0, 2}, {0, 3}}));
    EXPECT_NE(demo.highlight, nullptr);
    EXPECT_TRUE(board->GetDragContext().selectedValues.empty());
    EXPECT_EQ(Layout(selections.back()), Layout(demo.selectedValues));
    board->DragEnd(false, demo);
    EXPECT_FALSE(asked);
    EXPECT_EQ(demo.highlight, nullptr);
    EXPECT_TRUE(sounds.empty());
    EXPECT_TRUE(selections.back().empty());
}

}  // namespace
}  // namespace gf
