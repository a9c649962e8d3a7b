// What an analytics event costs the main thread (the reporter's call into the local service, which
// formats the line into the writer's buffer) and how many events a second the writer puts on disk.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <array>
#include <filesystem>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/systems/engine_systems.h"
#include "local_services/local_analytics_service.h"
#include "services/analytics.h"

namespace {

std::filesystem::path BenchFile(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / ("glyphfield-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir / name;
}

// A level move as the game reports it, through the reporter component.
void BM_LevelMoveOnTheMainThread(benchmark::State& state) {
    gf::Engine::Options options;
    options.persistentStore = false;
    gf::Engine engine(options, gf::CreateEngineSystems);
    const auto file = BenchFile("analytics_move.jsonl");
    std::filesystem::remove(file);
    engine.AddSystemAs<gf::IAnalyticsService>(
        std::make_unique<gf::LocalAnalyticsService>(gf::LocalAnalyticsService::Settings{file}));
    auto* analytics = engine.ActiveScene().CreateObject("Analytics")->AddComponent<gf::Analytics>();
    const std::string letters = "PINEAPPLE";
    int i = 0;
    for (auto _ : state) {
        ++i;
        analytics->LevelMove(3, letters, true, (i & 1) != 0, i & 7);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LevelMoveOnTheMainThread);

// Events pushed as fast as one thread can, until the writer has put every one in the file.
void BM_WriterEventsPerSecond(benchmark::State& state) {
    const auto file = BenchFile("analytics_writer.jsonl");
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(file);
        gf::LocalAnalyticsService::Settings settings{file};
        settings.rollOverBytes = std::uintmax_t{1} << 40;
        gf::LocalAnalyticsService service(settings);
        state.ResumeTiming();
        const std::array<gf::AnalyticsParameter, 2> params{{
            {"virtual_currency_name", std::string_view("coins")},
            {"value", std::int64_t{25}},
        }};
        for (int n = 0; n < 100000; ++n) service.LogEvent("earn_virtual_currency", params);
        service.Flush();
        benchmark::DoNotOptimize(service.EventsWritten());
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_WriterEventsPerSecond)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
