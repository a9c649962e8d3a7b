#pragma once

#include <cstdint>
#include <string>

namespace gf {

// Experience points and ranks. XP are never stored: they follow from the number of completed levels
// (the stored level index), through an exponential curve of XP levels. Each XP level has a gem; every
// five XP levels bring a new rank title, the eight titles repeating with a Roman numeral.
namespace Experience {

inline constexpr std::int32_t kXpPerGameLevel = 250;
inline constexpr int kTitleCount = 8;
// Past this XP level the curve leaves the 32-bit range, so levels are never counted beyond it.
inline constexpr std::int32_t kHighestXpLevel = 488;

std::int32_t GetXpPerGameLevel();
// The XP total after `levelIndex` completed levels (kept inside the 32-bit range).
std::int32_t GetXpPoints(std::int32_t levelIndex);
// The XP needed to go from XP level `xpLevel` - 1 to `xpLevel`, in 32-bit floating point.
std::int32_t GetXpRequiredForXpLevel(std::int32_t xpLevel);
// The XP total at which `xpLevel` is reached; 0 for 0 and below.
std::int32_t GetTotalXpRequiredForXpLevel(std::int32_t xpLevel);
// The largest XP level whose total is not above `xpPoints`.
std::int32_t GetXpLevel(std::int32_t xpPoints);
std::string IntToRoman(std::int32_t num);
// "Novice" ... "Elite", then "Novice II" and so on.
std::string GetTitle(std::int32_t xpLevel);
// "750 XP".
std::string XpText(std::int32_t xp);
// How many XP levels were gained by completing the level that brought the index to `levelIndex`.
std::int32_t LevelUpsAt(std::int32_t levelIndex);

}  // namespace Experience
}  // namespace gf
