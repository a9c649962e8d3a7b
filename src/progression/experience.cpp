/*
 * Derives XP, XP levels and rank titles from the number of completed levels, with no stored state.
 * A level index becomes an XP total, a walk along the exponential cost curve turns that total into
 * an XP level, and the level picks a title. For example, 4 completed levels give 1000 XP, which is
 * XP level 2, since the first two levels cost 470 + 485 = 955.
 */
#include "progression/experience.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace gf::Experience {

namespace {
constexpr const char* kTitles[kTitleCount] = {"Novice", "Amateur", "Professional", "Veteran",
                                              "Expert", "Master",  "Legend",       "Elite"};
// Runs parallel to kNumbers and from large to small; the pairs such as CM and IV stand in their
// places so that plain subtraction finds them.
constexpr const char* kRomanCharacters[] = {"M",  "CM", "D",  "CD", "C",  "XC", "L",
                                            "XL", "X",  "IX", "V",  "IV", "I"};
constexpr std::int32_t kNumbers[] = {1000, 900, 500, 400, 100, 90, 50, 40, 10, 9, 5, 4, 1};
}  // namespace

std::int32_t GetXpPerGameLevel() {
    return kXpPerGameLevel;
}

std::int32_t GetXpPoints(std::int32_t levelIndex) {
    // The product is formed in 64 bits, so a huge index is clamped instead of overflowing.
    std::int64_t xp = static_cast<std::int64_t>(levelIndex) * kXpPerGameLevel;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(xp, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

std::int32_t GetXpRequiredForXpLevel(std::int32_t xpLevel) {
    // The order of the float steps matters: a different rounding could carry a value over a whole
    // number before the ceil and change a level's cost. Level 1 gives 469.07, so 470.
    float x = static_cast<float>(xpLevel) * 0.0953f;
    x = x * 0.33f;
    float e = std::exp(x);
    float y = e * 454.55f;
    float up = std::ceil(y);
    // Casting a float of 2^31 or more to 32 bits is undefined, so such levels return the lowest
    // integer. The summing loops here stop at kHighestXpLevel and never add it.
    if (!std::isfinite(up) || up >= 2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(up);
}

std::int32_t GetTotalXpRequiredForXpLevel(std::int32_t xpLevel) {
    std::int64_t total = 0;
    for (std::int32_t k = 1; k <= std::min(xpLevel, kHighestXpLevel); ++k)
        total += GetXpRequiredForXpLevel(k);
    return static_cast<std::int32_t>(std::min<std::int64_t>(total, std::numeric_limits<std::int32_t>::max()));
}

std::int32_t GetXpLevel(std::int32_t xpPoints) {
    std::int64_t total = 0;
    for (std::int32_t a = 1; a <= kHighestXpLevel; ++a) {
        total += GetXpRequiredForXpLevel(a);
        // Strictly greater, so a total met exactly counts as reached: 470 XP is level 1, 469 is
        // level 0.
        if (total > xpPoints) return a - 1;
    }
    return kHighestXpLevel;
}

// The index moves on only when the number no longer fits, so symbols can repeat: 3 gives III. Zero
// and negative numbers give an empty text.
std::string IntToRoman(std::int32_t num) {
    std::string text;
    std::size_t i = 0;
    while (num > 0 && i < std::size(kNumbers)) {
        if (num >= kNumbers[i]) {
            text += kRomanCharacters[i];
            num -= kNumbers[i];
        } else {
            ++i;
        }
    }
    return text;
}

std::string GetTitle(std::int32_t xpLevel) {
    // Level 45 gives t = 9, so cycle 1 and title 1: "Amateur II". The first cycle carries no
    // numeral.
    std::int32_t t = std::max(xpLevel, 0) / 5;
    std::int32_t cycle = t / kTitleCount;
    t %= kTitleCount;
    if (cycle == 0) return kTitles[t];
    return std::string(kTitles[t]) + " " + IntToRoman(cycle + 1);
}

std::string XpText(std::int32_t xp) {
    return std::to_string(xp) + " XP";
}

std::int32_t LevelUpsAt(std::int32_t levelIndex) {
    if (levelIndex <= 0) return 0;
    return GetXpLevel(GetXpPoints(levelIndex)) - GetXpLevel(GetXpPoints(levelIndex - 1));
}

}  // namespace gf::Experience
