#include <gtest/gtest.h>

#include "board/board.h"
#include "content/level_list.h"
#include "content/player_profile.h"
#include "engine/render/render_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/game.h"
#include "game/wordlist.h"
#include "scenes/main_scene.h"
#include "support/engine_fixture.h"

namespace gf {
namespace {

using MainSceneTest = test::EngineTest;

TEST_F(MainSceneTest, FirstRunStartsLevelZeroWithItsBackgroundTitleAndGrid) {
    Game* game = BuildMainScene(scene());
    Step(2);
    ASSERT_FALSE(game->ShowsError());
    EXPECT_EQ(engine->Store().GetString("Pelmora.Glyphfield.PlayerProfileModel"), "{\"levelIndex\":0}");
    const auto& levels = game->GetLevelData();
    ASSERT_FALSE(levels.empty());
    EXPECT_EQ(game->GetRefs().backgroundImage->Sprite(), levels[0].Background());
    EXPECT_EQ(game->GetRefs().board->Columns(), game->CurrentLevel().grid.Width());
    EXPECT_FALSE(game->GetWordMap().Empty());
    StepSeconds(1.0);
    auto shot = test::BinaryDir() / "main_scene_level0.png";
    EXPECT_TRUE(RenderSceneToPng(*engine, 540, 960, shot));
}

TEST_F(MainSceneTest, StoredIndexPastTheLastLevelShowsAllLevelsDone) {
    auto levels = LevelList::Load(engine->GetResources());
    ASSERT_TRUE(levels);
    PlayerProfile profile(engine->Store());
    profile.levelIndex = static_cast<int>(levels->size());
    profile.Save();
    Game* game = BuildMainScene(scene());
    int started = -1;
    auto c = game->LevelStarted.Add([&](int i) { started = i; });
    Step(60);
    EXPECT_EQ(started, static_cast<int>(levels->size()));
    EXPECT_FALSE(game->GetRefs().gameCanvas->ActiveSelf());
    EXPECT_TRUE(game->GetRefs().completedCanvas->ActiveSelf());
    EXPECT_FALSE(game->GetRefs().board->HasCells());
}

}  // namespace
}  // namespace gf
