// While a completed level waits for its last word's animations, the board celebrates: the found
// words' letters hop, the letters of no word stay still, and it is all over when the next level
// starts. With the packaged timings, the burst and headline come at once and the level-complete
// card follows within two seconds, with something on the screen all the way.
#include <algorithm>
#include <vector>

#include <fstream>
#include <sstream>

#include "board/cell.h"
#include "engine/core/object.h"
#include "engine/ui/canvas_group.h"
#include "game/level_celebration.h"
#include "progression/post_game_dialog.h"
#include "support/engine_fixture.h"
#include "engine/core/rect_transform.h"
#include "game/flow/game_flow_fixture.h"

namespace gf {
namespace {

using LevelEndCelebrationTest = test::GameFlowTest;

struct Scales {
    float wordLetters = 1, otherLetters = 1;
};

// The largest scale of a word letter and of a letter of no word on the board now.
Scales LargestScales(const Board& board) {
    Scales largest{0, 0};
    const auto& unneeded = board.UnneededCoordinates();
    for (int x = 0; x < board.Columns(); ++x)
        for (int y = 0; y < board.Rows(); ++y) {
            float scale = board.Cells()[x][y]->GetRectTransform().LocalScale().x;
            bool word = std::find(unneeded.begin(), unneeded.end(), CoordinatesInt{x, y}) == unneeded.end();
            float& slot = word ? largest.wordLetters : largest.otherLetters;
            slot = std::max(slot, scale);
        }
    return largest;
}

bool Called(const test::RecordingListener& listener, const char* call) {
    return std::find(listener.calls.begin(), listener.calls.end(), call) != listener.calls.end();
}

TEST_F(LevelEndCelebrationTest, WordLettersHopUntilTheLevelEndsAndOnlyThen) {
    StartGame();
    Board& board = *game->GetRefs().board;
    DragCells({0, 0}, {2, 0});
    DragCells({1, 1}, {1, 3});
    // A word found before the last one is no reason to celebrate.
    Scales midLevel{0, 0};
    for (int frame = 0; frame < 90; ++frame, Step()) {
        Scales now = LargestScales(board);
        midLevel = {std::max(midLevel.wordLetters, now.wordLetters),
                    std::max(midLevel.otherLetters, now.otherLetters)};
    }
    EXPECT_FLOAT_EQ(midLevel.wordLetters, 1.0f);
    EXPECT_FALSE(board.Celebrating());

    DragCells({0, 2}, {2, 2});
    EXPECT_TRUE(board.Celebrating());
    Scales seen{0, 0};
    // Until the level's end starts, sampled while the cells are still the level's.
    while (!Called(listener, "end 0") && board.HasCells()) {
        Scales now = LargestScales(board);
        seen = {std::max(seen.wordLetters, now.wordLetters), std::max(seen.otherLetters, now.otherLetters)};
        Step();
        ASSERT_LT(engine->GetTime().UnscaledTime(), 30.0) << "the level never ended";
    }
    EXPECT_GT(seen.wordLetters, 1.1f) << "the word letters never hopped";
    EXPECT_FLOAT_EQ(seen.otherLetters, 1.0f) << "a letter of no word hopped";
    EXPECT_FALSE(board.Celebrating()) << "the celebration goes on into the outro";

    // The next level's letters are new; nothing of the last pass may still be running.
    ASSERT_TRUE(StepUntil([&] { return Called(listener, "start 1"); }));
    EXPECT_FALSE(board.Celebrating());
}

TEST_F(LevelEndCelebrationTest, CardFollowsTheBurstWithinTwoSecondsWithNoEmptyFrame) {
    // The packaged designer record: its timings are what players see.
    std::ifstream packaged(test::SourceDir() / "assets/Configuration/configuration_data.json");
    std::stringstream text;
    text << packaged.rdbuf();
    Write("Configuration/configuration_data.json", text.str());
    StartGame();
    LevelCelebration* celebration = game->GetRefs().celebration;
    ASSERT_NE(celebration, nullptr);
    Object* card = game->GetObject().GetScene().Find("MainCanvas/PostGameDialogCanvas");
    ASSERT_NE(card, nullptr);
    Object* topPanel = card->Find("Panels/TopPanelSlot/TopPanel");
    ASSERT_NE(topPanel, nullptr);
    auto* headline = celebration->GetObject().Find("Headline")->GetComponent<CanvasGroup>();

    DragCells({0, 0}, {2, 0});
    DragCells({1, 1}, {1, 3});
    ASSERT_TRUE(StepUntil([&] { return !game->CurrentSelectedValues(); }, 5));
    StepSeconds(2);
    DragCells({0, 2}, {2, 2});  // the release is in the last of its frames
    const double released = engine->GetTime().UnscaledTime() - 1.0 / 60.0;
    double celebrated = -1, cardIn = -1;
    while (cardIn < 0 && engine->GetTime().UnscaledTime() - released < 5) {
        const double t = engine->GetTime().UnscaledTime() - released;
        const bool headlineShows = celebration->GetObject().ActiveInHierarchy() && headline->Alpha() > 0.5f;
        if (celebrated < 0 && headlineShows) celebrated = t;
        const bool cardShows = card->ActiveInHierarchy();
        if (cardShows && std::abs(topPanel->Rect().LocalPosition().x) < 1) cardIn = t;
        if (celebrated >= 0) {
            EXPECT_TRUE(headlineShows || cardShows) << "nothing celebrates at " << t << " s";
        }
        Step();
    }
    EXPECT_GE(celebrated, 0.0) << "the headline never showed";
    EXPECT_LE(celebrated, 0.2);
    ASSERT_GE(cardIn, 0.0) << "the card never came";
    EXPECT_LE(cardIn, 2.0);
    EXPECT_EQ(LevelCelebration::HeadlineText(12), "Level 12 complete!");
}

}  // namespace
}  // namespace gf
