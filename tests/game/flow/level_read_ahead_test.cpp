#include <gtest/gtest.h>

#include <filesystem>

#include "game_flow_fixture.h"

namespace gf {
namespace {

class LevelReadAheadTest : public test::GameFlowTest {
protected:
    // Plays the three words of the test level and waits for the next level to start (or fail to).
    bool PlayLevelThrough() {
        int started = 0;
        auto connection = game->LevelStarted.Add([&](int) { ++started; });
        DragCells({0, 0}, {2, 0});
        DragCells({1, 1}, {1, 3});
        DragCells({0, 2}, {2, 2});
        return StepUntil([&] { return started > 0 || game->ShowsError(); }, 25);
    }
};

// Once a level's intro has ended the next level is read, and it is what the next level plays:
// starting it reads no file, so a file changed after the read does not matter.
TEST_F(LevelReadAheadTest, TheNextLevelIsReadOnceTheIntroEndsAndPlayedFromThatRead) {
    BuildGame();
    Step(2);
    EXPECT_FALSE(game->HasLevelReadAhead(1)) << "read during the intro, in the level's busiest frames";
    StepSeconds(test::timing::kIntro + 0.25);
    EXPECT_TRUE(game->HasLevelReadAhead(1));
    std::filesystem::remove(assets.Path() / "LevelCollections/Level_Test_2.json");

    ASSERT_TRUE(PlayLevelThrough());
    EXPECT_FALSE(game->ShowsError());
    EXPECT_EQ(game->CurrentLevel().theme, "Level 2");
    EXPECT_FALSE(game->HasLevelReadAhead(1)) << "taken, not kept";
    EXPECT_FALSE(game->HasLevelReadAhead(2)) << "there is no third level";
}

// A next level that does not read is not held; reaching it shows the content error as before.
TEST_F(LevelReadAheadTest, ANextLevelThatDoesNotReadShowsTheErrorWhenReached) {
    Write("LevelCollections/Level_Test_2.json", "{\"theme\": ");
    StartGame();
    EXPECT_FALSE(game->HasLevelReadAhead(1));
    ASSERT_TRUE(PlayLevelThrough());
    EXPECT_TRUE(game->ShowsError());
}

}  // namespace
}  // namespace gf
