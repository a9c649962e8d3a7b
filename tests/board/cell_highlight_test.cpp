/*
 * Checks how a cell and a highlight bar size, colour and animate themselves on a small board built
 * afresh for each fixture test. Layout numbers follow from the 80-unit square: the letter and the
 * bar both measure 60, and distances between cells are multiples of 80. Animation tests start a
 * fade, flight or puff, step the clock slightly past its duration, then compare the end state.
 * Copies made with Clone or CreateText are parented to the board's overlay, so their placement is
 * compared in world space.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "board_fixture.h"
#include "engine/ui/material.h"
#include "engine/ui/text.h"
#include "ui/rounded_image.h"

namespace gf {
namespace {

using test::Near;

// A 6 x 6 board of 80-unit cells whose letters take 3 / 4 of their square.
class CellTest : public test::BoardTest {
protected:
    // A 480-unit side over six cells gives 80 per cell. The weights 3 and 1 give the letter 3 / (3
    // + 1) of that, which is 60.
    CellTest() : BoardTest({480, 480}, 0, 3, 1) {
        Initialize(6, 6);
        Step();
    }
    Cell& At(int x, int y) { return *board->Cells()[x][y]; }
    // Turns the rect's local x axis into world space before measuring it, so the result includes
    // the rotation of its parents. atan2 keeps the sign, so a bar leaning downwards reads -45 and
    // not 315.
    float Degrees(const RectTransform& rect) {
        Vec3 axis = rect.LocalToWorld().TransformVector({1, 0, 0});
        return std::atan2(axis.y, axis.x) * kRad2Deg;
    }
};

TEST_F(CellTest, WeightsInsetTheLetterAndTheBars) {
    EXPECT_EQ(parts.gridLayoutGroup->CellSize(), (Vec2{80, 80}));
    // The letter leaves 80 - 60 = 20 units free, split evenly into 10 on each side.
    EXPECT_FLOAT_EQ(At(0, 0).CalculatePadding(80), 10);
    RectTransform& text = At(2, 3).GetTextRectTransform();
    // The offsets are measured from the cell's edges, so the upper one is negative: 80 - 10 - 10 =
    // 60.
    EXPECT_EQ(text.OffsetMin(), (Vec2{10, 10}));
    EXPECT_EQ(text.OffsetMax(), (Vec2{-10, -10}));
    EXPECT_EQ(text.Size(), (Vec2{60, 60}));
    Highlight* bar = board->CreateCellHighlight({1, 1}, false);
    EXPECT_EQ(bar->GetRectTransform().Size(), (Vec2{60, 60}));
    EXPECT_TRUE(Near(bar->GetRectTransform().LocalPosition(), board->GetCellLocalPosition({1, 1})));
    Vec3 position;
    Vec2 size;
    // Starts at a value that neither call below should return, so an output left unwritten cannot
    // pass for 90 or 0.
    int angle = 1;
    board->GetHighlightParameters({0, 0}, {0, 3}, position, size, angle);
    EXPECT_EQ(angle, 90);
    // The centres of the first and last cell are three steps of 80 apart, and half a bar's
    // thickness sticks out at both ends: 240 + 60 = 300. The length stays in x because the angle
    // does the turning.
    EXPECT_EQ(size, (Vec2{3 * 80 + 60, 60}));
    EXPECT_TRUE(
        Near(position, (board->GetCellLocalPosition({0, 0}) + board->GetCellLocalPosition({0, 3})) * 0.5f));
    // One cell has no direction, so the angle must be reset to 0 instead of keeping the 90 from
    // the previous call.
    board->GetHighlightParameters({3, 3}, {3, 3}, position, size, angle);
    EXPECT_EQ(angle, 0);
    EXPECT_EQ(size, (Vec2{60, 60}));
}

// The offset is index - (count - 1) / 2, so 1 of 4 gives 1 - 1.5 = -0.5 and 3 of 7 gives 3 - 3 =
// 0. Even counts have no cell in the middle, which is why they yield halves here and why
// GetMiddleIndex refuses them.
TEST(CellMiddle, OffsetsAreSymmetricAboutTheMiddle) {
    struct Case {
        int index, count;
        float offset;
    };
    for (Case c : {Case{0, 1, 0}, Case{1, 2, 0.5f}, Case{0, 2, -0.5f}, Case{3, 7, 0}, Case{0, 5, -2},
                   Case{4, 5, 2}, Case{0, 4, -1.5f}, Case{1, 4, -0.5f}, Case{2, 4, 0.5f}, Case{3, 4, 1.5f}})
        EXPECT_FLOAT_EQ(Cell::OffsetFromMiddle(c.index, c.count), c.offset) << c.index << " of " << c.count;
    EXPECT_EQ(Cell::GetMiddleIndex(5), 2);
    EXPECT_EQ(Cell::GetMiddleIndex(1), 0);
    try {
        Cell::GetMiddleIndex(4);
        // Reached when nothing was thrown. FAIL records the failure and returns from the test, so
        // the handler below sees just the exception of GetMiddleIndex.
        FAIL() << "expected a failure";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "4 is even");
    }
}

TEST_F(CellTest, OwnColoursCarryTheirAlphaIntoTheNextFade) {
    Cell& cell = At(1, 1);
    Color before = cell.GetText().GetColor();
    // Setting the alpha alone must not touch the colour on screen; it shows up when the next fade
    // runs.
    cell.SetDeselectedAlpha(0.35f);
    EXPECT_EQ(cell.GetText().GetColor(), before);
    cell.GetDeselectedAnimation();
    StepSeconds(0.25);
    EXPECT_TRUE(Near(cell.GetText().GetColor(), config.cell.deselectedColor.WithAlpha(0.35f)));
    // The alpha was set through the deselected colour, yet the fade to the selected colour has to
    // end on 0.35 too.
    cell.GetSelectedAnimation();
    StepSeconds(0.25);
    EXPECT_TRUE(Near(cell.GetText().GetColor(), config.cell.selectedColor.WithAlpha(0.35f)));

    // A newer fade wins even when it ends before an older one would have.
    cell.GetColorAnimation({1, 0, 0, 1});
    // Three frames separate the two starts, so the blue fade is requested after the red one has
    // begun to change the text.
    Step(3);
    cell.GetColorAnimation({0, 0, 1, 1});
    StepSeconds(0.25);
    EXPECT_TRUE(Near(cell.GetText().GetColor(), {0, 0, 1, 1}));

    // Unlike the alpha, a new deselected colour is shown at once, without a fade or a frame in
    // between.
    cell.SetDeselectedColor({0, 1, 0, 1});
    EXPECT_EQ(cell.GetText().GetColor(), (Color{0, 1, 0, 1}));
    EXPECT_EQ(cell.DeselectedColor(), (Color{0, 1, 0, 1}));
    cell.Initialize("Q");  // a new level restores the configured colours
    EXPECT_EQ(cell.DeselectedColor(), config.cell.deselectedColor);
    EXPECT_EQ(cell.SelectedColor(), config.cell.selectedColor);
    EXPECT_EQ(cell.Value(), "Q");
}

TEST_F(CellTest, CloneAndTextCopiesSitOnTheCellInTheOverlay) {
    Cell& cell = At(2, 4);
    // A grey that differs from the configured colour lets the checks below tell a copied colour
    // from a configured one.
    cell.SetDeselectedColor({0.5f, 0.5f, 0.5f, 1});
    Object& overlay = board->OverlayRectTransform().GetObject();
    Cell* copy = cell.Clone(overlay);
    EXPECT_EQ(copy->Value(), cell.Value());
    EXPECT_EQ(copy->DeselectedColor(), cell.DeselectedColor());
    EXPECT_EQ(copy->GetText().GetColor(), cell.GetText().GetColor());
    EXPECT_EQ(copy->GetRectTransform().Size(), cell.GetRectTransform().Size());
    // The copy hangs under the overlay and the cell under its own parent, so world positions are
    // what must agree.
    EXPECT_TRUE(Near(copy->GetRectTransform().WorldPosition(), cell.GetRectTransform().WorldPosition()));
    EXPECT_EQ(copy->GetTextRectTransform().Size(), (Vec2{60, 60}));

    Text* letter = cell.CreateText(overlay);
    EXPECT_EQ(letter->GetText(), cell.Value());
    EXPECT_EQ(letter->GetColor(), config.cell.deselectedColor);  // the configured colour, not the cell's
    // The loose letter must not catch pointer events that are meant for what lies beneath it.
    EXPECT_FALSE(letter->RaycastTarget());
    // The letter takes over the size that the cell's text arrived at, so it looks the same when it
    // appears over the cell.
    EXPECT_FLOAT_EQ(letter->FontSize(), cell.GetText().ComputedFontSize());
    EXPECT_TRUE(Near(letter->GetObject().Rect().WorldPosition(), cell.GetRectTransform().WorldPosition()));
}

// Points are drawn in world space inside the letter's glyph, and sizes between one and two times
// the glyph's own width and height.
TEST_F(CellTest, RandomPointsAndSizesStayInTheGlyphBox) {
    Cell& cell = At(3, 3);
    const CharacterInfo box = cell.GetText().Characters().front();
    RectTransform& text = cell.GetTextRectTransform();
    Vec3 low = text.TransformPoint(box.bottomLeft);
    // The top right corner is put together from the right edge of one corner and the top edge of
    // another.
    Vec3 high = text.TransformPoint({box.bottomRight.x, box.topLeft.y, 0});
    float w = box.bottomRight.x - box.bottomLeft.x;
    float h = box.topLeft.y - box.bottomLeft.y;
    // An empty glyph box would reduce the ranges below to a single value and make the loop prove
    // nothing.
    ASSERT_GT(w, 0);
    ASSERT_GT(h, 0);
    // The results are random, so fifty draws are held against the bounds. The points get a small
    // tolerance for rounding in the transform, the sizes none.
    for (int i = 0; i < 50; ++i) {
        Vec3 p = cell.GetRandomPoint();
        EXPECT_GE(p.x, low.x - 1e-3f);
        EXPECT_LE(p.x, high.x + 1e-3f);
        EXPECT_GE(p.y, low.y - 1e-3f);
        EXPECT_LE(p.y, high.y + 1e-3f);
        Vec2 s = cell.GetRandomSize();
        EXPECT_GE(s.x, w);
        EXPECT_LE(s.x, 2 * w);
        EXPECT_GE(s.y, h);
        EXPECT_LE(s.y, 2 * h);
    }
}

TEST_F(CellTest, PuffStartsLargeSpreadAndHiddenAndGathersBack) {
    Cell* copy = At(1, 1).Clone(board->OverlayRectTransform().GetObject());
    RectTransform& rect = copy->GetRectTransform();
    Vec2 home = rect.AnchoredPosition();
    // Index 0 of 3 has offset -1, so the copy starts one cell of 80 back along the direction. At
    // 90 degrees that is (0, -80). The start state is checked without a step, so the call itself
    // must apply it: double size, shifted and transparent.
    auto puff = copy->GetPuffAnimation(0, 3, 90);  // one before the middle of three, going up
    EXPECT_EQ(rect.Size(), (Vec2{160, 160}));
    EXPECT_TRUE(Near(Vec3(rect.AnchoredPosition()), Vec3(home + Vec2{0, -80})));
    EXPECT_EQ(copy->GetText().Alpha(), 0);
    StepSeconds(1.05);
    EXPECT_EQ(rect.Size(), (Vec2{80, 80}));
    EXPECT_TRUE(Near(Vec3(rect.AnchoredPosition()), Vec3(home)));
    EXPECT_NEAR(copy->GetText().Alpha(), 1, 1e-5f);
}

TEST_F(CellTest, LetterFlightPieces) {
    // The durations are set before the animations are requested, and the steps below are chosen to
    // fit them.
    config.board.wordFoundDuration = 0.5f;
    config.wordlist.wordFoundScaleSize = 1.5f;
    config.wordlist.wordFoundScaleDuration = 0.4f;
    config.wordlist.wordFoundFadeDuration = 0.2f;
    Cell& cell = At(0, 0);
    Text* flying = cell.CreateText(board->OverlayRectTransform().GetObject());
    cell.GetMoveSizeAnimation(*flying, {500, 1500, 0}, 30);
    // Slightly longer than the 0.5 seconds of flight, so the letter has landed and holds its
    // target font size of 30.
    StepSeconds(0.55);
    EXPECT_TRUE(Near(flying->GetObject().Rect().WorldPosition(), {500, 1500, 0}));
    EXPECT_NEAR(flying->FontSize(), 30, 1e-4f);

    RectTransform& rect = flying->GetObject().Rect();
    Vec3 start = rect.LocalPosition();
    cell.GetScaleAnimation(*flying, 0, 3);
    // Half of the 0.4 seconds, where the scale is at its peak of 1.5.
    StepSeconds(0.2);
    // Enlarged letters are pushed apart so that they do not overlap. The first of three has offset
    // -1, so it moves by 1.5 * 0.5 * 9 = 6.75 to the left.
    float shift = 1.5f * 0.5f * (60 * 0.15f) * -1;
    EXPECT_NEAR(rect.LocalScale().x, 1.5f, 1e-3f);
    EXPECT_NEAR(rect.LocalPosition().x, start.x + shift, 1e-2f);
    // Brings the total to 0.45 seconds, past the end, where both scale and position must be back
    // at their start.
    StepSeconds(0.25);
    EXPECT_NEAR(rect.LocalScale().x, 1, 1e-4f);
    EXPECT_TRUE(Near(rect.LocalPosition(), start, 1e-2f));

    cell.GetFadeAnimation(*flying);
    StepSeconds(0.25);
    EXPECT_NEAR(flying->Alpha(), 0, 1e-5f);
}

// The vector holds width, height and radius, and in these cases the radius equals the height: 300
// x 60 gives 60, 60 x 20 gives 20. A material shared between bars would let one bar's size distort
// the other, hence the checks on the second bar.
TEST_F(CellTest, RoundedBarsHandTheirSizeToTheirOwnMaterial) {
    Highlight* a = board->CreateCellHighlight({0, 0}, false);
    Highlight* b = board->CreateCellHighlight({1, 0}, false);
    a->SetWidth(300);
    Step();
    const std::string& id = RoundedImage::WidthHeightRadiusId();
    EXPECT_EQ(id, "_WidthHeightRadius");
    EXPECT_EQ(a->GetImage().GetMaterial().Shader(), "UI/RoundedRect");
    EXPECT_EQ(a->GetImage().GetMaterial().GetVector(id), (Vec4{300, 60, 60, 0}));
    EXPECT_EQ(b->GetImage().GetMaterial().GetVector(id), (Vec4{60, 60, 60, 0}));
    a->SetWidth(60);
    // Read without a step in between: a size change must reach the material immediately.
    EXPECT_EQ(a->GetImage().GetMaterial().GetVector(id), (Vec4{60, 60, 60, 0}));
    a->SetHeight(20);
    EXPECT_EQ(a->GetImage().GetMaterial().GetVector(id), (Vec4{60, 20, 20, 0}));
    EXPECT_NE(&a->GetImage().GetMaterial(), &b->GetImage().GetMaterial());
}

TEST_F(CellTest, AngleIsAbsoluteOnScreen) {
    Highlight* bar = board->CreateCellHighlight({0, 0}, false);
    bar->SetAngle(-45);
    EXPECT_FLOAT_EQ(bar->Angle(), -45);
    EXPECT_NEAR(Degrees(bar->GetRectTransform()), -45, 1e-3f);
    board->HighlightsRectTransform().SetLocalEulerAngles({0, 0, 30});
    // The same angle is set again on purpose. It has to be worked out anew against the turned
    // parent: -45 - 30 = -75 locally, which is still -45 on screen.
    bar->SetAngle(-45);
    EXPECT_NEAR(Degrees(bar->GetRectTransform()), -45, 1e-3f);
    EXPECT_NEAR(bar->GetRectTransform().LocalEulerAngles().z, -75, 1e-3f);
}

TEST_F(CellTest, BarCloneAndPuff) {
    Highlight* bar = board->CreateCellHighlight({0, 0}, false);
    // Sets position, length and angle but no thickness, which is why the copy is expected to be
    // 220 x 60.
    bar->UpdateHighlight({10, 20, 0}, 220, 45);
    Highlight* copy = bar->Clone(board->OverlayRectTransform().GetObject());
    EXPECT_TRUE(Near(copy->GetRectTransform().LocalPosition(), {10, 20, 0}));
    EXPECT_EQ(copy->GetRectTransform().Size(), (Vec2{220, 60}));
    EXPECT_FLOAT_EQ(copy->Angle(), 45);
    EXPECT_EQ(copy->GetRectTransform().LocalEulerAngles(), bar->GetRectTransform().LocalEulerAngles());
    EXPECT_EQ(copy->GetColor(), bar->GetColor());

    auto puff = copy->GetPuffAnimation();
    EXPECT_EQ(copy->GetRectTransform().LocalScale(), (Vec3{2, 2, 2}));
    // The puff hides the bar through alpha alone; the colour itself must survive so that it can
    // fade back in.
    EXPECT_EQ(copy->GetColor().a, 0);
    EXPECT_EQ(copy->GetColor().r, bar->GetColor().r);
    StepSeconds(1.05);
    EXPECT_TRUE(Near(copy->GetRectTransform().LocalScale(), {1, 1, 1}));
    EXPECT_NEAR(copy->GetColor().a, 1, 1e-5f);

    // An existing bar can be set up again, this time with its own thickness and colour, and
    // nothing of the earlier 220 x 60 may remain.
    bar->InitializeAnchored({5, 6}, 70, 40, {1, 0, 0, 1});
    EXPECT_EQ(bar->GetRectTransform().AnchoredPosition(), (Vec2{5, 6}));
    EXPECT_EQ(bar->GetRectTransform().Size(), (Vec2{70, 40}));
    EXPECT_EQ(bar->GetColor(), (Color{1, 0, 0, 1}));
}

}  // namespace
}  // namespace gf
