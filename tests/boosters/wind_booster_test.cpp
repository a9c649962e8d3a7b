/*
 * Checks how the wind booster removes letters that no word needs, and how the copies it sends
 * flying look on the way out. Most tests start the game and then hand the booster a short list of
 * their own, so the number of letters blown by each use is known in advance. Results are read from
 * the booster's remaining list, from the text of the cells, and from the children of the board's
 * overlay, where the copies live until they have flown off.
 */
#include <gtest/gtest.h>

#include "board/cell.h"
#include "boosters/booster_fixture.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace gf::test {
namespace {

class WindBoosterTest : public BoosterTest {
protected:
    void SetUp() override {
        BoosterTest::SetUp();
        SetInventory(0, 0, 9, 0);
    }
    // Replaces the list the booster got from the level with one chosen by the test. It reads the
    // game's word map, so StartGame comes first.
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
    // Each use takes half of what is left, rounded down, but at least one: 9 loses 4, 5 loses 2, 3
    // loses 1, 2 loses 1, and the last one goes by the minimum, since half of 1 rounds down to 0.
    EXPECT_EQ(left, (std::vector<std::size_t>{5, 3, 2, 1, 0}));
    // Four uses are still in stock; the button is dead because no letter is left to blow away.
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

TEST_F(WindBoosterTest, BlownCopiesAreLightTranslucentAndNoTallerThanACellAndAHalf) {
    StartGame();
    Restart({{3, 0}, {4, 0}, {3, 1}, {4, 1}});
    Object& overlay = GetBoard().OverlayRectTransform().GetObject();
    // In the overlay's units, which are the grid's.
    float cell = GetBoard().GetCell({3, 0})->GetRectTransform().Size().y;
    Color collection = Booster("WindButton")->GetObject().Find("Circle")->GetComponent<Image>()->GetColor();
    // No steps yet, so the loop also sees the copies in their first state. Four letters are
    // listed, so this use blows away two.
    Click("WindButton", 0);
    float tallest = 0;
    std::size_t copies = 0;
    for (int frame = 0; frame < 70; ++frame) {
        for (const auto& child : overlay.Children()) {
            auto* copy = child->GetComponent<Text>();
            if (!copy) continue;
            copies = std::max(copies, overlay.ChildCount());
            Color c = copy->GetColor();
            EXPECT_LE(c.a, WindBooster::kCopyAlpha + 1e-4f);
            // Lighter than the collection colour, in its hue.
            EXPECT_GE(c.r, collection.r - 1e-4f);
            EXPECT_GE(c.g, collection.g - 1e-4f);
            EXPECT_GE(c.b, collection.b - 1e-4f);
            // The drawn capital, turned at its present angle.
            float scale = child->Rect().LocalScale().x;
            float angle = child->Rect().LocalEulerAngles().z * kDeg2Rad;
            float cap = 0.711f * copy->FontSize(), width = copy->PreferredSize().x;
            // Height of a rectangle turned by the angle: its own height times the cosine plus its
            // width times the sine. A capital 30 high and 40 wide reaches 30 upright, 40 on its
            // side and at most 50, its diagonal, in between.
            float reach = std::abs(cap * std::cos(angle)) + std::abs(width * std::sin(angle));
            tallest = std::max(tallest, reach * std::abs(scale));
        }
        Step();
    }
    EXPECT_GE(copies, 2u);
    // A lower bound as well, since copies that never grew would pass the upper limit unnoticed.
    EXPECT_GT(tallest, cell) << "the copies still grow as they fly";
    EXPECT_LE(tallest, WindBooster::kMaxCopyCells * cell * 1.01f);
}

TEST(WindCopyScaleTest, GrowsFiveFoldOnlyWhereThatStaysWithinACellAndAHalf) {
    struct Case {
        float cap, width, cell, scale;
    };
    // The limit is one and a half cells, here 150, divided by the diagonal and kept between 1 and
    // 5. Diagonal 10 would allow 15 and gets 5; 50 gives 3; 100 gives 1.5; 200 would give 0.75 but
    // a copy never shrinks, so 1. An empty glyph has diagonal 0 and takes the full 5.
    for (const Case& c : {Case{6, 8, 100, 5}, Case{30, 40, 100, 3}, Case{60, 80, 100, 1.5f},
                          Case{120, 160, 100, 1}, Case{0, 0, 100, 5}}) {
        SCOPED_TRACE(c.cap);
        EXPECT_FLOAT_EQ(WindBooster::CopyScale(c.cap, c.width, c.cell), c.scale);
    }
}

TEST_F(WindBoosterTest, ABlownLetterStaysDimWhenSelectedAndReleased) {
    StartGame();
    Restart({{3, 0}});
    Click("WindButton", 30);
    Cell* x = GetBoard().GetCell({3, 0});
    EXPECT_NEAR(x->GetText().GetColor().a, 0.35f, 1e-3);
    auto& events = EventSystem::Of(*engine);
    // The press lands on the T of CAT and the drag moves on to the blown cell beside it, so that
    // cell is selected as part of a normal drag and then released.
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
    Restart({{3, 0}, {4, 0}});
    Object& overlay = GetBoard().OverlayRectTransform().GetObject();
    std::size_t before = overlay.ChildCount();
    Click("WindButton", 1);
    // Half of two letters is one, so exactly one copy joins the overlay.
    EXPECT_EQ(overlay.ChildCount(), before + 1);
    Step(70);
    EXPECT_EQ(overlay.ChildCount(), before);
}

TEST_F(WindBoosterTest, LettersOfWordsDroppedByTheDifficultyCountAsUnneeded) {
    // Set before the game starts, because the word map and the unneeded list are checked as the
    // start left them.
    remoteConfig.SetDifficultyModifier(0.5f);  // keeps CAT and DOG of three words
    StartGame();
    const auto& unneeded = Wind()->UnneededCoordinates();
    EXPECT_EQ(game->GetWordMap().Count(), 2u);
    EXPECT_TRUE(Contains(unneeded, {0, 2}));
    EXPECT_TRUE(Contains(unneeded, {2, 2}));
    EXPECT_FALSE(Contains(unneeded, {1, 2}));  // still a letter of DOG
    // CAT and DOG share no cell and cover 6 of the 25. TOT's two T cells join the unneeded ones,
    // while its O stays needed through DOG.
    EXPECT_EQ(unneeded.size(), 25u - 6u);
}

}  // namespace
}  // namespace gf::test
