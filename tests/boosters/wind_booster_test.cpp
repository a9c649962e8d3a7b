/*
 * Plays the wind booster in a running game by clicking its button, then reads back the letters it
 * still counts as unneeded, the button state, the inventory and the board's cells. A test starts
 * the game first and then, except where the booster's own choice is under test, hands it a known
 * list through Restart, so the result of a click can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "board/cell.h"
#include "boosters/booster_fixture.h"
#include "engine/ui/text.h"

namespace gf::test {
namespace {

class WindBoosterTest : public BoosterTest {
protected:
    void SetUp() override {
        BoosterTest::SetUp();
        // The third count is the wind stock: nine, of which five uses leave the four checked
        // below.
        SetInventory(0, 0, 9, 0);
    }
    void Restart(std::vector<CoordinatesInt> unneeded) {
        Wind()->Initialize(game->GetWordMap(), std::move(unneeded));
    }
    static bool Contains(const std::vector<CoordinatesInt>& list, CoordinatesInt c) {
        return std::find(list.begin(), list.end(), c) != list.end();
    }
};

TEST_F(WindBoosterTest, EachUseBlowsAwayHalfOfTheLettersLeftAndAtLeastOne) {
    StartGame();
    Restart({{3, 0}, {4, 0}, {3, 1}, {4, 1}, {3, 2}, {4, 2}, {0, 3}, {2, 3}, {3, 3}});
    std::vector<std::size_t> left;
    for (int use = 0; use < 5; ++use) {
        EXPECT_TRUE(Interactable("WindButton")) << "use " << use;
        Click("WindButton", 5);
        left.push_back(Wind()->UnneededCoordinates().size());
    }
    // Half is rounded down but is at least one: 9 loses 4, 5 loses 2, 3 loses 1, 2 loses 1, and
    // the last letter goes alone.
    EXPECT_EQ(left, (std::vector<std::size_t>{5, 3, 2, 1, 0}));
    EXPECT_FALSE(Interactable("WindButton"));
    EXPECT_EQ(Inventory().wind, 4);
}

TEST_F(WindBoosterTest, ASingleLetterGoesInOneUseAndALevelWithoutSuchLettersStartsInactive) {
    StartGame();
    Restart({{4, 4}});
    Click("WindButton", 5);
    EXPECT_TRUE(Wind()->UnneededCoordinates().empty());
    EXPECT_FALSE(Interactable("WindButton"));
    Restart({});
    EXPECT_FALSE(Interactable("WindButton"));
}

TEST_F(WindBoosterTest, ABlownLetterStaysDimWhenSelectedAndReleased) {
    StartGame();
    Restart({{3, 0}});
    Click("WindButton", 30);
    Cell* x = GetBoard().GetCell({3, 0});
    EXPECT_NEAR(x->GetText().GetColor().a, 0.35f, 1e-3);
    auto& events = EventSystem::Of(*engine);
    // The drag starts on the neighbouring cell and ends on the blown one, so the blown letter is
    // selected as part of a word.
    events.QueuePointer(PointerEventKind::Down, 0, CellScreen({2, 0}));
    Step();
    events.QueuePointer(PointerEventKind::Drag, 0, CellScreen({3, 0}));
    Step(20);
    EXPECT_NEAR(x->GetText().GetColor().a, 0.35f, 1e-3) << "selected";
    events.QueuePointer(PointerEventKind::Up, 0, CellScreen({3, 0}));
    Step(30);
    EXPECT_NEAR(x->GetText().GetColor().a, 0.35f, 1e-3) << "released";
}

TEST_F(WindBoosterTest, TheFlyingCopiesLeaveAndAreGoneAfterASecond) {
    StartGame();
    // Half of two is one, so a single use adds one child to the overlay.
    Restart({{3, 0}, {4, 0}});
    Object& overlay = GetBoard().OverlayRectTransform().GetObject();
    std::size_t before = overlay.ChildCount();
    Click("WindButton", 1);
    EXPECT_EQ(overlay.ChildCount(), before + 1);
    Step(70);
    EXPECT_EQ(overlay.ChildCount(), before);
}

TEST_F(WindBoosterTest, LettersOfWordsDroppedByTheDifficultyCountAsUnneeded) {
    remoteConfig.SetDifficultyModifier(0.5f);  // keeps CAT and DOG of three words
    StartGame();
    const auto& unneeded = Wind()->UnneededCoordinates();
    EXPECT_EQ(game->GetWordMap().Count(), 2u);
    EXPECT_TRUE(Contains(unneeded, {0, 2}));
    EXPECT_TRUE(Contains(unneeded, {2, 2}));
    EXPECT_FALSE(Contains(unneeded, {1, 2}));  // still a letter of DOG
    // 25 letters less the three of CAT and the three of DOG leave 19.
    EXPECT_EQ(unneeded.size(), 25u - 6u);
}

}  // namespace
}  // namespace gf::test
