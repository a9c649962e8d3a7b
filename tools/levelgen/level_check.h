#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "level_io.h"
#include "rules.h"

namespace levelgen {

struct FileViolation {
    std::string file;
    Violation violation;
};

// One packaged level as the catalogue names it.
struct FolderLevel {
    std::string file;  // the level file, or "<pack file>#<n>" for a packed one
    std::string theme;
    int number = 0;
    bool packed = false;
    Puzzle puzzle;
};

// Reads the catalogue in `dir` (the folder holding level_collections.json) and every level it names,
// from level files or packs; what cannot be read goes to `problems`.
std::vector<FolderLevel> ReadLevelFolder(const std::filesystem::path& dir, std::vector<CatalogueEntry>* catalogue,
                                         std::vector<FileViolation>* problems);

// What the checker reports about a folder of levels.
struct FolderFigures {
    int collections = 0;
    int levels = 0;
    int words = 0;
    int cells = 0;
    int cellsInWords = 0;
    int largeLevels = 0;        // grids of kLargeGrid cells and more
    int largeBelowDensity = 0;  // of those, the ones under kMinDensity
    int minLargeDensity = 1000;  // per mille
    int repeatedWords = 0;      // words listed by two levels of one collection
};

// Grids this large must have this share of their cells (per mille) in words.
inline constexpr int kLargeGrid = 100;
inline constexpr int kMinDensity = 600;

// Checks the catalogue in `dir` and every level it names against all puzzle rules, and that no two
// levels are alike (the same grid, or the same words). Collections made after the first hand-made
// ones (the packed collections) must also keep dense large grids and list each word once.
std::vector<FileViolation> CheckLevelFolder(const std::filesystem::path& dir,
                                            const std::vector<std::string>& blocklist,
                                            int* levelsChecked = nullptr, FolderFigures* figures = nullptr);

// Writes every level of the folder as a plain level file (Level_<theme>_<n>.json) into `outDir`,
// with a catalogue that names no pack; false (and why) when a file cannot be written.
bool ExportLevelFolder(const std::filesystem::path& dir, const std::filesystem::path& outDir, std::string* error);

int DensityOf(const Puzzle& puzzle);  // per mille of cells in words

std::string FormatViolation(const FileViolation& v);

}  // namespace levelgen
