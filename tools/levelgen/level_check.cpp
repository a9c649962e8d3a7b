/*
 * Validates a level folder, starting from its catalogue. The level count of a collection decides
 * which files are expected, and those that parse go through CheckPuzzle. Problems are collected
 * instead of stopping the run, so one pass covers the whole folder; only a missing or malformed
 * catalogue leaves the levels unvisited, since their names come from it.
 */
#include "level_check.h"

#include "level_io.h"
#include "plan.h"

namespace levelgen {

// Returns an empty list when everything passes. levelsChecked counts only the files that parsed,
// so missing or malformed ones appear as violations but not in that number.
std::vector<FileViolation> CheckLevelFolder(const std::filesystem::path& dir,
                                            const std::vector<std::string>& blocklist, int* levelsChecked) {
    std::vector<FileViolation> out;
    int checked = 0;
    const std::filesystem::path cataloguePath = dir / "level_collections.json";
    const auto catalogueText = ReadFile(cataloguePath);
    std::string error;
    const auto catalogue = catalogueText ? ReadCatalogueJson(*catalogueText, &error) : std::nullopt;
    if (!catalogue) {
        out.push_back({cataloguePath.string(),
                       {"", catalogueText ? "malformed catalogue: " + error : "catalogue missing", {}}});
    } else {
        if (catalogue->empty())
            out.push_back({cataloguePath.string(), {"", "catalogue lists no collection", {}}});
        for (const CatalogueEntry& c : *catalogue) {
            if (c.levelCount <= 0)
                out.push_back({cataloguePath.string(), {"", "collection " + c.theme + " has no levels", {}}});
            for (int n = 1; n <= c.levelCount; ++n) {
                // The name pattern has to match the one GenerateAll writes, with numbers starting
                // at 1.
                const std::filesystem::path path =
                    dir / ("Level_" + c.theme + "_" + std::to_string(n) + ".json");
                const auto text = ReadFile(path);
                if (!text) {
                    out.push_back({path.string(), {"", "level file missing", {}}});
                    continue;
                }
                const auto puzzle = ReadLevelJson(*text, &error);
                if (!puzzle) {
                    out.push_back({path.string(), {"", "malformed level file: " + error, {}}});
                    continue;
                }
                ++checked;
                if (puzzle->title.empty()) out.push_back({path.string(), {"", "level has no title", {}}});
                for (const Violation& v : CheckPuzzle(*puzzle, blocklist)) out.push_back({path.string(), v});
            }
        }
    }
    if (levelsChecked) *levelsChecked = checked;
    return out;
}

// Leaves out the word or the cells when they are empty. A full line has the form "file: WORD:
// message [cells (0,1) (1,1)]".
std::string FormatViolation(const FileViolation& v) {
    std::string line = v.file + ": ";
    if (!v.violation.word.empty()) line += v.violation.word + ": ";
    line += v.violation.message;
    if (!v.violation.cells.empty()) {
        line += " [cells";
        for (const Cell& c : v.violation.cells)
            line += " (" + std::to_string(c.x) + "," + std::to_string(c.y) + ")";
        line += "]";
    }
    return line;
}

}  // namespace levelgen
