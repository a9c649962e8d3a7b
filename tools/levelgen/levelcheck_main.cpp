// Checks a folder of level files against every puzzle rule; exit code 1 on any violation.
#include <CLI/CLI.hpp>
#include <iostream>

#include "level_check.h"
#include "plan.h"

// Reads the blocklist, runs CheckLevelFolder and prints one line per violation and a total to
// standard output. An unreadable blocklist ends with code 2 before any level is checked, which
// keeps it apart from the 1 for violations. The default blocklist path is relative to the working
// directory.
int main(int argc, char** argv) {
    CLI::App app{"Glyphfield level checker"};
    std::string dir;
    std::string blocklist = "content-src/blocklist.txt";
    app.add_option("folder", dir, "folder holding level_collections.json and the level files")->required();
    app.add_option("--blocklist", blocklist, "words that must not be readable in any grid");
    CLI11_PARSE(app, argc, argv);

    const auto block = levelgen::ReadFile(blocklist);
    if (!block) {
        std::cerr << "cannot read " << blocklist << "\n";
        return 2;
    }
    int levels = 0;
    const auto violations = levelgen::CheckLevelFolder(dir, levelgen::ReadBlocklist(*block), &levels);
    for (const auto& v : violations) std::cout << levelgen::FormatViolation(v) << "\n";
    std::cout << levels << " levels checked, " << violations.size() << " violations\n";
    return violations.empty() ? 0 : 1;
}
