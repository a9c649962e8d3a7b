/*
 * Builds the main scene on a test engine, steps it a few frames and checks what the game made of
 * its inputs: the stored progress, the level catalogue on disk and the preparation read ahead. The
 * game starts its level while stepping, so a test that listens to it or swaps a seam does so
 * between BuildMainScene and the first step. Results are read from the game's refs, its level
 * data, the store or the log. The seam table serves two tests: one compares its rows with the
 * built scene, the other compares their number with the seam structs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string_view>

#include "engine/audio/audio_library.h"
#include "engine/log/log.h"

#include "board/board.h"
#include "content/level_list.h"
#include "content/player_profile.h"
#include "engine/render/render_system.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/systems/engine_systems.h"
#include "game/game.h"
#include "progression/free_gift_dialog.h"
#include "game/wordlist.h"
#include "content/configuration_data.h"
#include "scenes/main_scene.h"
#include "scenes/settings_builder.h"
#include "support/engine_fixture.h"

namespace gf {
namespace {

using MainSceneTest = test::EngineTest;

TEST_F(MainSceneTest, FirstRunStartsLevelZeroWithItsBackgroundTitleAndGrid) {
    Game* game = BuildMainScene(scene());
    Step(2);
    ASSERT_FALSE(game->ShowsError());
    // With nothing stored the game begins at index 0, and the record is already written after two
    // frames.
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

TEST_F(MainSceneTest, CoinBalanceStaysOnOneLineInsideItsPillUpToSevenDigits) {
    BuildMainScene(scene());
    Step(2);
    // The counter may sit under ScreenStack or directly under GameCanvas's parent MainCanvas; both
    // places are accepted, and a scene with neither stops at the assert.
    Object* value = scene().Find("MainCanvas/ScreenStack/GameCanvas/Coins/Value");
    if (!value) value = scene().Find("MainCanvas/GameCanvas/Coins/Value");
    ASSERT_NE(value, nullptr);
    Text* label = value->GetComponent<Text>();
    ASSERT_NE(label, nullptr);
    // Measured once, before any balance is set, so each text is held against the same laid-out
    // width.
    const float width = value->Rect().Size().x;
    for (const char* balance : {"0", "99999", "123456", "999999", "8888888"}) {
        SCOPED_TRACE(balance);
        label->SetText(balance);
        const auto& characters = label->Characters();
        // One character per digit: none is dropped, and front and back below have something to
        // read.
        ASSERT_EQ(characters.size(), std::string(balance).size());
        // Round glyphs dip a little below the baseline; a second line would be a whole line lower.
        EXPECT_NEAR(characters.front().bottomLeft.y, characters.back().bottomLeft.y,
                    label->ComputedFontSize() * 0.5f)
            << "wrapped";
        // The width the text asks for must fit as well; half a pixel is left for rounding.
        EXPECT_LE(label->PreferredWidth(), width + 0.5f);
    }
}

TEST_F(MainSceneTest, StoredIndexPastTheLastLevelShowsAllLevelsDone) {
    auto levels = LevelList::Load(engine->GetResources());
    ASSERT_TRUE(levels);
    PlayerProfile profile(engine->Store());
    // Indices run from 0 to size - 1, so size is the first one past the end: with 40 levels, 39 is
    // the last and 40 asks for the ending. It is saved before the scene is built, because the game
    // reads its start level from the store.
    profile.levelIndex = static_cast<int>(levels->size());
    profile.Save();
    Game* game = BuildMainScene(scene());
    // Stays -1 if the event does not come, which no real index could be mistaken for.
    int started = -1;
    auto c = game->LevelStarted.Add([&](int i) { started = i; });
    // Both callbacks raise the same counter, since the test expects neither of them.
    struct CountingTutorial : ITutorialLevelFlow {
        int calls = 0;
        void Initialize0(int) override { ++calls; }
        void Initialize1() override { ++calls; }
    } tutorial;
    // Takes a copy of the seams already bound and changes one pointer, so the others go back in as
    // they were.
    Game::Seams seams = game->BoundSeams();
    seams.tutorial = &tutorial;
    game->BindSeams(seams);
    const int& tutorialCalls = tutorial.calls;
    Step(60);
    EXPECT_EQ(tutorialCalls, 0) << "neither tutorial callback runs past the last level";
    // The start event still comes and carries the index past the end, although the board gets no
    // cells.
    EXPECT_EQ(started, static_cast<int>(levels->size()));
    EXPECT_FALSE(game->GetRefs().gameCanvas->ActiveSelf());
    EXPECT_TRUE(game->GetRefs().completedCanvas->ActiveSelf());
    EXPECT_FALSE(game->GetRefs().board->HasCells());
}

TEST_F(MainSceneTest, UnreadableCatalogueShowsTheErrorScreenAndNamesItInTheLog) {
    test::TempDir assets;
    // Fonts and configuration are linked from the real assets, so the catalogue is what fails to
    // load here.
    std::filesystem::create_directory_symlink(test::AssetsDir() / "Fonts", assets.Path() / "Fonts");
    std::filesystem::create_directory_symlink(test::AssetsDir() / "Configuration",
                                              assets.Path() / "Configuration");
    std::filesystem::create_directories(assets.Path() / "LevelCollections");
    // The JSON breaks off after a key. The unnamed stream closes at the end of the statement, so
    // the text is on disk before the engine below reads it.
    std::ofstream(assets.Path() / "LevelCollections" / "level_collections.json")
        << "{\"levelCollections\": [ {\"theme\": ";
    Engine::Options options;
    options.assetsDirectory = assets.Path();
    options.persistentStore = false;
    // The fixture's engine has its own assets directory, so this test makes a second engine on the
    // temporary one and runs its frames by hand.
    Engine broken(options, CreateEngineSystems);
    // Capturing begins before the scene is built, so an error logged during the build is caught
    // too.
    LogCapture log;
    Game* game = BuildMainScene(broken.ActiveScene());
    broken.Frame(1.0 / 60);
    broken.Frame(1.0 / 60);
    EXPECT_TRUE(game->ShowsError());
    EXPECT_TRUE(game->GetRefs().errorScreen->ActiveSelf());
    EXPECT_FALSE(game->GetRefs().gameCanvas->ActiveSelf());
    EXPECT_TRUE(log.Contains("LevelCollections/level_collections"));
}

// Every seam of the main scene, with whether the subsystem that serves it has landed. Whoever binds
// a seam in scenes/main_scene_wiring.cpp flips its row in the same change; whoever adds one adds
// its row (the check below counts the members of the seam structs).
struct SeamOwners {
    const Game& game;
    const Board& board;
    // Null when the scene has no gift dialog; its row then counts as unbound instead of being
    // followed.
    const FreeGiftDialog* freeGift;
};
// One expectation about the built scene: the seam's name for the failure message, the state it
// should be in and the test that finds its real state.
struct SeamRow {
    const char* owner;  // whose Seams member (or bind call) the row checks; "" for another link
    const char* seam;
    bool landed;
    // A plain function pointer, so the table's lambdas can't capture; what they need comes in
    // through SeamOwners.
    bool (*bound)(const SeamOwners& owners);
};
const SeamRow kSeams[] = {
    {"game", "tutorial level flow", true, [](const SeamOwners& o) { return !!o.game.BoundSeams().tutorial; }},
    {"game", "level-complete dialog", true,
     [](const SeamOwners& o) { return !!o.game.BoundSeams().postGameDialog; }},
    {"game", "notification prompt", true,
     [](const SeamOwners& o) { return !!o.game.BoundSeams().notificationPrompt; }},
    {"game", "screen-view reporter (analytics)", true,
     [](const SeamOwners& o) { return !!o.game.BoundSeams().screenViewReporter; }},
    {"", "game listeners (analytics)", true, [](const SeamOwners& o) { return o.game.ListenerCount() > 0; }},
    {"game", "in-app update bar", true, [](const SeamOwners& o) { return !!o.game.BoundSeams().inAppUpdateView; }},
    {"board", "reveal markers", true, [](const SeamOwners& o) { return !!o.board.BoundSeams().revealMarkers; }},
    {"board", "tutorial colour and mask", true, [](const SeamOwners& o) { return !!o.board.BoundSeams().tutorial; }},
    {"board", "word check (game)", true,
     [](const SeamOwners& o) { return !!o.board.BoundSeams().selectionConfirmer; }},
    {"free gift", "booster views (the buttons' badges)", true,
     [](const SeamOwners& o) { return o.freeGift && o.freeGift->BoundBoosterViews(); }},
};

TEST_F(MainSceneTest, EverySeamWhoseSubsystemHasLandedIsBound) {
    Game* game = BuildMainScene(scene());
    Step(2);
    const Board& board = *game->GetRefs().board;
    Object* giftObject = scene().Find("MainCanvas/FreeGift");
    // A missing FreeGift object becomes a null pointer here, which makes the booster row fail with
    // its own message.
    const SeamOwners owners{*game, board, giftObject ? giftObject->GetComponent<FreeGiftDialog>() : nullptr};
    for (const SeamRow& row : kSeams) {
        bool bound = row.bound(owners);
        // Checked both ways: a landed seam left unbound fails, and so does a bound seam whose row
        // still says false, which keeps the table in step with the wiring.
        if (row.landed)
            EXPECT_TRUE(bound) << row.owner << ": " << row.seam << " has landed but the main scene leaves it unbound";
        else
            EXPECT_FALSE(bound) << row.owner << ": " << row.seam << " is bound: mark its row landed";
    }
}

// A seam added to Game::Seams or Board::Seams without a row above would go unchecked.
TEST(MainSceneSeamTableTest, EveryMemberOfTheSeamStructsHasARow) {
    // Counts the rows of one owner. Those marked "free gift" or with an empty owner belong to
    // neither struct and stay out of both sums.
    auto rows = [](std::string_view owner) {
        return static_cast<std::size_t>(
            std::count_if(std::begin(kSeams), std::end(kSeams), [&](const SeamRow& r) { return r.owner == owner; }));
    };
    // The seam structs hold nothing but one pointer per seam.
    EXPECT_EQ(rows("game"), sizeof(Game::Seams) / sizeof(void*));
    // Three board rows match a struct of three pointers, 24 / 8 = 3 with 8-byte pointers; a fourth
    // pointer without a row would give 4 and fail.
    EXPECT_EQ(rows("board"), sizeof(Board::Seams) / sizeof(void*));
}

// The preparation reads the music and the sound effects; the scene built from it plays those very
// clips instead of reading the files again on the main thread.
TEST_F(MainSceneTest, SoundsReadByThePreparationAreTheOnesTheSceneUses) {
    auto prepared = PrepareMainScene(engine->GetResources());
    ASSERT_TRUE(prepared && prepared->configuration);
    // Looks a clip up by its path and gives null when the preparation did not read it, which the
    // asserts below report.
    auto find = [&](const std::string& path) -> std::shared_ptr<AudioClip> {
        for (const auto& [p, clip] : prepared->sounds)
            if (p == path) return clip;
        return nullptr;
    };
    auto music = find(kMusicClip);
    auto intro = find(prepared->configuration->sound.boardIntro);
    ASSERT_TRUE(music);
    ASSERT_TRUE(intro);
    // Rules out an empty clip, which would otherwise pass the identity checks at the end.
    EXPECT_GT(music->SampleFrames(), 0);

    Game* game = BuildMainScene(scene(), prepared);
    Step(2);
    ASSERT_FALSE(game->ShowsError());
    AudioLibrary& library = AudioLibrary::Of(*engine);
    // Compares shared pointers, not sound data: a clip read again from the same file would be
    // another object and fail.
    EXPECT_EQ(library.Load(kMusicClip), music);
    EXPECT_EQ(library.Load(prepared->configuration->sound.boardIntro), intro);
}

// The level list read ahead is the one the game plays, and a list that could not be read ahead
// shows the content error screen, as one read at start would.
TEST_F(MainSceneTest, TheGamePlaysTheLevelListOfItsPreparation) {
    auto prepared = PrepareMainScene(engine->GetResources());
    // Three things in turn: a preparation, a level result inside it, and a result that holds a
    // list and not an error.
    ASSERT_TRUE(prepared && prepared->levels && *prepared->levels);
    // With more than three levels packaged, a game that ends up with exactly three can't have read
    // the packaged list itself.
    ASSERT_GT((*prepared->levels)->size(), 3u);
    // Works on a copy of the preparation, so replacing its levels leaves the first one as it was.
    auto shortList = std::make_shared<MainScenePreparation>(*prepared);
    std::vector<LevelData> three((*prepared->levels)->begin(), (*prepared->levels)->begin() + 3);
    shortList->levels =
        std::make_shared<ContentResult<std::vector<LevelData>>>(ContentResult<std::vector<LevelData>>::Ok(three));
    Game* game = BuildMainScene(scene(), std::shared_ptr<const MainScenePreparation>(shortList));
    Step(2);
    ASSERT_FALSE(game->ShowsError());
    EXPECT_EQ(game->GetLevelData().size(), 3u);
    EXPECT_EQ(game->GetRefs().backgroundImage->Sprite(), three[0].Background());
}

// The level read with the preparation is played when it is the stored one, and ignored otherwise.
TEST_F(MainSceneTest, TheLevelReadWithThePreparationIsPlayedOnlyWhenItIsTheStoredOne) {
    struct Case {
        int prepared;
        bool played;
    };
    // A new engine has no stored progress, so level 0 is the one to play: a level read for index 0
    // is used and one read for index 1 is passed over.
    for (const Case& c : {Case{0, true}, Case{1, false}}) {
        // Hides the fixture's engine inside the loop and gives each case its own store, so
        // progress saved by one case can't decide the next.
        auto engine = test::MakeTestEngine();
        auto read = PrepareMainScene(engine->GetResources(), c.prepared);
        ASSERT_TRUE(read && read->firstLevel) << c.prepared;
        EXPECT_EQ(read->firstLevel->first, c.prepared);
        auto marked = std::make_shared<MainScenePreparation>(*read);
        auto level = *read->firstLevel;
        // The changed theme marks the level that was read ahead. If the game read the level from
        // its file instead, the packaged theme would show.
        level.second.theme = "Read ahead";
        marked->firstLevel = std::make_shared<std::pair<int, Level>>(level);
        Game* game = BuildMainScene(engine->ActiveScene(), std::shared_ptr<const MainScenePreparation>(marked));
        for (int i = 0; i < 2; ++i) engine->Frame(1.0 / 60);
        ASSERT_FALSE(game->ShowsError());
        EXPECT_EQ(game->CurrentLevel().theme == "Read ahead", c.played) << c.prepared;
    }
    // Back to the fixture's engine. With N packaged levels, index N is the ending and has no level
    // to prepare, while N + 5 yields a level that carries that same index.
    const int packaged = static_cast<int>(LevelList::Load(engine->GetResources())->size());
    EXPECT_EQ(PrepareMainScene(engine->GetResources(), packaged)->firstLevel, nullptr) << "the ending";
    // Past the ending the player plays on: the generated level is made with the preparation too.
    auto playingOn = PrepareMainScene(engine->GetResources(), packaged + 5);
    ASSERT_TRUE(playingOn->firstLevel) << "a generated level";
    EXPECT_EQ(playingOn->firstLevel->first, packaged + 5);
}

TEST_F(MainSceneTest, ALevelListThatCouldNotBeReadAheadShowsTheErrorScreen) {
    auto broken = std::make_shared<MainScenePreparation>(*PrepareMainScene(engine->GetResources()));
    // The result is present but failed, unlike a preparation with no levels at all; the game must
    // show the error and not fall back on the readable catalogue on disk.
    broken->levels = std::make_shared<ContentResult<std::vector<LevelData>>>(
        ContentResult<std::vector<LevelData>>::Fail("the catalogue is not JSON"));
    Game* game = BuildMainScene(scene(), std::shared_ptr<const MainScenePreparation>(broken));
    Step(2);
    EXPECT_TRUE(game->ShowsError());
}

}  // namespace
}  // namespace gf
