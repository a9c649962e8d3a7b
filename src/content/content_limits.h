#pragma once

#include <cstddef>
#include <cstdint>

namespace gf::content_limits {

// What a level file or the catalogue may ask for. Packaged content stays far below; a file past
// these is a mistake (or hostile) and would otherwise stall the board, the word list or the level
// list for minutes.
inline constexpr int kMaxGridSide = 64;
inline constexpr std::size_t kMaxWordsPerLevel = 256;
inline constexpr std::size_t kMaxThemeBytes = 128;
inline constexpr std::int64_t kMaxLevels = 100000;

// The highest level index a player can reach, packaged or generated levels alike: the one whose
// experience (250 points a level) still fits a 32-bit count, years of play past any real game. A
// stored index or reward mark above it was written by something else, and counting on from it
// would overflow.
inline constexpr std::int32_t kMaxLevelIndex = INT32_MAX / 250;

}  // namespace gf::content_limits
