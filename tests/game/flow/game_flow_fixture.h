#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "board/board.h"
#include "config/remote_config.h"
#include "engine/systems/engine_systems.h"
#include "engine/ui/event_system.h"
#include "game/game.h"
#include "game/game_listener.h"
#include "scenes/main_scene.h"
#include "support/engine_fixture.h"
#include "support/test_configuration.h"

namespace gf::test {

// Records what the game reports to its listeners.
struct RecordingListener : IGameListener {
    struct Move {
        int level;
        std::string values;
        bool correct, reverse;
        int wordIndex;
    };
    std::vector<Move> moves;
    std::vector<std::string> calls;
    void LevelStart(int i) override { calls.push_back("start " + std::to_string(i)); }
    void LevelEnd(int i) override { calls.push_back("end " + std::to_string(i)); }
    void LevelMove(int l, const std::string& v, bool c, bool r, int w) override {
        moves.push_back({l, v, c, r, w});
    }
    void LevelIdle(int i) override { calls.push_back("idle " + std::to_string(i)); }
    void EarnVirtualCurrency(const std::string& n, int v) override {
        calls.push_back("earn " + n + " " + std::to_string(v));
    }
    void SpendVirtualCurrency(const std::string& n, int v, const std::string& item) override {
        calls.push_back("spend " + n + " " + std::to_string(v) + " " + item);
    }
};

// The main scene on a small catalogue of our own: collection "Test" with two 5 x 5 levels, the
// designer record with the round durations of test_configuration.h, and the rest of the packaged
// resources (fonts, pictures, sounds, gift tables) linked in; no tutorials.
//
//   C A T X Y      CAT (0,0)-(2,0), DOG (1,1)-(1,3), TOT (0,2)-(2,2)
//   O D E F G      a second C A T on the bottom row is not a level word's place
//   T O T H I
//   Q G S J K
//   C A T P R
class GameFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto root = assets.Path();
        for (const char* linked : {"Fonts", "Sprites", "Sounds", "FreeGifts"})
            if (std::filesystem::exists(AssetsDir() / linked))
                std::filesystem::create_directory_symlink(AssetsDir() / linked, root / linked);
        // Every booster button stands from the first level on, and no level is a booster's unlock
        // level (which would raise its stock).
        WriteTestConfiguration(root, BoosterUnlocks{-1, -1, -1});
        // No tutorials: the packaged onboarding would teach CAT and DOG of the first level here.
        std::filesystem::create_directories(root / "Tutorials");
        Write("Tutorials/onboarding_tutorials.json", R"({"_data":[]})");
        Write("Tutorials/booster_tutorials.json", R"({"_data":[]})");
        std::filesystem::create_directories(root / "LevelCollections");
        Write("LevelCollections/level_collections.json",
              R"({"levelCollections":[{"theme":"Test","levelCount":2,"color":"#3366CC"}]})");
        for (int n = 1; n <= 2; ++n)
            Write("LevelCollections/Level_Test_" + std::to_string(n) + ".json", LevelText(n));
        Engine::Options options;
        options.assetsDirectory = root;
        options.persistentStore = false;
        engine = std::make_unique<Engine>(options, CreateEngineSystems);
    }
    void TearDown() override { engine.reset(); }

    static std::string LevelText(int n) {
        return R"({"theme":"Level )" + std::to_string(n) + R"(","words":[
            {"value":"CAT","firstCoordinates":{"x":0,"y":0},"lastCoordinates":{"x":2,"y":0}},
            {"value":"DOG","firstCoordinates":{"x":1,"y":1},"lastCoordinates":{"x":1,"y":3}},
            {"value":"TOT","firstCoordinates":{"x":0,"y":2},"lastCoordinates":{"x":2,"y":2}}],
            "grid":[["C","O","T","Q","C"],["A","D","O","G","A"],["T","E","T","S","T"],
                    ["X","F","H","J","P"],["Y","G","I","K","R"]]})";
    }
    void Write(const std::string& rel, const std::string& text) {
        std::ofstream(assets.Path() / rel) << text;
    }

    // Builds the scene; it starts with the next frame.
    Game* BuildGame() {
        game = BuildMainScene(engine->ActiveScene());
        game->AddListener(&listener);
        return game;
    }
    // Builds the scene and lets the first level's intro finish.
    Game* StartGame() {
        BuildGame();
        StepSeconds(timing::kIntro + 0.25);
        return game;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine->Frame(1.0 / 60.0);
    }
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60 + 0.5)); }
    // Steps frames until `done` holds, for at most `seconds` of game time; true when it held.
    bool StepUntil(const std::function<bool()>& done, double seconds = 10) {
        return test::StepUntil(*engine, done, seconds);
    }
    Vec2 CellScreen(CoordinatesInt grid) {
        Board& board = *game->GetRefs().board;
        return board.GetCellWorldPosition(board.FlipY(grid)).xy();
    }
    // Presses on `from`, drags in a few steps to `to` and releases, through the event system.
    void DragCells(CoordinatesInt from, CoordinatesInt to) {
        auto& events = EventSystem::Of(*engine);
        Vec2 a = CellScreen(from), b = CellScreen(to);
        events.QueuePointer(PointerEventKind::Down, 0, a);
        Step();
        for (int i = 1; i <= 4; ++i) {
            events.QueuePointer(PointerEventKind::Drag, 0, Lerp(a, b, i / 4.0f));
            Step();
        }
        events.QueuePointer(PointerEventKind::Up, 0, b);
        Step();
    }

    TempDir assets;
    RemoteConfig remoteConfig;
    std::unique_ptr<Engine> engine;
    Game* game = nullptr;
    RecordingListener listener;
};

}  // namespace gf::test
