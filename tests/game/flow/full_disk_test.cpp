#include "content/player_profile.h"
#include "engine/store/key_value_store.h"
#include "engine/systems/engine_systems.h"
#include "game_flow_fixture.h"
#include "support/sqlite_fixture.h"

namespace gf {
namespace {

using test::GameFlowTest;

// The last word's save fails on a full disk: the level still ends, the next one starts, the
// progress reads back as saved and reaches the file once space returns.
TEST_F(GameFlowTest, AFullDiskDuringPlayNeitherStopsTheLevelNorLosesTheProgress) {
    test::TempDir data;
    test::FailingDisk disk;
    Engine::Options options;
    options.assetsDirectory = assets.Path();
    options.dataDirectory = data.Path();
    engine = std::make_unique<Engine>(options, CreateEngineSystems);
    StartGame();
    auto storedIndex = [&] {
        PlayerProfile p(engine->Store());
        p.Load();
        return p.levelIndex;
    };

    disk.SetFull(true);
    DragCells({0, 0}, {2, 0});
    DragCells({1, 1}, {1, 3});
    Step(180);
    DragCells({0, 2}, {2, 2});
    // Through the level-complete dialog to the next level.
    StepUntil([&] { return game->CurrentLevel().theme == "Level 2"; }, 15);
    Step(60);
    EXPECT_EQ(game->CurrentLevel().theme, "Level 2");
    EXPECT_TRUE(game->GetRefs().board->InputEnabled());
    EXPECT_EQ(storedIndex(), 1);
    EXPECT_EQ(engine->Store().Status().saveProblem, "the disk is full");

    disk.SetFull(false);
    Step(240);
    EXPECT_EQ(engine->Store().PendingWrites(), 0u);
    KeyValueStore file(data.Path() / "store.db");
    EXPECT_EQ(file.GetString("Pelmora.Glyphfield.PlayerProfileModel"), "{\"levelIndex\":1}");
}

}  // namespace
}  // namespace gf
