// Generates the level catalogue and level files from content-src, or checks a folder of levels.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>

#include "level_check.h"
#include "plan.h"

// Works in one of two modes. With --check it validates an existing folder against the blocklist of
// the source folder and exits with 0, with 1 on violations or with 2 if the blocklist cannot be
// read. Otherwise GenerateFromSource does the work, and this code reports progress, dropped words
// and statistics on standard error.
int main(int argc, char** argv) {
    CLI::App app{"Glyphfield level generator"};
    std::string source = "content-src";
    std::string out = "assets";
    std::string check;
    bool quiet = false;
    bool verbose = false;
    app.add_option("--source", source, "folder with collections.json, words/ and blocklist.txt");
    app.add_option("--out", out, "assets folder; levels go to <out>/LevelCollections");
    app.add_option("--check", check, "check this LevelCollections folder instead of generating");
    app.add_flag("--quiet", quiet, "no progress line");
    app.add_flag("--verbose", verbose, "list the words dropped from the word lists");
    CLI11_PARSE(app, argc, argv);

    if (!check.empty()) {
        const auto block = levelgen::ReadFile(std::filesystem::path(source) / "blocklist.txt");
        if (!block) {
            std::cerr << "cannot read " << source << "/blocklist.txt\n";
            return 2;
        }
        int levels = 0;
        const auto violations = levelgen::CheckLevelFolder(check, levelgen::ReadBlocklist(*block), &levels);
        for (const auto& v : violations) std::cout << levelgen::FormatViolation(v) << "\n";
        std::cout << levels << " levels checked, " << violations.size() << " violations\n";
        return violations.empty() ? 0 : 1;
    }

    const auto result = levelgen::GenerateFromSource(source, out, [&](int done, int total) {
        if (!quiet) {
            // The carriage return makes each update overwrite the last one on the same terminal
            // line; the line break follows only after the final level.
            std::fprintf(stderr, "\rlevels %d/%d", done, total);
            if (done == total) std::fprintf(stderr, "\n");
        }
    });
    // Comes before the error check, so a failed run still lists the dropped words, which can help
    // explain it.
    if (verbose) {
        for (const auto& note : result.notes) std::cerr << "dropped " << note << "\n";
    }
    if (!result.ok) {
        std::cerr << "levelgen: " << result.error << "\n";
        return 1;
    }
    if (!quiet) {
        // The order has to match kDirX and kDirY, because directionCounts is indexed the same way.
        static const char* names[8] = {"right", "down", "down-right", "up-right",
                                       "left",  "up",   "up-left",    "down-left"};
        // The test on cells avoids a division by zero when the plan holds no levels.
        std::cerr << result.levels << " levels, " << result.words << " words, "
                  << (result.cells ? 100 * result.cellsInWords / result.cells : 0) << "% of cells in words\n";
        for (int d = 0; d < 8; ++d)
            std::cerr << "  " << names[d] << ": " << result.directionCounts[d] << "\n";
    }
    return 0;
}
