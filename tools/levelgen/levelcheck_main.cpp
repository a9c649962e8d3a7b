// Checks a folder of level files and packs against every puzzle rule and prints its figures; exit
// code 1 on any violation. With --export it also writes every level as a plain level file.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <sstream>

#include "level_check.h"
#include "plan.h"

// Violations and figures go to standard output, failures to read or write to standard error. The
// exit code is 2 when the blocklist or the rejected file cannot be read, and 1 when the export
// fails.
int main(int argc, char** argv) {
    CLI::App app{"Glyphfield level checker"};
    std::string dir;
    std::string blocklist = "content-src/blocklist.txt";
    std::string rejected;
    std::string exportDir;
    app.add_option("folder", dir, "folder holding level_collections.json, the level files and packs")->required();
    app.add_option("--blocklist", blocklist, "words that must not be readable in any grid");
    app.add_option("--rejected", rejected, "the content pipeline's rejected.tsv, to count the words left out by reason");
    app.add_option("--export", exportDir, "also write every level as Level_<theme>_<n>.json, with a catalogue, here");
    // Returns from main by itself on a bad command line or a request for help.
    CLI11_PARSE(app, argc, argv);

    // Needed on every run; the default path is relative to the working directory.
    const auto block = levelgen::ReadFile(blocklist);
    if (!block) {
        std::cerr << "cannot read " << blocklist << "\n";
        return 2;
    }
    int levels = 0;
    levelgen::FolderFigures f;
    const auto violations = levelgen::CheckLevelFolder(dir, levelgen::ReadBlocklist(*block), &levels, &f);
    for (const auto& v : violations) std::cout << levelgen::FormatViolation(v) << "\n";
    // Whole-number division rounds down: 450 of 700 cells print as 64 %. A folder without cells
    // prints 0 instead of dividing by zero.
    std::printf("collections %d, levels %d, words %d, cells in words %d %%\n", f.collections, f.levels, f.words,
                f.cells ? 100 * f.cellsInWords / f.cells : 0);
    // Densities are kept per mille and printed as per cent, so 647 shows as 64. The minimum starts
    // at 1000, which would read as 100 % when there are no large grids, so 0 is printed then.
    std::printf("grids of %d cells and more: %d, least dense %d %%, under %d %%: %d\n",
                levelgen::kLargeGrid, f.largeLevels, f.largeLevels ? f.minLargeDensity / 10 : 0,
                levelgen::kMinDensity / 10, f.largeBelowDensity);
    std::printf("words listed twice within a collection: %d\n", f.repeatedWords);
    if (!rejected.empty()) {
        const auto text = levelgen::ReadFile(rejected);
        if (!text) {
            std::cerr << "cannot read " << rejected << "\n";
            return 2;
        }
        std::map<std::string, int> reasons;
        std::istringstream in(*text);
        std::string line;
        while (std::getline(in, line)) {
            const auto tab = line.find('\t');
            if (line.empty() || line[0] == '#' || tab == std::string::npos) continue;
            // "word<TAB>reason", or "*<TAB>reason<TAB>count" for words only counted.
            const auto second = line.find('\t', tab + 1);
            // A line "AXE<TAB>short" adds 1 to "short", and "*<TAB>short<TAB>12" adds 12. The
            // number is read from just after the second tab, and atoi gives 0 when no digits stand
            // there.
            if (second == std::string::npos)
                ++reasons[line.substr(tab + 1)];
            else
                reasons[line.substr(tab + 1, second - tab - 1)] += std::atoi(line.c_str() + second + 1);
        }
        std::printf("words left out by reason:\n");
        // The map keeps its keys sorted, so the reasons print in alphabetical order of their
        // bytes, not by count.
        for (const auto& [reason, count] : reasons) std::printf("  %6d  %s\n", count, reason.c_str());
    }
    // Runs even when there are violations, which still set the exit code afterwards. A failed
    // export returns before the closing summary line.
    if (!exportDir.empty()) {
        std::string error;
        if (!levelgen::ExportLevelFolder(dir, exportDir, &error)) {
            std::cerr << "levelcheck: " << error << "\n";
            return 1;
        }
        std::printf("exported %d levels to %s\n", f.levels, exportDir.c_str());
    }
    std::cout << levels << " levels checked, " << violations.size() << " violations\n";
    return violations.empty() ? 0 : 1;
}
