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

}  // namespace gf::content_limits
