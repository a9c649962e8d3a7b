#pragma once

#include <array>
#include <string>
#include <vector>

#include "puzzle.h"
#include "rng.h"
#include "word_trie.h"

namespace levelgen {

struct LevelParams {
    int width = 6;
    int height = 6;
    int wordCount = 4;
    int difficulty = 0;  // 0 (first levels) to 1000 (hardest): steers directions and word lengths
    int minLength = 3;
    int maxLength = 10;
    int minCoverage = 0;  // per mille of cells that should belong to words; up to two extra words help
    std::vector<std::string> pinnedWords;  // listed first, in this order (the tutorial relies on them)
    // Words of the level's theme; those left unlisted are kept out of the filler where the grid allows,
    // since a player who finds one expects it to count.
    std::vector<std::string> themeWords;
};

// Width and height, word count and word lengths for a difficulty, from 6 x 6 with four short words
// to 10 x 12 with twelve words of up to ten letters.
LevelParams ParamsForDifficulty(int difficulty);

// Relative weights of the eight directions (order of kDirX/kDirY) at a difficulty.
std::array<int, 8> DirectionWeights(int difficulty);

// Candidate words that can go into a level: upper-case A-Z, 3 to 10 letters, not a blocked word either
// way round (one that only holds a blocked word, like BASS, is kept). Duplicates are dropped;
// everything dropped is described in `rejected`.
std::vector<std::string> FilterCandidates(const std::vector<std::string>& words,
                                          const std::vector<std::string>& blocklist,
                                          std::vector<std::string>* rejected = nullptr);

struct GenerateStats {
    int attempts = 0;       // placements started
    int fillerRedraws = 0;  // rounds of filler letters drawn again
};

class Generator {
public:
    explicit Generator(std::vector<std::string> blocklist);

    // Builds a puzzle from `candidates` (already filtered) keeping every rule; false when no puzzle
    // could be made within the attempt budget.
    bool Generate(const LevelParams& params, const std::vector<std::string>& candidates, Rng& rng,
                  Puzzle& out, GenerateStats* stats = nullptr) const;

private:
    bool TryOnce(const LevelParams& params, const WordTrie& theme, const std::vector<const std::string*>& order,
                 Rng& rng, Puzzle& out, int& covered, int& strayThemeWords, GenerateStats& stats) const;

    std::vector<std::string> _blocklist;
    WordTrie _blocked;  // of _blocklist
};

}  // namespace levelgen
