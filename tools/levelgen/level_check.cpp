/*
 * Loads a folder of levels through its catalogue, checks the levels singly and against each other,
 * and can write them out again as one file per level. ReadLevelFolder is the common entry: it
 * collects problems in a list and goes on with what it could read. CheckLevelFolder adds its own
 * findings to that list, whereas ExportLevelFolder refuses to write if the list holds anything.
 * Findings stay structured until FormatViolation turns one into a line of text.
 */
#include "level_check.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>

#include "level_pack.h"
#include "plan.h"

namespace levelgen {

// Levels come out in catalogue order, then by number. problems must not be null, while
// catalogueOut may be; without a readable catalogue the result is empty and catalogueOut is left
// alone.
std::vector<FolderLevel> ReadLevelFolder(const std::filesystem::path& dir, std::vector<CatalogueEntry>* catalogueOut,
                                         std::vector<FileViolation>* problems) {
    std::vector<FolderLevel> out;
    const std::filesystem::path cataloguePath = dir / "level_collections.json";
    const auto catalogueText = ReadFile(cataloguePath);
    std::string error;
    // Empty both for an absent file and for a malformed one; catalogueText tells the two apart in
    // the message below.
    const auto catalogue = catalogueText ? ReadCatalogueJson(*catalogueText, &error) : std::nullopt;
    if (!catalogue) {
        problems->push_back({cataloguePath.string(),
                             {"", catalogueText ? "malformed catalogue: " + error : "catalogue missing", {}}});
        return out;
    }
    if (catalogueOut) *catalogueOut = *catalogue;
    // Without this an empty catalogue would pass unnoticed, as there would be no level to complain
    // about.
    if (catalogue->empty()) problems->push_back({cataloguePath.string(), {"", "catalogue lists no collection", {}}});
    for (const CatalogueEntry& c : *catalogue) {
        if (c.levelCount <= 0)
            problems->push_back({cataloguePath.string(), {"", "collection " + c.theme + " has no levels", {}}});
        if (c.packed) {
            const std::filesystem::path path = dir / PackFileName(c.theme);
            const auto text = ReadFile(path);
            const auto pack = text ? ReadLevelPack(*text, &error) : std::nullopt;
            if (!pack) {
                problems->push_back({path.string(), {"", text ? "malformed pack: " + error : "pack missing", {}}});
                continue;
            }
            // A wrong count is reported, but the levels both sides agree on are still read: a pack
            // of 12 with a catalogue count of 10 yields the first 10.
            if (static_cast<int>(pack->size()) != c.levelCount)
                problems->push_back({path.string(),
                                     {"", "holds " + std::to_string(pack->size()) + " levels, the catalogue says " +
                                              std::to_string(c.levelCount),
                                      {}}});
            // n counts from 0 and level numbers from 1, so the pack's first level is named with
            // #1.
            for (std::size_t n = 0; n < pack->size() && static_cast<int>(n) < c.levelCount; ++n)
                out.push_back({path.string() + "#" + std::to_string(n + 1), c.theme, static_cast<int>(n + 1), true,
                               (*pack)[n]});
            continue;
        }
        // A level that cannot be read leaves a gap and the others keep their numbers: without
        // level 2, levels 1 and 3 are returned.
        for (int n = 1; n <= c.levelCount; ++n) {
            const std::filesystem::path path = dir / ("Level_" + c.theme + "_" + std::to_string(n) + ".json");
            const auto text = ReadFile(path);
            if (!text) {
                problems->push_back({path.string(), {"", "level file missing", {}}});
                continue;
            }
            auto puzzle = ReadLevelJson(*text, &error);
            if (!puzzle) {
                problems->push_back({path.string(), {"", "malformed level file: " + error, {}}});
                continue;
            }
            out.push_back({path.string(), c.theme, n, false, std::move(*puzzle)});
        }
    }
    return out;
}

// Share of the cells that belong to words, per mille and rounded down: 78 of 120 cells give 650.
// The set counts a crossing once, and cells outside the grid are left out. A grid without area
// gives 0.
int DensityOf(const Puzzle& p) {
    std::set<int> covered;
    for (const PlacedWord& w : p.words)
        for (const Cell& c : CellsOf(w))
            if (p.Inside(c.x, c.y)) covered.insert(c.x * p.height + c.y);
    const int cells = p.width * p.height;
    return cells > 0 ? static_cast<int>(covered.size()) * 1000 / cells : 0;
}

std::vector<FileViolation> CheckLevelFolder(const std::filesystem::path& dir,
                                            const std::vector<std::string>& blocklist, int* levelsChecked,
                                            FolderFigures* figuresOut) {
    // Reading problems go into the same list, ahead of the findings of the checks below.
    std::vector<FileViolation> out;
    std::vector<CatalogueEntry> catalogue;
    const std::vector<FolderLevel> levels = ReadLevelFolder(dir, &catalogue, &out);
    FolderFigures figures;
    figures.collections = static_cast<int>(catalogue.size());
    std::map<std::string, std::string> grids;   // letters -> first file
    std::map<std::string, std::string> wordSets;  // sorted words -> first file
    std::map<std::string, std::map<std::string, int>> seen;  // theme -> word -> first level
    for (const FolderLevel& l : levels) {
        const Puzzle& p = l.puzzle;
        ++figures.levels;
        figures.words += static_cast<int>(p.words.size());
        const int cells = p.width * p.height;
        const int density = DensityOf(p);
        figures.cells += cells;
        figures.cellsInWords += density * cells / 1000;
        if (p.title.empty()) out.push_back({l.file, {"", "level has no title", {}}});
        for (const Violation& v : CheckPuzzle(p, blocklist)) out.push_back({l.file, v});
        if (cells >= kLargeGrid) {
            ++figures.largeLevels;
            figures.minLargeDensity = std::min(figures.minLargeDensity, density);
            // Sparse large grids are counted for all levels but reported only for packed ones.
            // Dividing by 10 turns per mille into whole percent, so 437 is shown as 43.
            if (density < kMinDensity) {
                ++figures.largeBelowDensity;
                if (l.packed)
                    out.push_back({l.file,
                                   {"", "only " + std::to_string(density / 10) + " % of a large grid's cells are in words",
                                    {}}});
            }
        }
        const std::string letters(p.grid.begin(), p.grid.end());
        // emplace keeps the first entry, so later copies all name the first file, whichever
        // collection it is in.
        if (auto [it, fresh] = grids.emplace(letters, l.file); !fresh)
            out.push_back({l.file, {"", "same grid as " + it->second, {}}});
        std::vector<std::string> words;
        for (const PlacedWord& w : p.words) words.push_back(w.value);
        // Sorting makes the key independent of the order in which a level lists its words. The
        // space after each word keeps AB, C apart from A, BC.
        std::sort(words.begin(), words.end());
        std::string key;
        for (const std::string& w : words) key += w + " ";
        if (auto [it, fresh] = wordSets.emplace(key, l.file); !fresh)
            out.push_back({l.file, {"", "same words as " + it->second, {}}});
        for (const PlacedWord& w : p.words) {
            // Repeats are looked for within one collection only. A word listed twice by the same
            // level counts too, and the message then names that level itself.
            auto [it, fresh] = seen[l.theme].emplace(w.value, l.number);
            if (fresh) continue;
            ++figures.repeatedWords;
            if (l.packed)
                out.push_back({l.file, {w.value, "word is listed by level " + std::to_string(it->second) +
                                                     " of the collection too", {}}});
        }
    }
    if (levelsChecked) *levelsChecked = figures.levels;
    if (figuresOut) *figuresOut = figures;
    return out;
}

// Stops at the first problem, before outDir is created, and passes only that one on in error. The
// rules that CheckLevelFolder tests are not applied here. If a write fails, files written earlier
// stay in place.
bool ExportLevelFolder(const std::filesystem::path& dir, const std::filesystem::path& outDir, std::string* error) {
    std::vector<FileViolation> problems;
    std::vector<CatalogueEntry> catalogue;
    const std::vector<FolderLevel> levels = ReadLevelFolder(dir, &catalogue, &problems);
    if (!problems.empty()) {
        if (error) *error = FormatViolation(problems.front());
        return false;
    }
    std::error_code ec;
    // The error code is not examined: if the folder cannot be made, opening the first file fails
    // and write reports it.
    std::filesystem::create_directories(outDir, ec);
    auto write = [&](const std::filesystem::path& path, const std::string& text) {
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f << text;
        // A failed open leaves the stream in a failed state, so this one test after the output
        // covers it too.
        if (!f && error) *error = "cannot write " + path.string();
        return static_cast<bool>(f);
    };
    for (const FolderLevel& l : levels) {
        if (!write(outDir / ("Level_" + l.theme + "_" + std::to_string(l.number) + ".json"), WriteLevelJson(l.puzzle)))
            return false;
    }
    // The levels are now single files, so packed must be false for ReadLevelFolder to look for
    // them under the names used above.
    for (CatalogueEntry& c : catalogue) {
        c.packed = false;
        c.motif.clear();
        c.title.clear();
    }
    // Written last, so a failed level file means that no new catalogue is written.
    return write(outDir / "level_collections.json", WriteCatalogueJson(catalogue));
}

// Gives a line such as "file: WORD: message [cells (0,1) (0,2)]"; the word and the cell list are
// left out when empty.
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
