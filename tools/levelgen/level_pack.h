#pragma once

#include <optional>
#include <string>
#include <vector>

#include "puzzle.h"

namespace levelgen {

// The compact packaged form of a collection's levels, one text file per collection
// (LevelCollections/Pack_<theme>.txt), a few hundred bytes a level where a level file takes four
// kilobytes:
//
//   glyphfield-levels 1
//   = Songbirds                      a level: its title,
//   8 9 ROBINXQ...                   width, height and the letters column by column (as grid[x][y]),
//   ROBIN 0 0 1                      then one line a word: the word, its first cell, its direction
//                                    (0 right, 1 down, 2 down-right, 3 up-right, 4 left, 5 up,
//                                     6 up-left, 7 down-left)
//
// Levels follow one another in order; blank lines and lines starting with '#' are skipped.
std::string WriteLevelPack(const std::vector<Puzzle>& levels);

// Every level of a pack, in order; nothing (and the line and reason in `error`) when a line does not
// read. The levels' rules (a word on the grid, letters A-Z) are checked by CheckPuzzle, not here.
std::optional<std::vector<Puzzle>> ReadLevelPack(const std::string& text, std::string* error);

}  // namespace levelgen
