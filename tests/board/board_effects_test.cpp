/*
 * Checks the board's animations and its reuse of cells between levels: intro, outro, sparkles and
 * shakes. The timing tests pause a tween and jump to chosen times with Goto, so that they can look
 * just before and after a change, while others let frames run to see sounds, callbacks and
 * clean-up. Cells are indexed by column, then row, with row 0 at the top. Sparkles reads its
 * settings through a static pointer shared by all boards, so tests that change it must mind what
 * it points to afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "board/sparkles.h"
#include "board_fixture.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"

namespace gf {
namespace {

using test::BoardTest;

// Reads x alone and takes it for the cell's whole scale.
float CellScale(Board& board, int x, int y) {
    return board.Cells()[x][y]->GetRectTransform().LocalScale().x;
}

// Scales of one grid row: every cell at 1, every cell at 0, or mixed.
enum class Row { Grown, Hidden, Mixed };
// Hidden requires a scale of exactly 0, while Grown allows for rounding. One cell out of step
// makes the row Mixed.
Row RowState(Board& board, int row) {
    bool all1 = true, all0 = true;
    for (int x = 0; x < board.Columns(); ++x) {
        float s = CellScale(board, x, row);
        all1 = all1 && std::abs(s - 1) < 1e-4f;
        all0 = all0 && s == 0;
    }
    return all1 ? Row::Grown : all0 ? Row::Hidden : Row::Mixed;
}

TEST_F(BoardTest, IntroGrowsTenByTenRowByRowFromTheTop) {
    board->Initialize(test::MakeGrid(10, 10), {});
    auto intro = board->GetIntroAnimation();
    // Paused so that time moves by Goto alone.
    intro->Pause();
    EXPECT_EQ(board->Rect().LocalScale().x, 0);
    EXPECT_EQ(board->GetRefs().canvasGroup->Alpha(), 1);
    for (int j = 0; j < 10; ++j) {
        SCOPED_TRACE(j);
        // A row starts at its index divided by the number of columns, here 0.1 apart.
        float rowStart = j / 10.0f;
        if (j > 0) {
            // Just before row j starts it must still be hidden, while the row above ended long
            // ago, 0.019 after its own start.
            intro->Goto(rowStart - 0.0005f);
            EXPECT_EQ(RowState(*board, j), Row::Hidden);
            EXPECT_EQ(RowState(*board, j - 1), Row::Grown);
        }
        // Inside a row the cells follow from left to right, i / 1000 apart, each lasting 1 / 100.
        intro->Goto(rowStart + 0.0045f);
        // At 0.0045 into the row the cells starting at 0, 0.001, 0.002, 0.003 and 0.004 have
        // begun, hence i <= 4.
        for (int i = 0; i < 10; ++i) EXPECT_EQ(CellScale(*board, i, j) > 0, i <= 4) << i;
        // The tenth cell starts at 0.009 and lasts 0.01, so the row is complete at 0.019.
        intro->Goto(rowStart + 0.0195f);
        EXPECT_EQ(RowState(*board, j), Row::Grown);
        if (j < 9) {
            EXPECT_EQ(RowState(*board, j + 1), Row::Hidden);
        }
    }
    // Out-quad gives 1 - (1 - 0.5)^2 = 0.75.
    intro->Goto(0.5f);
    EXPECT_NEAR(board->Rect().LocalScale().x, 0.75f, 1e-4f);  // out-quad at half way
    EXPECT_NEAR(intro->FullDuration(), 1, 1e-5f);             // the last cell ends at 0.919, the board at 1
}

TEST_F(BoardTest, IntroOfSixByEightStartsItsLastRowAfterTheBoardHasGrown) {
    board->Initialize(test::MakeGrid(6, 8), {});
    auto intro = board->GetIntroAnimation();
    intro->Pause();
    // With six columns row 7 starts at 7 / 6, about 1.167, which is after the board's own growth
    // ends at 1. The divisor is the column count, not the row count.
    intro->Goto(7 / 6.0f - 0.001f);
    EXPECT_FLOAT_EQ(board->Rect().LocalScale().x, 1);
    EXPECT_EQ(RowState(*board, 7), Row::Hidden);
    EXPECT_EQ(RowState(*board, 6), Row::Grown);
    intro->Goto(7 / 6.0f + 0.001f);
    EXPECT_GT(CellScale(*board, 0, 7), 0);
    intro->Goto(intro->FullDuration());
    EXPECT_EQ(RowState(*board, 7), Row::Grown);
}

TEST_F(BoardTest, IntroPlaysAtTheSpeedTheGameGivesIt) {
    board->Initialize(test::MakeGrid(6, 6), {});
    auto intro = board->GetIntroAnimation();
    // Doubles the speed. After 0.25 s the intro stands at 0.5, before row 5 starts at 5 / 6. After
    // 0.55 s it would be at 1.1, past its end at 1.
    intro->SetTimeScale(1 / 0.5f);
    StepSeconds(0.25);
    EXPECT_EQ(RowState(*board, 5), Row::Hidden);
    StepSeconds(0.3);
    EXPECT_TRUE(intro->IsComplete());
    for (int j = 0; j < 6; ++j) EXPECT_EQ(RowState(*board, j), Row::Grown);
}

TEST_F(BoardTest, OutroShrinksTheUnneededLettersFromTheBottomThenPuffsTheBoardAway) {
    std::vector<CoordinatesInt> unneeded;
    // Ten letters here and one in the top row make 11 unneeded letters, which leaves 89 of the
    // 100.
    for (int x = 0; x < 10; ++x) unneeded.push_back({x, 9});  // the bottom row
    unneeded.push_back({4, 0});
    Initialize(10, 10, unneeded);
    auto outro = board->GetOutroAnimation();
    outro->Pause();
    EXPECT_FLOAT_EQ(outro->Delay(), 1);

    // The word letters are the drag context's selection now, column by column.
    const auto& kept = board->GetDragContext().selectedValues;
    ASSERT_EQ(kept.size(), 89u);
    EXPECT_EQ(kept.front().Coordinates, (CoordinatesInt{0, 0}));
    EXPECT_EQ(kept.front().Cell, board->Cells()[0][0]);
    // Column 0 comes first, from the top down, so index 4 is row 4 of that column.
    EXPECT_EQ(kept[4].Coordinates, (CoordinatesInt{0, 4}));
    EXPECT_EQ(std::count_if(kept.begin(), kept.end(),
                            [](auto& v) {
                                return v.Coordinates == CoordinatesInt{4, 0};
                            }),
              0);

    // Half of the word letters sparkle at once.
    std::size_t sparkles = board->OverlayRectTransform().GetObject().ChildCount();
    // Half of 89 is about 44. The choice is random, so the bounds are wide.
    EXPECT_GT(sparkles, 20u);
    EXPECT_LT(sparkles, 70u);

    // Times given to Goto do not include the delay of 1. The bottom row has gone already at 0.025,
    // while the unneeded letter in the top row waits its turn.
    outro->Goto(0.025f);
    EXPECT_EQ(RowState(*board, 9), Row::Hidden);
    EXPECT_FLOAT_EQ(CellScale(*board, 4, 0), 1);
    EXPECT_FLOAT_EQ(CellScale(*board, 4, 1), 1);
    // The top row's unneeded letter has gone by now, but its neighbour, a word letter, keeps its
    // size until the whole board puffs.
    outro->Goto(0.95f);
    EXPECT_EQ(CellScale(*board, 4, 0), 0);
    EXPECT_FLOAT_EQ(CellScale(*board, 3, 0), 1);
    EXPECT_FLOAT_EQ(board->Rect().LocalScale().x, 1);
    // The final puff fills the second unit: the board grows to its end scale while its alpha falls
    // to 0.
    outro->Goto(outro->FullDuration());
    EXPECT_NEAR(outro->FullDuration(), 2, 1e-5f);
    EXPECT_FLOAT_EQ(board->Rect().LocalScale().x, 2 * config.wordlist.wordFoundScaleSize);
    EXPECT_FLOAT_EQ(board->GetRefs().canvasGroup->Alpha(), 0);
}

TEST_F(BoardTest, OutroPlaysThePuffSoundWhenTheFinalPuffStarts) {
    Initialize(6, 6);  // every letter belongs to a word
    auto outro = board->GetOutroAnimation();
    EXPECT_EQ(board->GetDragContext().selectedValues.size(), 36u);
    // The puff is due at 2 s, the delay of 1 plus the first unit. At 1.9 s there is no sound yet,
    // and at 2.1 s there is one.
    StepSeconds(1.9);  // the delay and the first unit
    EXPECT_EQ(CountSounds(config.sound.boardPuff), 0);
    for (int j = 0; j < 6; ++j) EXPECT_EQ(RowState(*board, j), Row::Grown);
    StepSeconds(0.2);
    EXPECT_EQ(CountSounds(config.sound.boardPuff), 1);
    // Reaches 3.1 s, past the end at 1 + 2 = 3 s, and the sound must not have played again.
    StepSeconds(1);
    EXPECT_TRUE(outro->IsComplete());
    EXPECT_FLOAT_EQ(board->GetRefs().canvasGroup->Alpha(), 0);
    EXPECT_EQ(CountSounds(config.sound.boardPuff), 1);
    // The next level's intro brings the board back.
    board->Terminate();
    board->Initialize(test::MakeGrid(4, 4), {});
    auto intro = board->GetIntroAnimation();
    EXPECT_EQ(board->GetRefs().canvasGroup->Alpha(), 1);
    EXPECT_EQ(board->Rect().LocalScale().x, 0);
}

TEST_F(BoardTest, TheNextLevelReusesTheCellsWithNothingLeftOfTheLastLevel) {
    Initialize(6, 6);
    Object& grid = parts.gridLayoutGroup->GetObject();
    Cell* puffed = board->Cells()[0][0];
    Cell* dimmed = board->Cells()[0][1];
    // Starts animations on two cells and cuts them off after 0.05 s, so that running tweens,
    // changed colours and changed scales are there for the next level to clear.
    puffed->GetPuffAnimation(0, 3, 30);
    puffed->GetSelectedAnimation();
    dimmed->SetDeselectedAlpha(0.3f);
    dimmed->GetDeselectedAnimation();
    StepSeconds(0.05);
    board->Terminate();
    Step();
    // Terminate keeps the cells as inactive children of the grid instead of destroying them.
    EXPECT_EQ(grid.ChildCount(), 36u);
    for (const auto& child : grid.Children()) EXPECT_FALSE(child->ActiveSelf());

    board->Initialize(test::MakeGrid(4, 5), {});
    EXPECT_EQ(grid.ChildCount(), 36u) << "a smaller level builds no cell";
    // Cells are handed out again column by column from the start, so these two positions get the
    // same objects in both levels.
    EXPECT_EQ(board->Cells()[0][0], puffed);
    EXPECT_EQ(board->Cells()[0][1], dimmed);
    TweenManager& tweens = TweenManager::Of(*engine);
    for (Cell* cell : {puffed, dimmed}) {
        EXPECT_TRUE(cell->GetObject().ActiveSelf());
        // The cell and its text are separate objects, and a leftover tween on either could change
        // the new level's look.
        EXPECT_FALSE(tweens.IsTweening(cell->GetObject()));
        EXPECT_FALSE(tweens.IsTweening(cell->GetText().GetObject()));
        EXPECT_EQ(cell->GetRectTransform().LocalScale().x, 0);
        EXPECT_EQ(cell->GetText().GetColor(), config.cell.deselectedColor);
        EXPECT_EQ(cell->DeselectedColor(), config.cell.deselectedColor);
        EXPECT_EQ(cell->SelectedColor(), config.cell.selectedColor);
    }
    EXPECT_EQ(puffed->Value(), "A");
    EXPECT_EQ(dimmed->Value(), "B");
    // Runs time on, since an old tween still alive would show itself only in later frames.
    StepSeconds(1.5);
    EXPECT_EQ(puffed->GetText().GetColor(), config.cell.deselectedColor) << "no old fade reaches it";
    // An old cell must take the new level's size, like the last cell in the grid.
    EXPECT_EQ(puffed->GetRectTransform().Size(), board->Cells()[3][4]->GetRectTransform().Size());
    std::size_t active = 0;
    // The level needs 4 * 5 = 20 cells, and the other 16 stay inactive.
    for (const auto& child : grid.Children()) active += child->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(active, 20u);

    board->Terminate();
    board->Initialize(test::MakeGrid(7, 7), {});
    // Of the 49 cells 36 are reused and 13 are new.
    EXPECT_EQ(grid.ChildCount(), 49u) << "a bigger level builds only the cells it lacks";
}

TEST_F(BoardTest, ShineBurstSparklesOverAboutHalfTheSelectionAndCleansUp) {
    Initialize(6, 6);
    auto& overlay = board->OverlayRectTransform().GetObject();
    std::vector<std::size_t> counts;
    // The number of sparkles is random and may be 0 in one round. Twelve rounds make it very
    // unlikely that none shows any.
    for (int round = 0; round < 12; ++round) {
        auto& context = board->GetDragContext();
        board->ClearSelectedValues(context);
        for (int x = 0; x < 4; ++x) board->AddSelectedValue(context, {x, 2});
        board->PlayShineAnimation();
        counts.push_back(overlay.ChildCount());
        for (auto& child : overlay.Children()) {
            auto* image = child->GetComponent<Image>();
            ASSERT_NE(image, nullptr);
            // Sparkles lie over the board and must not take the pointer from the cells below.
            EXPECT_FALSE(image->RaycastTarget());
            EXPECT_EQ(image->Sprite().empty(), config.shine.shineSprites.empty());
        }
        // Long enough for the burst to end and remove its sparkles, so the next round counts from
        // zero.
        StepSeconds(2.6);
        EXPECT_EQ(overlay.ChildCount(), 0u);
    }
    for (std::size_t c : counts) EXPECT_LE(c, 4u);
    EXPECT_NE(std::count(counts.begin(), counts.end(), 0u), 12);
}

TEST_F(BoardTest, SparklesBurstInsideARectangleAndReportTheEnd) {
    config.shine.shineSprites = {"Sprites/Shine/star", "Sprites/Shine/glow"};
    Sparkles::SetConfiguationData(&config);
    Object* box = canvas->CreateChild("Gem");
    box->Rect().SetSizeDelta({200, 100});
    box->Rect().SetAnchoredPosition({-100, 300});
    int completed = 0;
    auto burst = Sparkles::PlayShineAnimation(box->Rect(), 3, 0.7f, [&] { ++completed; });
    ASSERT_EQ(box->ChildCount(), 3u);
    // Corner 0 is bottom-left and corner 2 is top-right, which gives the bounds for both axes.
    auto corners = box->Rect().GetWorldCorners();
    for (auto& child : box->Children()) {
        Vec3 p = child->Rect().WorldPosition();
        EXPECT_GE(p.x, corners[0].x);
        EXPECT_LE(p.x, corners[2].x);
        EXPECT_GE(p.y, corners[0].y);
        EXPECT_LE(p.y, corners[2].y);
        EXPECT_FALSE(child->GetComponent<Image>()->Sprite().empty());
    }
    burst->Pause();
    // Stops just short of the end, while the sparkles still exist and are almost at their final
    // size.
    burst->Goto(burst->FullDuration() - 0.001f);
    for (auto& child : box->Children()) {
        Vec2 size = child->Rect().SizeDelta();
        EXPECT_EQ(size.x, size.y);
        // With 0.7 passed to the burst, the bounds are 0.7 * 32 = 22.4 and 0.7 * 47 = 32.9.
        EXPECT_GE(size.x, 22.4f - 1e-4f);
        EXPECT_LE(size.x, 32.9f + 1e-4f);
    }
    burst->Play();
    // Plays out the last moment. The extra step lets the finished sparkles leave the tree before
    // they are counted.
    StepSeconds(0.1);
    Step();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(box->ChildCount(), 0u);

    // Nothing to sparkle still completes.
    auto none = Sparkles::PlayShineAnimation(box->Rect(), 0, 1, [&] { ++completed; });
    Step(2);
    EXPECT_EQ(completed, 2);
    // Clears the shared pointer so that it does not outlast the fixture's config.
    Sparkles::SetConfiguationData(nullptr);
}

TEST_F(BoardTest, SparklesForgetTheBoardsRecordWhenTheBoardGoes) {
    ASSERT_EQ(Sparkles::GetConfigurationData(), &config);
    // Another scene's record stays when an older board goes.
    ConfigurationData other;
    Sparkles::SetConfiguationData(&other);
    Object* stale = canvas->CreateChild("Stale");
    BuildBoard(*stale, config);
    // Set again after the build, so that this record is the current one when the stale board goes.
    Sparkles::SetConfiguationData(&other);
    stale->Destroy();
    // The check needs a frame after Destroy, here and for the fixture's board below.
    Step();
    EXPECT_EQ(Sparkles::GetConfigurationData(), &other);

    // Now the current record is the board's own, so destroying the board must clear it.
    Sparkles::SetConfiguationData(&config);
    board->GetObject().Destroy();
    Step();
    EXPECT_EQ(Sparkles::GetConfigurationData(), nullptr);
    // A burst after the scene has gone still plays, without pictures.
    Object* box = canvas->CreateChild("Gem");
    box->Rect().SetSizeDelta({100, 100});
    Sparkles::PlayShineAnimation(box->Rect(), 2, 1);
    ASSERT_EQ(box->ChildCount(), 2u);
    EXPECT_TRUE(box->Child(0)->GetComponent<Image>()->Sprite().empty());
}

TEST_F(BoardTest, ShakesSwingAndSettleBack) {
    Initialize(6, 6);
    board->PlayShakeRotationAnimation();
    float largest = 0;
    for (int f = 0; f < 50; ++f) {
        Step();
        float z = board->Rect().LocalEulerAngles().z;
        // Angles are read as 0 to 360, so a small swing the other way shows as, say, 359. This
        // turns it into -1 and makes the absolute value the size of the swing.
        z = z > 180 ? z - 360 : z;
        // The swing passes through 0, so the largest angle over many frames is checked and not
        // that of a single one.
        largest = std::max(largest, std::abs(z));
    }
    EXPECT_GT(largest, 0.1f);
    EXPECT_LE(largest, 2.4f + 1e-3f);
    StepSeconds(0.3);
    EXPECT_NEAR(board->Rect().LocalEulerAngles().z, 0, 1e-4f);

    Vec3 home = board->Rect().LocalPosition();
    board->PlayShakePositionAnimation();
    Step(3);
    EXPECT_NE(board->Rect().LocalPosition(), home);
    // The shake moves the board in its plane and leaves its depth alone.
    EXPECT_EQ(board->Rect().LocalPosition().z, home.z);
    StepSeconds(0.25);
    // The board must come back to where it was, or repeated shakes would make it drift.
    EXPECT_TRUE(test::Near(board->Rect().LocalPosition(), home));
}

}  // namespace
}  // namespace gf
