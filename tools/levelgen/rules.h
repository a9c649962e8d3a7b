#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "puzzle.h"

namespace levelgen {

struct Violation {
    std::string word;
    std::string message;
    std::vector<Cell> cells;
};

// Every place where `word` can be read in the grid, in any of the eight directions. A palindrome's
// two readings of the same cells are one place (reported once, in the forward-going direction).
std::vector<PlacedWord> FindPlaces(const Puzzle& puzzle, std::string_view word);

// Number of places, stopping early once `limit` is reached (the generator only needs "one or more").
int CountPlaces(const Puzzle& puzzle, std::string_view word, int limit = 1 << 30);

// The grid's cells grouped by letter, so a search starts only where the first letter matches.
struct LetterIndex {
    int start[27] = {};
    short cells[1024] = {};  // cell numbers x * height + y; grids hold at most 1024 cells
    void Build(const Puzzle& puzzle);
};
int CountPlaces(const Puzzle& puzzle, const LetterIndex& index, std::string_view word, int limit);

// True when `inner` is read inside `outer`, forwards or backwards.
bool ContainsEitherWay(std::string_view outer, std::string_view inner);

bool IsPalindrome(std::string_view word);

// True when `reading` lies on `listed`'s own cells, along its line either way: the player reads the
// listed word there, so a blocked word inside it (ASS in BASS, RAPE in GRAPE) is no fault.
bool LiesInside(const PlacedWord& reading, const PlacedWord& listed);
bool LiesInsideAListedWord(const Puzzle& puzzle, const PlacedWord& reading);

// All rules a packaged level must keep; empty when the puzzle is sound. A blocked word may be read
// only inside a listed word.
std::vector<Violation> CheckPuzzle(const Puzzle& puzzle, const std::vector<std::string>& blocklist);

std::vector<Cell> CellsOf(const PlacedWord& word);

}  // namespace levelgen
