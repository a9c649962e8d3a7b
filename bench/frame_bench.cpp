// What one frame of the real main scene costs, and how much it allocates: idle, on the frame the
// idle board nudges a word (every ten seconds), and during a drag.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "board/board.h"
#include "engine/core/engine.h"
#include "engine/render/render_system.h"
#include "engine/ui/event_system.h"
#include "game/game.h"
#include "scenes/main_scene.h"

namespace {
std::atomic<long> gAllocations{0};
}  // namespace

// Counting replacement of the global allocation functions; they pair malloc with free themselves.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

struct MainScene {
    std::unique_ptr<gf::Engine> engine;
    gf::Game* game = nullptr;

    explicit MainScene(std::unique_ptr<gf::RenderBackend> backend) {
        gf::Engine::Options options;
        options.persistentStore = false;
        engine = std::make_unique<gf::Engine>(options);
        gf::RenderSystem::Of(*engine).SetBackend(std::move(backend));
        game = gf::BuildMainScene(engine->ActiveScene());
        for (int i = 0; i < 120; ++i) engine->Frame(1.0 / 60);  // past the intro
    }
    gf::Vec2 Cell(int x, int y) {
        gf::Board& board = *game->GetRefs().board;
        return board.GetCellWorldPosition({x, y}).xy();
    }
};

void Measure(benchmark::State& state, MainScene& s, bool drag) {
    auto& events = gf::EventSystem::Of(*s.engine);
    if (drag) events.QueuePointer(gf::PointerEventKind::Down, 0, s.Cell(0, 0));
    long frames = 0;
    long before = gAllocations.load();
    for (auto _ : state) {
        if (drag) events.QueuePointer(gf::PointerEventKind::Drag, 0, s.Cell(frames % 2 ? 3 : 1, frames % 3));
        s.engine->Frame(1.0 / 60);
        ++frames;
    }
    state.counters["allocs/frame"] =
        static_cast<double>(gAllocations.load() - before) / static_cast<double>(frames);
}

void BM_IdleFrame(benchmark::State& state) {
    MainScene s(std::make_unique<gf::NullRenderer>(1080, 1920));
    Measure(state, s, false);
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);

// One iteration is a whole ten-second idle cycle up to and including the frame that nudges a word;
// the allocations counted are those of the nudge frame alone, and of the whole cycle beside them
// (the frames of the last nudge's animation included). A warm-up nudge runs first.
void BM_IdleNudgeFrame(benchmark::State& state) {
    MainScene s(std::make_unique<gf::NullRenderer>(1080, 1920));
    int nudges = 0;
    gf::Connection counting = s.game->GetRefs().board->Idle.Add([&nudges] { ++nudges; });
    // The first nudge makes the punch's loose letters and the tween memory that later nudges
    // reuse: it is played before counting.
    while (nudges == 0) s.engine->Frame(1.0 / 60);
    long nudgeAllocations = 0;
    long cycleStart = gAllocations.load();
    long cycles = 0;
    for (auto _ : state) {
        int before = nudges;
        while (nudges == before) {
            long frameStart = gAllocations.load();
            s.engine->Frame(1.0 / 60);
            if (nudges != before) nudgeAllocations += gAllocations.load() - frameStart;
        }
        ++cycles;
    }
    state.counters["allocs/frame"] = static_cast<double>(nudgeAllocations) / static_cast<double>(cycles);
    state.counters["allocs/cycle"] =
        static_cast<double>(gAllocations.load() - cycleStart) / static_cast<double>(cycles);
}
BENCHMARK(BM_IdleNudgeFrame)->Unit(benchmark::kMillisecond);

void BM_DragFrame(benchmark::State& state) {
    MainScene s(std::make_unique<gf::NullRenderer>(1080, 1920));
    Measure(state, s, true);
}
BENCHMARK(BM_DragFrame)->Unit(benchmark::kMicrosecond);

// Software drawing into a 540 x 960 surface: what a machine without a GPU pays per frame.
void BM_IdleFrameDrawnOffscreen(benchmark::State& state) {
    MainScene s(std::make_unique<gf::OffscreenRenderer>(540, 960));
    Measure(state, s, false);
}
BENCHMARK(BM_IdleFrameDrawnOffscreen)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
