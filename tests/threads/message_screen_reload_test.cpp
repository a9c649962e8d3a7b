/*
 * Runs the whole main scene on a private asset folder and an in-memory setup, and presses the
 * buttons of its message screens to see what a rebuilt scene shows. Each test prepares the level
 * files and the stored progress first, since the game picks its screen from both when the scene
 * loads. Frames are stepped by hand, and the fixture counts scene loads to tell one reload from
 * two. After a reload the game must be looked up again, because the new scene has a Game of its
 * own.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "content/level_list.h"
#include "content/play_on_levels.h"
#include "content/player_profile.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"
#include "engine/resources/resources.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/button.h"
#include "engine/systems/engine_systems.h"
#include "game/game.h"
#include "scenes/content_error_screen.h"
#include "scenes/ending_screen.h"
#include "scenes/main_scene.h"
#include "services/boot_controller.h"
#include "support/engine_fixture.h"

namespace gf {
namespace {

// The ending's "Check for new levels" and the error screen's "Try again" build the main scene anew
// (its load reads the files on a thread of its own), leaving the stored records as they were.
class MessageScreenReloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // LevelCollections is left out on purpose: UseLevels makes that one a real folder, so that
        // a test can change its contents without touching the packaged assets.
        for (const char* linked : {"Fonts", "Sprites", "Sounds", "FreeGifts", "Configuration", "Tutorials"})
            std::filesystem::create_directory_symlink(test::AssetsDir() / linked, assets.Path() / linked);
        Engine::Options options;
        options.assetsDirectory = assets.Path();
        options.persistentStore = false;
        engine = std::make_unique<Engine>(options, CreateEngineSystems);
        engine->Scenes().SetWaitForPrepare(true);
        engine->Scenes().Register(BootController::kMainSceneIndex,
                                  {"Main", nullptr, [](Scene& scene, std::shared_ptr<const void>) {
                                       BuildMainScene(scene);
                                   }});
        // LoadNow brings the count to 1 and a button's reload to 2.
        loaded = engine->SceneLoaded.Add([this](Scene&) { ++switches; });
    }
    // Takes the engine down while the asset folder and the connection still exist. Left to member
    // destruction, the connection would go before the engine.
    void TearDown() override { engine.reset(); }

    // The packaged levels, as a folder of links, or a catalogue that is cut short.
    void UseLevels(bool broken) {
        std::filesystem::path dir = assets.Path() / "LevelCollections";
        // Removes the links, not the files they point to, so this can be called again in the
        // middle of a test to swap a broken catalogue for a whole one.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directory(dir);
        for (const auto& e : std::filesystem::directory_iterator(test::AssetsDir() / "LevelCollections"))
            std::filesystem::create_symlink(e.path(), dir / e.path().filename());
        if (broken) {
            // The link has to go before the file is written. Opening it for writing would follow
            // the link and cut short the packaged catalogue itself.
            std::filesystem::remove(dir / "level_collections.json");
            std::ofstream(dir / "level_collections.json") << R"({"levelCollections": [)";
        }
    }
    // Returns the first Game found on an active object, or null if there is none. The pointer
    // belongs to the current scene, so after a reload it may be compared but not used.
    Game* CurrentGame() {
        Game* found = nullptr;
        engine->ActiveScene().VisitActive([&](Object& o) {
            if (!found) found = o.GetComponent<Game>();
        });
        return found;
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) engine->Frame(1.0 / 60);
    }

    test::TempDir assets;
    std::unique_ptr<Engine> engine;
    Connection loaded;
    int switches = 0;
};

TEST_F(MessageScreenReloadTest, TryAgainReadsTheFilesAgainAndStartsTheGameOnceTheyAreWhole) {
    UseLevels(true);
    // Stored before the load so that the game starts with it; the last check expects the same 3
    // after both the failed start and the good one.
    engine->Store().SetString("Pelmora.Glyphfield.PlayerProfileModel", R"({"levelIndex":3})");
    ASSERT_TRUE(engine->Scenes().LoadNow(BootController::kMainSceneIndex));
    Step(3);
    Game* first = CurrentGame();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->ShowsError());
    auto* screen = first->GetRefs().errorScreen->GetComponent<ContentErrorScreen>();
    UseLevels(false);  // the files are whole again, say after a reinstall
    screen->GetRefs().tryAgainButton->Press();
    screen->GetRefs().tryAgainButton->Press();  // a second tap while loading starts no second load
    Step(5);
    // One load from LoadNow and one from the two presses together; a second press that was not
    // ignored would make it 3.
    EXPECT_EQ(switches, 2);
    Game* second = CurrentGame();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_FALSE(second->ShowsError());
    // Sixty frames of 1/60 s give the game one second of its own time to bring up the level.
    Step(60);
    EXPECT_TRUE(second->GetRefs().gameCanvas->ActiveSelf());
    // A fresh profile loaded from the store shows what was kept there, not what a Game holds in
    // memory.
    PlayerProfile progress(engine->Store());
    progress.Load();
    EXPECT_EQ(progress.levelIndex, 3);
}

TEST_F(MessageScreenReloadTest, CheckForNewLevelsBuildsTheSceneAgainAndKeepsTheProgress) {
    UseLevels(false);
    const auto levels = LevelList::Load(Resources(assets.Path()));
    ASSERT_TRUE(levels);
    // Level indices start at 0, so an index equal to the number of levels is one past the last.
    // With 40 levels, 39 is the last to play and 40 means all are finished, which brings up the
    // ending.
    const std::string stored = R"({"levelIndex":)" + std::to_string(levels->size()) + "}";
    engine->Store().SetString("Pelmora.Glyphfield.PlayerProfileModel", stored);
    ASSERT_TRUE(engine->Scenes().LoadNow(BootController::kMainSceneIndex));
    Step(60);
    Game* first = CurrentGame();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->GetRefs().completedCanvas->ActiveSelf());
    first->GetRefs().completedCanvas->GetComponent<EndingScreen>()->GetRefs().moreButton->Press();
    Step(60);
    EXPECT_EQ(switches, 2);
    Game* second = CurrentGame();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_TRUE(second->GetRefs().completedCanvas->ActiveSelf()) << "no new levels: the ending again";
    // Compares the whole record as text, so a rewrite that kept the index but added or reordered
    // fields would fail too.
    EXPECT_EQ(engine->Store().GetString("Pelmora.Glyphfield.PlayerProfileModel").value_or(""), stored);
}

// "Play on" shows once the first generated level has been made on the game's worker; pressing it
// starts that level at the stored index, and the next one is made ahead once its intro has ended.
TEST_F(MessageScreenReloadTest, PlayOnStartsTheGeneratedLevelMadeAheadAndMakesTheNextOne) {
    UseLevels(false);
    const auto levels = LevelList::Load(Resources(assets.Path()));
    ASSERT_TRUE(levels);
    // Generated levels carry on the numbering of the packaged ones: with 40 packaged levels, 0 to
    // 39, the first generated one is 40.
    const int first = static_cast<int>(levels->size());
    PlayerProfile progress(engine->Store());
    progress.levelIndex = first;
    progress.Save();
    ASSERT_TRUE(engine->Scenes().LoadNow(BootController::kMainSceneIndex));
    Step(3);
    Game* game = CurrentGame();
    ASSERT_NE(game, nullptr);
    auto* ending = game->GetRefs().completedCanvas->GetComponent<EndingScreen>();
    Button* playOn = ending->GetRefs().playOnButton;
    // The worker's pace is the machine's: wait in real time, a frame every few milliseconds.
    auto waitFor = [&](const std::function<bool()>& done) {
        // Gives up silently after 60 seconds, so the condition is asserted again after each wait.
        // Frames must be stepped while waiting, or the game could not take in what its worker has
        // finished.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done() && std::chrono::steady_clock::now() < until) {
            Step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    };
    waitFor([&] { return playOn->GetObject().ActiveInHierarchy(); });
    ASSERT_TRUE(playOn->GetObject().ActiveInHierarchy()) << "Play on is offered";
    // No level has index -1, so the check below also fails if the listener was never called.
    int started = -1;
    auto c = game->LevelStarted.Add([&](int i) { started = i; });
    playOn->Press();
    Step(1);
    EXPECT_EQ(started, first);
    EXPECT_TRUE(game->GetRefs().gameCanvas->ActiveSelf());
    EXPECT_FALSE(game->GetRefs().completedCanvas->ActiveSelf());
    // Makes the same level a second time, apart from the game, and compares the two. This works
    // only as long as Make gives the same theme and words for the same index and level list.
    auto made = PlayOnLevels(Resources(assets.Path()), *levels).Make(first);
    ASSERT_TRUE(made);
    EXPECT_EQ(game->CurrentLevel().theme, made->theme);
    // An assertion that stops the test, because the loop below indexes the game's words by the
    // other list's size.
    ASSERT_EQ(game->CurrentLevel().words.size(), made->words.size());
    for (std::size_t w = 0; w < made->words.size(); ++w)
        EXPECT_EQ(game->CurrentLevel().words[w].value, made->words[w].value);
    waitFor([&] { return game->HasLevelReadAhead(first + 1); });
    EXPECT_TRUE(game->HasLevelReadAhead(first + 1)) << "the next generated level is on its way";
    // Two more seconds of play, in which an early save would have time to happen.
    Step(120);
    // The profile already holds this index from the start of the test; only reading the store
    // again makes the comparison mean anything.
    progress.Load();
    EXPECT_EQ(progress.levelIndex, first) << "nothing is stored until the level is finished";
}

}  // namespace
}  // namespace gf
