/*
 * Plays the test level through pointer input and checks what comes out: the moves reported to the
 * listener, the words marked as found, the stored level index, and the panel and flying letters on
 * screen. Most tests start the fixture's game, drag across cells given as {column, row}, then step
 * time until an animation or event is due. Remote settings have to be made before StartGame, since
 * the level's words are cut when it is built. The word count and notification rules are static
 * functions and are tested without a running game.
 */
#include "game_flow_fixture.h"

#include <limits>
#include <set>

#include "board/cell.h"
#include "content/player_profile.h"
#include "engine/ui/text.h"
#include "engine/store/key_value_store.h"
#include "game/selected_values.h"
#include "game/wordlist.h"
#include "ui/rounded_image.h"
#include "ui/theme.h"

namespace gf {
namespace {

using test::GameFlowTest;

// Values are reported in the word's own order even when the drag ran from the last letter, and the
// reverse flag records the direction. A palindrome fits both ways and has to count as forward.
TEST_F(GameFlowTest, ReverseMatchReportsReadingOrderAndPalindromeMatchesForward) {
    StartGame();
    ASSERT_FALSE(game->ShowsError());
    DragCells({2, 0}, {0, 0});  // CAT from its last letter
    DragCells({2, 2}, {0, 2});  // TOT backwards reads TOT
    ASSERT_EQ(listener.moves.size(), 2u);
    EXPECT_EQ(listener.moves[0].values, "CAT");
    EXPECT_TRUE(listener.moves[0].correct);
    EXPECT_TRUE(listener.moves[0].reverse);
    EXPECT_EQ(listener.moves[0].wordIndex, 0);
    EXPECT_EQ(listener.moves[1].values, "TOT");
    EXPECT_FALSE(listener.moves[1].reverse);
    EXPECT_EQ(listener.moves[1].wordIndex, 1) << "the number of words found before this one";
    EXPECT_TRUE(game->GetWord("CAT")->Found);
    EXPECT_EQ(game->GetRefs().board->Highlights().size(), 2u) << "found words keep their bars";
}

// A word is matched by its cells and not by its letters alone, so the C A T on the bottom row is
// refused although it reports the same values as the real one.
TEST_F(GameFlowTest, SameLettersElsewhereAndAFoundWordAgainAreWrongMoves) {
    StartGame();
    DragCells({0, 4}, {2, 4});  // C A T on the bottom row
    DragCells({0, 0}, {2, 0});  // the real CAT
    // Lets the letters' flight pass, so the second drag meets a word that was found a while ago.
    StepSeconds(test::timing::kWordFound);
    DragCells({0, 0}, {2, 0});  // again
    DragCells({3, 0}, {4, 1});  // X G: no word at all
    ASSERT_EQ(listener.moves.size(), 4u);
    // Only move 1 is the real CAT. The other three carry -1 because no word belongs to them.
    for (int i : {0, 2, 3}) {
        EXPECT_FALSE(listener.moves[static_cast<std::size_t>(i)].correct);
        EXPECT_EQ(listener.moves[static_cast<std::size_t>(i)].wordIndex, -1);
    }
    EXPECT_EQ(listener.moves[0].values, "CAT");
    EXPECT_TRUE(listener.moves[1].correct);
    EXPECT_EQ(game->GetRemainingWords(), 2);
}

TEST_F(GameFlowTest, CompletionRaisesIndexOnlyAfterTheFoundAnimationThenStartsTheNextLevel) {
    StartGame();
    std::vector<std::string> order;
    auto a = game->Completed.Add([&](int i) { order.push_back("completed " + std::to_string(i)); });
    auto b = game->WordFoundEnd.Add([&](const std::string& w) { order.push_back("found end " + w); });
    auto c = game->LevelStarted.Add([&](int i) { order.push_back("started " + std::to_string(i)); });
    // Loads a fresh profile on each call, so it sees what has really been saved and not what the
    // game holds in memory.
    auto storedIndex = [&] {
        PlayerProfile p(engine->Store());
        p.Load();
        return p.levelIndex;
    };
    auto logged = [&](const std::string& line) {
        return std::find(order.begin(), order.end(), line) != order.end();
    };
    DragCells({0, 0}, {2, 0});
    DragCells({1, 1}, {1, 3});
    // Waits until DOG's animation has ended before the last word is dragged. Otherwise a late
    // "found end" of an earlier word could land behind "completed 0" and upset the checks on the
    // last entry.
    ASSERT_TRUE(StepUntil([&] { return logged("found end DOG"); }, 4));
    DragCells({0, 2}, {2, 2});  // the last word
    // Completion is raised and input is switched off as soon as the last word is released, while
    // the stored index still waits for the animation.
    EXPECT_EQ(order.back(), "completed 0");
    EXPECT_FALSE(game->GetRefs().board->InputEnabled());
    EXPECT_EQ(storedIndex(), 0) << "not before the found animation has ended";
    // The flight and the panel's sparkle burst last at most 2.5 s.
    ASSERT_TRUE(StepUntil([&] { return storedIndex() == 1; }, 4));
    EXPECT_EQ(order.back(), "found end TOT") << "stored as the last word's animation ends";
    // The level-complete dialog runs for a few seconds before the next level starts.
    ASSERT_TRUE(StepUntil([&] { return logged("started 1"); }, 15));
    EXPECT_EQ(order.back(), "started 1");
    EXPECT_TRUE(game->GetRefs().board->InputEnabled());
    EXPECT_EQ(game->CurrentLevel().theme, "Level 2");
    EXPECT_NE(std::find(listener.calls.begin(), listener.calls.end(), "end 0"), listener.calls.end());
}

TEST_F(GameFlowTest, WordCutByTheDifficultyModifierIsRejected) {
    remoteConfig.SetDifficultyModifier(0.5f);  // 3 words -> ceil(1.5) = 2 kept
    StartGame();
    EXPECT_EQ(game->GetWordMap().Count(), 2u);
    DragCells({0, 2}, {2, 2});  // TOT is in the grid but not in this level
    ASSERT_EQ(listener.moves.size(), 1u);
    EXPECT_FALSE(listener.moves[0].correct);
    // {2, 2} is the last T of TOT and no kept word uses it. {1, 2} is shared by TOT and DOG, so
    // cutting TOT does not free it.
    auto unneeded = game->GetUnneededCoordinates();
    EXPECT_TRUE(Game::Contains(unneeded, {2, 2})) << "letters of cut words count as unneeded";
    EXPECT_FALSE(Game::Contains(unneeded, {1, 2})) << "the O of DOG is needed";
}

TEST_F(GameFlowTest, WrongWordPanelShakesFadesAndGoes) {
    StartGame();
    // The pointer events are queued one by one, with a frame after each, because the panel has to
    // be looked at between the drag and the release.
    auto& events = EventSystem::Of(*engine);
    events.QueuePointer(PointerEventKind::Down, 0, CellScreen({3, 0}));
    Step();
    events.QueuePointer(PointerEventKind::Drag, 0, CellScreen({4, 0}));
    Step();
    ASSERT_NE(game->CurrentSelectedValues(), nullptr);
    // This reference turns false once the panel is destroyed, which the last check relies on. A
    // plain pointer would dangle there.
    Ref<SelectedValues> panel(game->CurrentSelectedValues());
    EXPECT_EQ(panel->GetText(), "XY");
    // Read before the release, since the release recolours the panel.
    Color barColor = panel->GetRefs().panelImage->GetColor();
    events.QueuePointer(PointerEventKind::Up, 0, CellScreen({4, 0}));
    Step();
    EXPECT_EQ(game->CurrentSelectedValues(), nullptr) << "handed to its closing animation";
    EXPECT_EQ(panel->GetRefs().panelImage->GetColor(), kTheme.colors.wrongWord)
        << "a refused word is not shown in the bar's colour";
    EXPECT_NE(barColor, kTheme.colors.wrongWord);
    EXPECT_TRUE(panel) << "still shaking";
    EXPECT_TRUE(StepUntil([&] { return !panel; }, test::timing::kShake + test::timing::kFade + 0.5));
}

TEST_F(GameFlowTest, FoundWordLettersStartOverTheirCellsNotOffsetByTheOverlay) {
    StartGame();
    Board& board = *game->GetRefs().board;
    auto& events = EventSystem::Of(*engine);
    events.QueuePointer(PointerEventKind::Down, 0, CellScreen({0, 0}));
    Step();
    events.QueuePointer(PointerEventKind::Drag, 0, CellScreen({2, 0}));
    Step();
    events.QueuePointer(PointerEventKind::Up, 0, CellScreen({2, 0}));
    // A frame of zero length handles the queued release without moving any animation on, so the
    // copies are still at their starting places.
    engine->Frame(0.0);  // confirmed, but nothing has moved yet
    Object& overlay = game->GetRefs().overlayRectTransform->GetObject();
    ASSERT_EQ(overlay.ChildCount(), 3u) << "one flying copy per letter of CAT";
    for (int x = 0; x < 3; ++x) {
        // The copies are children of the overlay in letter order, so child x belongs to cell {x,
        // 0}. World positions are compared because the two have different parents.
        Vec3 copy = overlay.Child(static_cast<std::size_t>(x))->Rect().WorldPosition();
        Vec3 cell = board.GetCell({x, 0})->GetRectTransform().WorldPosition();
        EXPECT_NEAR(copy.x, cell.x, 0.5f) << "letter " << x;
        EXPECT_NEAR(copy.y, cell.y, 0.5f) << "letter " << x;
    }
}

TEST_F(GameFlowTest, FoundWordLettersLandInTheListsOwnColourNotWhite) {
    StartGame();
    // Taken before the word is found, so it is the list's ordinary text colour.
    Color listText = game->GetRefs().wordlist->GetText().GetColor();
    DragCells({0, 0}, {2, 0});
    Object& overlay = game->GetRefs().overlayRectTransform->GetObject();
    ASSERT_EQ(overlay.ChildCount(), 3u);
    // The copies are destroyed while the loop below runs, so they are held by references that turn
    // false and not by the overlay's child list.
    std::vector<Ref<Object>> copies;
    for (const auto& child : overlay.Children()) copies.emplace_back(child.get());
    EXPECT_GT(copies[0]->GetComponent<Text>()->GetColor().r, 0.8f) << "light while crossing the grid";
    // From the end of the flight until the copies go, they are the list's text colour, opaque.
    StepSeconds(test::timing::kWordFound + 1.0 / 60);
    int landedFrames = 0;
    // Only the first copy is tested, which relies on the others living at least as long as it
    // does.
    while (copies[0]) {
        for (const Ref<Object>& copy : copies) {
            Color c = copy->GetComponent<Text>()->GetColor();
            EXPECT_NEAR(c.r, listText.r, 1e-3f);
            EXPECT_NEAR(c.g, listText.g, 1e-3f);
            EXPECT_NEAR(c.b, listText.b, 1e-3f);
            EXPECT_NEAR(c.a, 1.0f, 1e-3f);
        }
        // Counted so that the test cannot pass by never entering the loop.
        ++landedFrames;
        Step();
    }
    EXPECT_GT(landedFrames, 5) << "the landing bounce was seen";
}

TEST(GameRules, FloatModifierKeepsTheDecimalShareOfWordsAndABrokenOneKeepsOne) {
    // The float 0.6f is slightly more than 0.6, so 20 times it is just over 12 and a plain ceiling
    // would give 13. A real fraction still rounds up: 10 x 0.21 is 2.1 and keeps 3. Not-a-number
    // falls back to one word, and infinity is capped at the word count.
    struct Kept {
        int count;
        float modifier;
        int kept;
    };
    // 0.2f x 10 is a hair above 2 in double precision; the ceiling must not count the hair.
    for (auto k :
         {Kept{10, 0.2f, 2}, Kept{10, 0.1f, 1}, Kept{10, 0.3f, 3}, Kept{20, 0.6f, 12}, Kept{25, 0.6f, 15},
          Kept{10, 0.21f, 3}, Kept{7, std::numeric_limits<float>::quiet_NaN(), 1},
          Kept{7, std::numeric_limits<float>::infinity(), 7}})
        EXPECT_EQ(Game::KeptWordCount(k.count, k.modifier, false), k.kept) << k.count << " x " << k.modifier;
}

TEST(GameRules, KeptWordsAndNotificationSchedule) {
    struct Kept {
        int count;
        float modifier;
        bool tutorial;
        int kept;
    };
    // In turn: 3.5 rounds up to 4, a zero share still keeps one word, a share above 1 is capped at
    // all 7, a tutorial level ignores the modifier, and a single word is never cut away.
    for (auto k : {Kept{7, 0.5f, false, 4}, Kept{7, 0, false, 1}, Kept{7, 2, false, 7},
                   Kept{7, 0.1f, true, 7}, Kept{1, 0.5f, false, 1}})
        EXPECT_EQ(Game::KeptWordCount(k.count, k.modifier, k.tutorial), k.kept)
            << k.count << " x " << k.modifier;

    // Collects the completed-level counts from 0 to 10 after which the prompt is due.
    auto offeredAfter = [](int initial, int frequency) {
        std::vector<int> out;
        for (int c = 0; c <= 10; ++c)
            if (Game::NotificationDue(c, initial, frequency)) out.push_back(c);
        return out;
    };
    // The first offer comes at the initial count, 3. Later ones fall on multiples of the
    // frequency, giving 4, 6, 8, 10 and not 5, 7, 9 counted on from 3.
    EXPECT_EQ(offeredAfter(3, 2), (std::vector<int>{3, 4, 6, 8, 10}));
    EXPECT_EQ(offeredAfter(3, 1), (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10}));
    // A frequency of zero or below behaves like 1, so there is an offer after each level from the
    // initial one on.
    EXPECT_EQ(offeredAfter(3, 0), offeredAfter(3, 1));
    EXPECT_EQ(offeredAfter(3, -4), offeredAfter(3, 1));
}

TEST_F(GameFlowTest, GiveCoinsIgnoresNonPositiveGrantsAndReportsOthers) {
    StartGame();
    game->GiveCoins(0);
    game->GiveCoins(-5);
    // The level start may or may not have been logged by now. In both cases an ignored grant must
    // leave no entry behind it.
    EXPECT_TRUE(listener.calls.empty() || listener.calls.back() == "start 0");
    game->GiveCoins(25);
    game->SpendCoins("coins", 10, "booster_hint");
    // The stored balance is 25 and not 15: the grant is saved, while the spending shows up only in
    // the listener's log.
    EXPECT_EQ(engine->Store().GetString("Pelmora.Glyphfield.InventoryPlayerProfileModel"),
              "{\"coins\":25,\"hint\":0,\"wind\":0,\"lightning\":0}");
    ASSERT_GE(listener.calls.size(), 2u);
    EXPECT_EQ(listener.calls[listener.calls.size() - 2], "earn coins 25");
    EXPECT_EQ(listener.calls.back(), "spend coins 10 booster_hint");
}

TEST_F(GameFlowTest, IdleBoardNudgesTowardsAnUnfoundWord) {
    StartGame();  // 1.5 s in
    // With CAT and DOG found, TOT is the only word the random pick can choose, so the test knows
    // which cell to watch.
    DragCells({0, 0}, {2, 0});
    DragCells({1, 1}, {1, 3});
    Board& board = *game->GetRefs().board;
    auto firstLetterOfTot = [&] { return board.GetCell({0, 2})->GetRectTransform().LocalScale().x; };
    // Nine seconds of frames, still short of the ten-second idle time, so the letter must be at
    // rest.
    for (int i = 0; i < 9 * 60; ++i) Step();
    EXPECT_FLOAT_EQ(firstLetterOfTot(), 1.0f);
    float largest = 1;
    // Another second and a half carries the test past the ten-second mark. The largest scale is
    // kept because a punch swells and returns, and the last frame could miss it.
    for (int i = 0; i < 90; ++i) {
        Step();
        largest = std::max(largest, firstLetterOfTot());
    }
    EXPECT_GT(largest, 1.05f)
        << "ten seconds after the last release the only unfound word's first letter is punched";
}

}  // namespace
}  // namespace gf

