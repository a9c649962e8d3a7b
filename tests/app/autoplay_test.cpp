#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/autoplay_driver.h"
#include "app/options.h"
#include "content/configuration_data.h"
#include "content/inventory_player_profile.h"
#include "engine/log/log.h"
#include "engine/ui/text.h"
#include "engine/core/scene.h"
#include "engine/store/key_value_store.h"
#include "game/flow/game_flow_fixture.h"
#include "scenes/ending_screen.h"
#include "scenes/main_scene.h"
#include "support/engine_fixture.h"
#include "tutorial/tutorial.h"
#include "support/file_text.h"

namespace gf {
namespace {

TEST(AutoplayOptions, LevelsNeedAutoplay) {
    struct Case {
        std::vector<std::string> args;
        bool accepted;
    };
    for (const auto& c : {Case{{"--autoplay"}, true}, Case{{"--autoplay", "--levels", "3"}, true},
                          Case{{"--levels", "3"}, false}, Case{{"--autoplay", "--levels", "0"}, false},
                          Case{{"--autoplay", "--demo"}, false}}) {
        auto parsed = app::ParseOptions(c.args);
        EXPECT_EQ(!parsed.exit, c.accepted) << c.args.size() << " " << c.args.back();
        if (parsed.exit) {
            EXPECT_NE(parsed.exitCode, 0);
        }
    }
    EXPECT_EQ(app::ParseOptions(std::vector<std::string>{"--autoplay", "--levels", "3"}).options.levels, 3);
}

// The whole program, headless, playing three levels through its pointer input.
TEST(AutoplayProgram, PlaysThreeLevelsAndStoresTheProgress) {
    test::TempDir dir;
    auto data = dir.Path() / "data";
    auto out = dir.Path() / "out.txt";
    std::string command = (test::BinaryDir() / "glyphfield").string() +
                          " --headless --fixed-dt 0.0166667 --seed 7 --autoplay --levels 3 --data-dir '" +
                          data.string() + "' > '" + out.string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << FileText(out);
    std::string output = FileText(out);
    EXPECT_NE(output.find("autoplay: levels 3, words "), std::string::npos) << output;
    EXPECT_EQ(output.find("(stuck)"), std::string::npos) << output;
    KeyValueStore store(data / "store.db");
    EXPECT_EQ(store.GetString("Pelmora.Glyphfield.PlayerProfileModel"), "{\"levelIndex\":3}");
}

// From an empty purse a booster press offers coins for an advertisement; the player watches it
// to its end and is paid.
TEST(AutoplayProgram, WatchesAnOfferedAdvertisementToItsEndAndIsPaid) {
    test::TempDir dir;
    auto data = dir.Path() / "data";
    auto out = dir.Path() / "out.txt";
    std::filesystem::create_directories(data);
    std::ofstream(data / "ads.json") << R"({"ad_duration": 2, "skip_after": 1, "load_latency": 0.2})";
    std::string command = (test::BinaryDir() / "glyphfield").string() +
                          " --headless --fixed-dt 0.0166667 --seed 7 --autoplay --levels 4 --data-dir '" +
                          data.string() + "' > '" + out.string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << FileText(out);
    std::string output = FileText(out);
    int watched = -1, boosters = -1;
    auto at = output.find("boosters ");
    ASSERT_NE(at, std::string::npos) << output;
    ASSERT_EQ(std::sscanf(output.c_str() + at, "boosters %d, ads watched %d", &boosters, &watched), 2)
        << output;
    EXPECT_GE(boosters, 1);
    EXPECT_GE(watched, 1) << output;
    EXPECT_EQ(output.find("(stuck)"), std::string::npos) << output;
    KeyValueStore store(data / "store.db");
    std::string inventory = store.GetString("Pelmora.Glyphfield.InventoryPlayerProfileModel").value_or("");
    int coins = -1;
    ASSERT_EQ(std::sscanf(inventory.c_str(), "{\"coins\":%d", &coins), 1) << inventory;
    EXPECT_GE(coins, 0);
    EXPECT_EQ(coins % 25, 0)
        << inventory;  // every grant was an advertisement's 25; every price is a multiple
}

// A run that cannot play must fail, so that a script or CI notices.
class AutoplayFailure : public test::GameFlowTest {};

TEST_F(AutoplayFailure, TheContentErrorScreenEndsTheRunWithAFailingStatus) {
    Write("LevelCollections/Level_Test_1.json", R"({"words":[]})");
    StartGame();
    ASSERT_TRUE(game->ShowsError());
    app::AutoplayDriver driver(2, 7);
    LogCapture log;
    testing::internal::CaptureStdout();
    // It presses "Try again" once; the scene list of this test cannot rebuild the scene, so the
    // error stays and the run fails a moment later.
    for (int i = 0; i < 180 && !driver.WantsExit(); ++i) {
        driver.BeforeFrame(*engine, i / 60.0);
        Step();
    }
    EXPECT_NE(testing::internal::GetCapturedStdout().find("(stuck)"), std::string::npos);
    EXPECT_TRUE(driver.WantsExit());
    EXPECT_NE(driver.ExitCode(), 0);
    EXPECT_TRUE(log.Contains("pressing Try again"));
    EXPECT_TRUE(log.Contains("Reloading the main scene")) << "the tap reached the button";
}

// From the last level on, the run plays it and ends on the ending screen, whose totals are the ones
// stored: the two levels of this catalogue, and the coins the run left.
TEST_F(AutoplayFailure, ARunPastTheLastLevelEndsOnTheEndingWithTheStoredTotals) {
    engine->Store().SetString("Pelmora.Glyphfield.PlayerProfileModel", R"({"levelIndex":1})");
    StartGame();
    app::AutoplayDriver driver(5, 7);
    LogCapture log;
    testing::internal::CaptureStdout();
    for (int i = 0; i < 60 * 120 && !driver.WantsExit(); ++i) {
        driver.BeforeFrame(*engine, engine->GetTime().UnscaledTime() + 1 / 60.0);
        Step();
        driver.AfterFrame(*engine, 0);
    }
    std::string summary = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(driver.WantsExit()) << summary;
    EXPECT_EQ(driver.ExitCode(), 0) << summary;
    EXPECT_TRUE(driver.Result().ending) << summary;
    EXPECT_NE(summary.find("(ending reached)"), std::string::npos) << summary;
    EXPECT_EQ(driver.Result().levels, 1);
    auto* ending = game->GetRefs().completedCanvas->GetComponent<EndingScreen>();
    ASSERT_NE(ending, nullptr);
    EXPECT_EQ(ending->Shown().levelsFinished, 2);
    InventoryPlayerProfile inventory(engine->Store());
    inventory.Load();
    EXPECT_EQ(ending->Shown().coins, inventory.coins);
    EXPECT_EQ(ending->GetRefs().coinsValue->GetText(), std::to_string(inventory.coins));
    EXPECT_TRUE(log.Contains("the ending shows levels finished 2"));
}

TEST_F(AutoplayFailure, AFinishedRunSucceeds) {
    StartGame();
    app::AutoplayDriver driver(1, 7);
    testing::internal::CaptureStdout();
    for (int i = 0; i < 60 * 120 && !driver.WantsExit(); ++i) {
        driver.BeforeFrame(*engine, engine->GetTime().UnscaledTime() + 1 / 60.0);
        Step();
        driver.AfterFrame(*engine, 0);
    }
    std::string summary = testing::internal::GetCapturedStdout();
    EXPECT_NE(summary.find("autoplay: levels 1"), std::string::npos) << summary;
    EXPECT_EQ(driver.ExitCode(), 0);
}

// From a fresh start through the lightning booster's unlock level: every onboarding step and every
// booster tutorial is followed through the pointer input, and the booster buttons all stand.
TEST(AutoplayTutorials, PassesEveryOnboardingAndBoosterTutorial) {
    auto engine = test::MakeTestEngine(7);
    Game* game = BuildMainScene(engine->ActiveScene());
    Tutorial* tutorial = nullptr;
    engine->ActiveScene().VisitActive([&](Object& o) {
        if (!tutorial) tutorial = o.GetComponent<Tutorial>();
    });
    ASSERT_NE(tutorial, nullptr);
    const int levels = game->GetRefs().configurationData->booster.lightningLevel + 1;
    app::AutoplayDriver driver(levels, 7);
    testing::internal::CaptureStdout();
    const double dt = 1 / 30.0;
    for (int i = 0; i < 30 * 600 && !driver.WantsExit(); ++i) {
        driver.BeforeFrame(*engine, engine->GetTime().UnscaledTime() + dt);
        engine->Frame(dt);
        driver.AfterFrame(*engine, 0);
    }
    std::string summary = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(driver.WantsExit()) << summary;
    EXPECT_FALSE(driver.Result().stuck) << summary;
    EXPECT_EQ(driver.Result().levels, levels);
    // The onboarding's dialogs and words, then each booster's introduction and its button.
    EXPECT_GE(driver.Result().tutorialSteps, 12) << summary;
    for (const auto& booster : tutorial->GetRefs().boosters) {
        ASSERT_NE(booster.parent, nullptr);
        EXPECT_TRUE(booster.parent->ActiveSelf()) << booster.parent->Name();
    }
}

}  // namespace
}  // namespace gf
