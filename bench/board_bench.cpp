// The board's per-event and per-level costs in the main scene's arrangement.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/board_builder.h"
#include "content/configuration_data.h"
#include "content/level.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/systems/engine_systems.h"
#include "engine/ui/canvas.h"

namespace {

// Fills the grid column by column with a repeating alphabet, so every run sees the same letters.
// With 10 rows, cell (2, 7) gets (2 * 10 + 7) % 26 = 1, the letter B.
gf::Level::Grid Letters(int columns, int rows) {
    std::vector<std::vector<std::string>> values(columns, std::vector<std::string>(rows));
    for (int x = 0; x < columns; ++x)
        for (int y = 0; y < rows; ++y)
            values[x][y] = std::string(1, static_cast<char>('A' + (x * rows + y) % 26));
    return gf::Level::Grid(std::move(values));
}

// The config is declared before the engine, so it is destroyed after it and outlives the board
// built from it. The board pointer does not own anything and is good only while the engine lives.
struct BoardScene {
    gf::ConfigurationData config;
    std::unique_ptr<gf::Engine> engine;
    gf::Board* board = nullptr;

    BoardScene() {
        engine = std::make_unique<gf::Engine>(gf::Engine::Options{{}, {}, 1, false}, gf::CreateEngineSystems);
        gf::Object* canvas = engine->ActiveScene().CreateObject("Canvas");
        canvas->AddComponent<gf::Canvas>();
        gf::Object* band = canvas->CreateChild("Band");
        band->Rect().SetAnchors({0, 0}, {0, 0});
        band->Rect().SetPivot({0, 0});
        band->Rect().SetSizeDelta({1000, 1020});
        band->Rect().SetAnchoredPosition({40, 280});
        board = gf::BuildBoard(*band, config).board;
        // The new components get their first frame here, so the timed loops do not pay for it.
        engine->Frame(1.0 / 60);
    }
};

// One drag event per frame, the finger swinging between two cells so the selection changes each time.
void BM_BoardDragEvent(benchmark::State& state) {
    BoardScene s;
    s.board->Initialize(Letters(10, 10), {});
    // Set before the cell positions are read, because world positions depend on the board's scale.
    s.board->Rect().SetLocalScale(1.0f);
    gf::Vec3 press = s.board->GetCellWorldPosition({1, 1});
    gf::Vec3 ends[2] = {s.board->GetCellWorldPosition({8, 8}), s.board->GetCellWorldPosition({8, 1})};
    s.board->DragBegin(press, s.board->GetDragContext(), false);
    int i = 0;
    for (auto _ : state) {
        // The index runs 1, 0, 1, so the first drag ends at (8, 1) in a straight line and the next
        // at (8, 8) on the diagonal, both 7 steps from the press.
        s.board->Drag(ends[i ^= 1], press, s.board->GetDragContext(), false);
        s.engine->Frame(1.0 / 60);
    }
}
BENCHMARK(BM_BoardDragEvent);

// Building a 10 x 10 level's cells, sizing them, and tearing them down again.
void BM_BoardInitializeTerminate(benchmark::State& state) {
    BoardScene s;
    const gf::Level::Grid grid = Letters(10, 10);
    for (auto _ : state) {
        s.board->Initialize(grid, {});
        s.board->Terminate();
        // This frame is timed as well, so the figure is for both calls plus one frame.
        s.engine->Frame(1.0 / 60);
    }
}
BENCHMARK(BM_BoardInitializeTerminate);

}  // namespace

BENCHMARK_MAIN();
