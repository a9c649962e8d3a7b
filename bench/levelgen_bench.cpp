// Puzzle generation speed: full rule enforcement (unique readings, blocklist, no contained words).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "generator.h"
#include "plan.h"

#ifndef GLYPHFIELD_SOURCE_DIR
#define GLYPHFIELD_SOURCE_DIR "."
#endif

namespace {

// Used twice: to filter the candidate words in Pool() and, through the Generator, while puzzles
// are made.
const std::vector<std::string> kBlocklist = {"FUCK",  "SHIT",  "CUNT", "PISS", "COCK", "DICK", "TWAT", "SLUT",
                                             "WHORE", "BITCH", "CRAP", "PORN", "NAZI", "SEX",  "FAG"};

// Both benchmarks call this once before their loops, so filtering is not timed.
std::vector<std::string> Pool() {
    return levelgen::FilterCandidates(
        {"LION",     "TIGER",    "BEAR",     "WOLF",    "FOX",    "DEER",    "ZEBRA",   "GIRAFFE", "HIPPO",
         "RHINO",    "MONKEY",   "GORILLA",  "KOALA",   "PANDA",  "MOOSE",   "BISON",   "CAMEL",   "OTTER",
         "BEAVER",   "BADGER",   "LEMUR",    "SLOTH",   "JAGUAR", "LEOPARD", "CHEETAH", "HYENA",   "ELEPHANT",
         "KANGAROO", "SQUIRREL", "CHIPMUNK", "RACCOON", "YAK",    "ELK",     "APE",     "GNU",     "OWL",
         "EAGLE",    "HAWK",     "CROW",     "DOVE",    "SWAN",   "CRANE",   "HERON",   "STORK",   "FINCH"},
        kBlocklist);
}

// The packaged blocklist, which the level files are made with (about 400 words).
std::vector<std::string> PackagedBlocklist() {
    const auto text = levelgen::ReadFile(std::string(GLYPHFIELD_SOURCE_DIR) + "/content-src/blocklist.txt");
    if (!text) {
        std::fprintf(stderr, "levelgen_bench: cannot read content-src/blocklist.txt\n");
        std::exit(2);
    }
    return levelgen::ReadBlocklist(*text);
}

// 10 x 12 grids with 8 words in all eight directions, with no blocked word, with a short list and
// with the packaged one: the scan for blocked words should cost little beside the rest.
void BM_GeneratePuzzle10x12Words8(benchmark::State& state) {
    levelgen::LevelParams params = levelgen::ParamsForDifficulty(1000);
    params.wordCount = 8;
    params.minCoverage = 0;
    const auto pool = Pool();
    const std::vector<std::string> blocklist = state.range(0) == 0   ? std::vector<std::string>{}
                                               : state.range(0) == 1 ? kBlocklist
                                                                     : PackagedBlocklist();
    state.SetLabel(state.range(0) == 0 ? "no blocked words" : state.range(0) == 1 ? "15 blocked words" : "packaged blocklist");
    const levelgen::Generator generator(blocklist);
    levelgen::Rng rng(12345);
    levelgen::Puzzle puzzle;
    std::int64_t failures = 0;
    for (auto _ : state) {
        if (!generator.Generate(params, pool, rng, puzzle)) ++failures;
        benchmark::DoNotOptimize(puzzle.grid.data());
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["failures"] = static_cast<double>(failures);
}
BENCHMARK(BM_GeneratePuzzle10x12Words8)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The packaged levels' own settings at the hardest step (about 12 words, dense grids, the theme's
// other words kept out of the filler).
void BM_GeneratePuzzleHardest(benchmark::State& state) {
    levelgen::LevelParams params = levelgen::ParamsForDifficulty(1000);
    const auto pool = Pool();
    params.themeWords = pool;
    const levelgen::Generator generator(PackagedBlocklist());
    levelgen::Rng rng(777);
    levelgen::Puzzle puzzle;
    for (auto _ : state) {
        generator.Generate(params, pool, rng, puzzle);
        benchmark::DoNotOptimize(puzzle.grid.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GeneratePuzzleHardest)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
