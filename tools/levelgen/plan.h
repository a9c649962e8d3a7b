#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace levelgen {

struct PlannedLevel {
    std::string title;
    std::vector<std::string> lists;  // word lists the level draws from
    std::vector<std::string> words;  // words that must come first, in this order
};

struct PlannedCollection {
    std::string key;
    std::string title;
    std::string color;
    int levelCount = 0;
    int rampFrom = 0;  // difficulty of the first and the last level, 0 to 1000
    int rampTo = 1000;
    std::vector<PlannedLevel> levels;
    std::uint64_t seed = 1;  // of the plan the collection comes from
    // Written as one compact pack (LevelCollections/Pack_<key>.txt) instead of a file a level.
    bool packed = false;
    // The shapes of the collection's background picture (artgen); empty for one chosen by its key.
    std::string motif;
    // Words up to this long fit every grid that is at least as wide or tall, whatever the level's
    // difficulty (0: the difficulty alone sets the longest word).
    int longestFloor = 0;
};

struct Plan {
    std::uint64_t seed = 1;
    std::vector<PlannedCollection> collections;
    // Folders beside the plan whose own collections.json and words/ follow this plan's collections
    // (their word lists are named "<folder>/<list>").
    std::vector<std::string> more;
};

// Reads content-src/collections.json; nothing (and the reason) when it is malformed.
std::optional<Plan> ReadPlan(const std::string& text, std::string* error);

// One word per line, upper-cased; '#' starts a comment, blank lines are skipped.
std::vector<std::string> ReadWordList(const std::string& text);
std::vector<std::string> ReadBlocklist(const std::string& text);

struct GenerateAllResult {
    bool ok = false;
    std::string error;
    int levels = 0;
    int words = 0;
    int cellsInWords = 0;
    int cells = 0;
    int directionCounts[8] = {};
    int collections = 0;
    std::vector<std::string> notes;  // words dropped from the lists, and why
};

// Generates the catalogue and every level file of the plan into `outDir` (LevelCollections/...).
// `progress` gets (levels done, levels in all) after each level.
GenerateAllResult GenerateAll(const Plan& plan, const std::map<std::string, std::vector<std::string>>& lists,
                              const std::vector<std::string>& blocklist, const std::filesystem::path& outDir,
                              const std::function<void(int, int)>& progress = {});

// The plan with the plans it names (`more`), every word list its levels name and the blocklist.
struct SourceContent {
    bool ok = false;
    std::string error;
    Plan plan;
    std::map<std::string, std::vector<std::string>> lists;
    std::vector<std::string> blocklist;
};
SourceContent ReadSource(const std::filesystem::path& sourceDir);

// Reads the plan, the word lists beside it (words/<list>.txt) and the blocklist from `sourceDir`.
GenerateAllResult GenerateFromSource(const std::filesystem::path& sourceDir,
                                     const std::filesystem::path& outDir,
                                     const std::function<void(int, int)>& progress = {});

std::optional<std::string> ReadFile(const std::filesystem::path& path);

}  // namespace levelgen
