// What one frame of the real main scene costs, and how much it allocates: idle, on the frame the
// idle board nudges a word (every ten seconds), and during a drag; on the first level and on the
// 10 x 12 board players see for most of the game.
//
// The ".../200" cases play exactly 200 frames, for instruction counts under callgrind: collect
// only inside MeasureFrames and divide by 200, e.g.
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*MeasureFrames*'
//     build/release/bench/frame_bench --benchmark_filter='DragFrame10x12/iterations:200$'
// (scripts/bench does this).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>

#include "board/board.h"
#include "content/player_profile.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/render/render_system.h"
#include "engine/systems/engine_systems.h"
#include "engine/ui/event_system.h"
#include "game/game.h"
#include "scenes/main_scene.h"
#include "ui/settings_dialog.h"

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

    // Starts on `levelIndex` (0-based), or on the first level. Unless `warm` is false, the board
    // has nudged a word once and played its animation.
    explicit MainScene(std::unique_ptr<gf::RenderBackend> backend, int levelIndex = 0, bool warm = true) {
        gf::Engine::Options options;
        options.persistentStore = false;
        engine = std::make_unique<gf::Engine>(options, gf::CreateEngineSystems);
        if (levelIndex > 0) {
            gf::PlayerProfile profile(engine->Store());
            profile.levelIndex = levelIndex;
            profile.Save();
        }
        gf::RenderSystem::Of(*engine).SetBackend(std::move(backend));
        game = gf::BuildMainScene(engine->ActiveScene());
        for (int i = 0; i < 120; ++i) engine->Frame(1.0 / 60);  // past the intro
        if (!warm) return;
        // One idle nudge and its animation: the first makes the punch's letters and the tween
        // memory that later ones reuse, so the figures below are those of a board in steady state.
        bool nudged = false;
        gf::Connection warmUp = game->GetRefs().board->Idle.Add([&nudged] { nudged = true; });
        while (!nudged) engine->Frame(1.0 / 60);
        for (int i = 0; i < 120; ++i) engine->Frame(1.0 / 60);
    }
    gf::Vec2 Cell(int x, int y) {
        gf::Board& board = *game->GetRefs().board;
        return board.GetCellWorldPosition({x, y}).xy();
    }
};

constexpr int kBigBoardLevel = 118;  // the first level of the 10 x 12 board
// A 6 x 6 level with no tutorial on it (the first two teach, and their mask refuses other presses).
constexpr int kSmallBoardLevel = 2;

}  // namespace

// Outside the anonymous namespace and never inlined, so that callgrind can collect it alone.
[[gnu::noinline]] void MeasureFrames(benchmark::State& state, MainScene& s, bool drag) {
    auto& events = gf::EventSystem::Of(*s.engine);
    if (drag) events.QueuePointer(gf::PointerEventKind::Down, 0, s.Cell(0, 0));
    long frames = 0;
    long selections = 0;  // the board's own word of a drag that took: a new selection shown
    gf::Connection counting =
        s.game->GetRefs().board->ValuesSelected.Add([&selections](const auto&, gf::Color) { ++selections; });
    long before = gAllocations.load();
    for (auto _ : state) {
        if (drag) events.QueuePointer(gf::PointerEventKind::Drag, 0, s.Cell(frames % 2 ? 3 : 1, frames % 3));
        s.engine->Frame(1.0 / 60);
        ++frames;
    }
    state.counters["allocs/frame"] =
        static_cast<double>(gAllocations.load() - before) / static_cast<double>(frames);
    state.counters["selections/frame"] = static_cast<double>(selections) / static_cast<double>(frames);
}