namespace gf {
namespace {

// The idle nudge reports the stored level (read again once the store changes) and punches an
// unfound word: any of them, never a found one, and none once all are found.
TEST_F(GameFlowTest, IdleNudgeReportsTheStoredLevelAndPicksOnlyUnfoundWords) {
    StartGame();
    ASSERT_FALSE(game->ShowsError());
    Board& board = *game->GetRefs().board;
    auto idles = [&] {
        std::vector<std::string> out;
        for (const auto& call : listener.calls)
            if (call.rfind("idle ", 0) == 0) out.push_back(call);
        return out;
    };
    // Raised by hand, which spares the test the idle wait.
    board.Idle.Raise();
    board.Idle.Raise();
    {
        // Writes the new index through a second profile straight into the store, so the game can
        // learn of it only by reading the store again.
        PlayerProfile profile(engine->Store());
        profile.Load();
        profile.levelIndex = 1;
        profile.Save();
    }
    board.Idle.Raise();
    EXPECT_EQ(idles(), (std::vector<std::string>{"idle 0", "idle 0", "idle 1"}));

    game->GetWord("CAT")->Found = true;
    std::set<std::string> picked;
    // Sixty draws between two words make it all but certain that both turn up, while CAT, marked
    // as found, must not.
    for (int i = 0; i < 60; ++i) picked.insert(game->GetRandomUnfoundWord()->Value.value);
    EXPECT_EQ(picked, (std::set<std::string>{"DOG", "TOT"}));
    game->GetWord("DOG")->Found = true;
    game->GetWord("TOT")->Found = true;
    EXPECT_EQ(game->GetRandomUnfoundWord(), nullptr);
    board.Idle.Raise();  // nothing left to punch: the nudge does nothing
    Step();
}

}  // namespace
}  // namespace gf
