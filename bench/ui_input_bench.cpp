/*
 * Times pointer input and layout on a canvas with a filled grid: a single raycast, a whole frame
 * with a drag event, a direct grid rebuild and a layout pass with no changes made between calls.
 * Each benchmark builds its own scene, whose constructor runs one frame, so setup stays outside
 * the timed loops and no scene state passes between benchmarks.
 */
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/systems/engine_systems.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_system.h"

namespace {

// A board-sized scene: a canvas, a 10 x 8 grid of cells with a letter each, and a few panels.
struct BoardScene {
    std::unique_ptr<gf::Engine> engine;
    gf::GridLayoutGroup* grid = nullptr;

    BoardScene() {
        engine = std::make_unique<gf::Engine>(gf::Engine::Options{{}, {}, 1, false}, gf::CreateEngineSystems);
        auto& scene = engine->ActiveScene();
        gf::Object* canvas = scene.CreateObject("Canvas");
        canvas->AddComponent<gf::Canvas>();
        for (int p = 0; p < 10; ++p) canvas->CreateChild("Panel")->AddComponent<gf::Image>();
        gf::Object* board = canvas->CreateChild("Grid");
        board->Rect().SetSizeDelta({1000, 800});
        board->AddComponent<gf::Image>();
        grid = board->AddComponent<gf::GridLayoutGroup>();
        grid->SetCellSize({100, 100});
        grid->SetConstraint(gf::GridLayoutGroup::Constraint::FixedColumnCount);
        // 80 cells in 10 columns make 8 rows, and at 100 x 100 each they fill the 1000 x 800 rect
        // exactly.
        grid->SetConstraintCount(10);
        grid->SetStartAxis(gf::GridLayoutGroup::StartAxis::Vertical);
        for (int k = 0; k < 80; ++k) {
            gf::Object* cell = board->CreateChild("Cell");
            cell->AddComponent<gf::Image>();
            // Letters opt out of raycasts, so the cell beneath takes the pointer.
            cell->CreateChild("Letter")->AddComponent<gf::Image>()->SetRaycastTarget(false);
        }
        engine->Frame(1.0 / 60);
    }
};

void BM_RaycastOverBoard(benchmark::State& state) {
    BoardScene s;
    auto& events = gf::EventSystem::Of(*s.engine);
    for (auto _ : state) benchmark::DoNotOptimize(events.Raycast({540, 960}));
}
BENCHMARK(BM_RaycastOverBoard);

void BM_DragFrame(benchmark::State& state) {
    BoardScene s;
    auto& events = gf::EventSystem::Of(*s.engine);
    // The press gets its own untimed frame, so the loop measures drags alone.
    events.QueuePointer(gf::PointerEventKind::Down, 0, {540, 960});
    s.engine->Frame(1.0 / 60);
    float x = 540;
    for (auto _ : state) {
        // Moves 3 units per frame and wraps after passing 900: the first sweep goes from 543 to
        // 903, then x restarts at 200.
        x = x > 900 ? 200 : x + 3;
        events.QueuePointer(gf::PointerEventKind::Drag, 0, {x, 960});
        s.engine->Frame(1.0 / 60);
    }
}
BENCHMARK(BM_DragFrame);

void BM_GridRebuild(benchmark::State& state) {
    BoardScene s;
    for (auto _ : state) s.grid->RebuildLayout();
}
BENCHMARK(BM_GridRebuild);

void BM_IdleLayoutCheck(benchmark::State& state) {
    BoardScene s;
    auto& layout = gf::LayoutSystem::Of(*s.engine);
    // Nothing is altered inside the loop, so this is the cost of asking, not of laying out a
    // changed grid.
    for (auto _ : state) layout.RebuildDirty();
}
BENCHMARK(BM_IdleLayoutCheck);

}  // namespace

BENCHMARK_MAIN();
