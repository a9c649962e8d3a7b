// While a completed level waits for its last word's animations, the board celebrates: the found
// words' letters hop, the letters of no word stay still, and it is all over when the next level
// starts.
#include <algorithm>
#include <vector>

#include "board/cell.h"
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

}  // namespace
}  // namespace gf