namespace {

void BM_IdleFrame(benchmark::State& state) {
    MainScene s(std::make_unique<gf::NullRenderer>(1080, 1920));
    MeasureFrames(state, s, false);
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);

// One iteration is a whole ten-second idle cycle up to and including the frame that nudges a word;
// the allocations counted are those of the nudge frame alone, and of the whole cycle beside them
// (the frames of the last nudge's animation included). The scene has played one nudge before.
void BM_IdleNudgeFrame(benchmark::State& state) {
    MainScene s(std::make_unique<gf::NullRenderer>(1080, 1920));
    int nudges = 0;
    gf::Connection counting = s.game->GetRefs().board->Idle.Add([&nudges] { ++nudges; });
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

// The first nudge after the scene starts, on a fresh scene each time: what a player's first idle
// ten seconds cost, before any nudge made the letters and tweens later ones reuse.
void BM_FirstNudgeFrame(benchmark::State& state) {
    long nudgeAllocations = 0;
    long runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        MainScene s(std::make_unique<gf::NullRenderer>(1080, 1920), kSmallBoardLevel, false);
        bool nudged = false;
        gf::Connection counting = s.game->GetRefs().board->Idle.Add([&nudged] { nudged = true; });
        state.ResumeTiming();
        while (!nudged) {
            long frameStart = gAllocations.load();
            s.engine->Frame(1.0 / 60);
            if (nudged) nudgeAllocations += gAllocations.load() - frameStart;
        }
        ++runs;
    }
    state.counters["allocs/frame"] = static_cast<double>(nudgeAllocations) / static_cast<double>(runs);
}
BENCHMARK(BM_FirstNudgeFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DragFrame(benchmark::State& state) {
    MainScene s(std::make_unique<gf::NullRenderer>(1080, 1920), kSmallBoardLevel);
    MeasureFrames(state, s, true);
}
BENCHMARK(BM_DragFrame)->Unit(benchmark::kMicrosecond);

void BM_IdleFrame10x12(benchmark::State& state) {
    MainScene s(std::make_unique<gf::NullRenderer>(1080, 1920), kBigBoardLevel);
    MeasureFrames(state, s, false);
}
BENCHMARK(BM_IdleFrame10x12)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleFrame10x12)->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_DragFrame10x12(benchmark::State& state) {
    MainScene s(std::make_unique<gf::NullRenderer>(1080, 1920), kBigBoardLevel);
    MeasureFrames(state, s, true);
}
BENCHMARK(BM_DragFrame10x12)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DragFrame10x12)->Unit(benchmark::kMicrosecond)->Iterations(200);

// A backend that is handed every texture's pixels, as a screen is, and draws nothing: the frame's own
// cost on a screen, without the drawing.
class PixelSink final : public gf::RenderBackend {
public:
    int Width() const override { return 1080; }
    int Height() const override { return 1920; }
    TextureId CreateTexture(int, int, const std::uint8_t*) override { return ++_next; }
    void UpdateTexture(TextureId, int, int, int, int, const std::uint8_t*) override {}
    void DestroyTexture(TextureId) override {}
    void BeginFrame(gf::Color32) override {}
    void DrawTriangles(TextureId, const Vertex*, int, const int*, int) override {}
    void Present() override {}

private:
    TextureId _next = 0;
};

// The frames of the settings dialog scaling in at 1080 x 1920, after the first one that shows it
// (which makes the dialog's textures): "us/frame". One iteration shows and hides the dialog once.
void BM_DialogScaleInFrame(benchmark::State& state) {
    MainScene s(std::make_unique<PixelSink>(), kBigBoardLevel);
    gf::Object* object = s.engine->ActiveScene().Find("MainCanvas/SettingsDialogCanvas/SettingsDialog");
    auto* dialog = object ? object->GetComponent<gf::SettingsDialog>() : nullptr;
    if (!dialog) {
        state.SkipWithError("no settings dialog in the main scene");
        return;
    }
    auto scale = [&] { return object->ActiveInHierarchy() ? object->Rect().LocalScale().x : 0.0f; };
    std::chrono::steady_clock::duration spent{};
    long frames = 0;
    for (auto _ : state) {
        dialog->Show();
        while (scale() <= 0) s.engine->Frame(1.0 / 60);
        while (scale() < 1) {
            auto start = std::chrono::steady_clock::now();
            s.engine->Frame(1.0 / 60);
            spent += std::chrono::steady_clock::now() - start;
            ++frames;
        }
        dialog->Hide();
        while (object->ActiveInHierarchy()) s.engine->Frame(1.0 / 60);
        for (int i = 0; i < 30; ++i) s.engine->Frame(1.0 / 60);
    }
    state.counters["us/frame"] =
        std::chrono::duration<double, std::micro>(spent).count() / static_cast<double>(frames);
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DialogScaleInFrame)->Unit(benchmark::kMillisecond);

// Software drawing into a 540 x 960 surface: what a machine without a GPU pays per frame.
void BM_IdleFrameDrawnOffscreen(benchmark::State& state) {
    MainScene s(std::make_unique<gf::OffscreenRenderer>(540, 960));
    MeasureFrames(state, s, false);
}
BENCHMARK(BM_IdleFrameDrawnOffscreen)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
