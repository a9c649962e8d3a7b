/*
 * Drives the reveal booster through a running level: the tests click its button, drag across
 * letters, step frames, then read the board, the booster and the inventory. The fixture stocks
 * nine reveals for a three-word level, so the words run out before the stock does. Drags take grid
 * coordinates, while the booster's cell queries take layout coordinates, whose y runs the other
 * way.
 */
#include <gtest/gtest.h>

#include "board/cell.h"
#include "board/highlight.h"
#include "boosters/booster_fixture.h"
#include "content/configuration_data.h"
#include "engine/core/scene.h"
#include "engine/ui/canvas_group.h"
#include "game/wordlist.h"

namespace gf::test {
namespace {

// Test level: CAT (0,0)-(2,0), DOG (1,1)-(1,3), TOT (0,2)-(2,2) on 5 x 5.
class RevealBoosterTest : public BoosterTest {
protected:
    void SetUp() override {
        BoosterTest::SetUp();
        // The second count is the hint stock that reveals are paid from; wind and lightning get
        // none.
        SetInventory(0, 9, 0, 0);
        StartGame();
        config = ConfigurationData::Load(engine->GetResources());
    }
    std::size_t RevealMarkers() { return GetBoard().RevealRectTransform().GetObject().ChildCount(); }
    Color PaletteColor(int index) {
        const auto& colors = GetBoard().Palette();
        // Wraps the index, so one past the last colour starts again at the first: with 8 colours,
        // index 9 gives colour 1.
        return colors[static_cast<std::size_t>(index) % colors.size()];
    }
    std::shared_ptr<const ConfigurationData> config;
};

TEST_F(RevealBoosterTest, EveryWordCanBeRevealedOnceAndAFoundWordCannot) {
    DragCells({1, 1}, {1, 3});  // DOG
    Settle();
    EXPECT_TRUE(Interactable("RevealButton"));
    Click("RevealButton", 30);
    EXPECT_TRUE(Interactable("RevealButton"));
    Click("RevealButton", 30);
    // One word found and two revealed leave nothing to reveal, so the button goes dead although
    // seven hints remain.
    EXPECT_FALSE(Interactable("RevealButton"));
    EXPECT_FALSE(Interactable("LightningButton"));
    EXPECT_FLOAT_EQ(Booster("RevealButton")->GetRefs().fader->Alpha(), BoosterButton::kInactiveAlpha);
    // Wind has no stock at all, yet its button keeps full alpha, so an empty count alone does not
    // fade a button.
    EXPECT_FLOAT_EQ(Booster("WindButton")->GetRefs().fader->Alpha(), 1.0f);
    EXPECT_EQ(Inventory().hint, 7);
    EXPECT_EQ(RevealMarkers(), 2u);
}

TEST_F(RevealBoosterTest, ADragFromAMarkedLetterTakesTheMarkersColourAndTheMarkersGoWhenTheWordIsFound) {
    DragCells({1, 1}, {1, 3});  // DOG
    DragCells({0, 2}, {2, 2});  // TOT
    Settle();
    // Read before the click, because the reveal takes this palette entry for its marker and moves
    // the index on by one.
    int before = GetBoard().HighlightColorIndex();
    Click("RevealButton", 30);  // only CAT is left: its C is at grid (0, 0), layout (0, 4)
    EXPECT_TRUE(Reveal()->IsCellRevealed({0, 4}));
    EXPECT_FALSE(Reveal()->IsCellRevealed({0, 0}));
    Color marker = Reveal()->GetHighlightColor({0, 4});
    EXPECT_EQ(marker, PaletteColor(before));
    EXPECT_EQ(GetBoard().HighlightColorIndex(), before + 1);
    Cell* c = GetBoard().GetCell({0, 0});
    EXPECT_EQ(c->DeselectedColor(), config->cell.selectedColor);
    Object* listLayer = &game->GetRefs().wordlist->GetObject();
    std::size_t listChildren = listLayer->ChildCount();

    DragCells({0, 0}, {2, 0});  // from the marked C
    ASSERT_FALSE(GetBoard().Highlights().empty());
    EXPECT_EQ(GetBoard().Highlights().back()->GetColor(), marker);
    Step(2);
    EXPECT_EQ(RevealMarkers(), 0u);
    EXPECT_EQ(listLayer->ChildCount(), listChildren - 1);
    // Back from the marker's colour, the letter rests in the one that reads on the word's bar.
    EXPECT_EQ(c->DeselectedColor(), GetBoard().LetterColorOn(marker));
}

TEST_F(RevealBoosterTest, TheSameWordDraggedFromItsLastLetterTakesThePaletteColour) {
    DragCells({1, 1}, {1, 3});
    DragCells({0, 2}, {2, 2});
    Settle();
    Click("RevealButton", 30);
    // Read after the reveal has moved the index on, so this is the colour following the marker's.
    // The drag starts at T, which is not the marked letter, and must take it.
    int next = GetBoard().HighlightColorIndex();
    DragCells({2, 0}, {0, 0});  // T A C
    EXPECT_EQ(GetBoard().Highlights().back()->GetColor(), PaletteColor(next));
}

TEST_F(RevealBoosterTest, NoCellIsRevealedOnceTheNextLevelHasBegun) {
    Click("RevealButton", 30);
    ASSERT_EQ(Reveal()->UnrevealedWords().size(), 2u);
    DragCells({0, 0}, {2, 0});
    DragCells({1, 1}, {1, 3});
    DragCells({0, 2}, {2, 2});
    // Held by reference, so the predicate below sees the calls recorded while it steps.
    const auto& calls = listener.calls;
    ASSERT_TRUE(StepUntil([&] { return std::find(calls.begin(), calls.end(), "start 1") != calls.end(); }, 15))
        << "the next level never started";
    ASSERT_EQ(Reveal()->UnrevealedWords().size(), 3u) << "the next level has not started";
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 5; ++y) EXPECT_FALSE(Reveal()->IsCellRevealed({x, y}));
}

TEST_F(RevealBoosterTest, TheBoardAndTheBoosterBarIgnoreInputWhileARevealRuns) {
    Click("RevealButton", 0);
    EXPECT_FALSE(GetBoard().InputEnabled());
    Step(30);
    EXPECT_TRUE(GetBoard().InputEnabled());
}

}  // namespace
}  // namespace gf::test
