/*
 * Pins the XP curve at its boundaries and extremes, along with the titles and numerals derived
 * from a level. Completed levels become XP points, the points become an XP level, and the level
 * selects a title.
 */
#include "progression/experience.h"

#include <gtest/gtest.h>

namespace gf {
namespace {

TEST(Experience, CurveMatchesTheDesignersTable) {
    // needed is the XP of that level alone and total the sum so far: 470 + 485 = 955 for level 2.
    // At 250 XP per completed level, 955 takes 4 levels (1000), since 3 give only 750.
    struct Row {
        int level, needed, total, completedLevels;
    };
    const Row rows[] = {{1, 470, 470, 2},      {2, 485, 955, 4},     {3, 500, 1455, 6},
                        {4, 516, 1971, 8},     {5, 532, 2503, 11},   {6, 549, 3052, 13},
                        {7, 567, 3619, 15},    {8, 585, 4204, 17},   {9, 604, 4808, 20},
                        {10, 623, 5431, 22},   {20, 853, 12866, 52}, {30, 1168, 23046, 93},
                        {40, 1600, 36990, 148}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.level);
        EXPECT_EQ(Experience::GetXpRequiredForXpLevel(r.level), r.needed);
        EXPECT_EQ(Experience::GetTotalXpRequiredForXpLevel(r.level), r.total);
        // First reached at that many completed levels, not one level earlier.
        EXPECT_EQ(Experience::GetXpLevel(Experience::GetXpPoints(r.completedLevels)), r.level);
        EXPECT_EQ(Experience::GetXpLevel(Experience::GetXpPoints(r.completedLevels - 1)), r.level - 1);
    }
}

TEST(Experience, LevelBoundaries) {
    EXPECT_EQ(Experience::GetXpLevel(0), 0);
    EXPECT_EQ(Experience::GetXpLevel(469), 0);
    EXPECT_EQ(Experience::GetXpLevel(470), 1);
    EXPECT_EQ(Experience::GetXpLevel(954), 1);
    EXPECT_EQ(Experience::GetXpLevel(955), 2);
    EXPECT_EQ(Experience::GetTotalXpRequiredForXpLevel(0), 0);
    EXPECT_EQ(Experience::GetTotalXpRequiredForXpLevel(-3), 0);
    // The argument is the number of completed levels. The second lifts the XP from 250 to 500,
    // past 470; the third reaches 750, short of 955.
    EXPECT_EQ(Experience::LevelUpsAt(1), 0);
    EXPECT_EQ(Experience::LevelUpsAt(2), 1);
    EXPECT_EQ(Experience::LevelUpsAt(3), 0);
    EXPECT_EQ(Experience::LevelUpsAt(4), 1);
}

TEST(Experience, CorruptProgressStaysInRange) {
    // A damaged record may hold any index; the XP total must neither overflow nor hang the count.
    EXPECT_EQ(Experience::GetXpPoints(INT32_MAX), INT32_MAX);
    // The last XP level whose total still fits in 32 bits.
    EXPECT_EQ(Experience::GetXpLevel(INT32_MAX), 378);
    // The total stops at INT32_MAX instead of wrapping. It then equals the largest possible XP, so
    // comparing the two is not enough to rule out level 379 in the check above.
    EXPECT_EQ(Experience::GetTotalXpRequiredForXpLevel(379), INT32_MAX);
    EXPECT_EQ(Experience::GetXpLevel(-5), 0);
    EXPECT_EQ(Experience::GetXpRequiredForXpLevel(100000), INT32_MIN);
}

TEST(Experience, RomanNumerals) {
    const std::pair<int, const char*> cases[] = {{4, "IV"},         {9, "IX"}, {14, "XIV"},
                                                 {1994, "MCMXCIV"}, {0, ""},   {3, "III"}};
    for (auto [n, roman] : cases) EXPECT_EQ(Experience::IntToRoman(n), roman) << n;
}

// Each title lasts five levels and the eight titles repeat every 40, with a numeral from the
// second round on. Level 84 is 2 * 40 + 4: third round, first title, "Novice III".
TEST(Experience, TitlesRepeatInCycles) {
    const std::pair<int, const char*> cases[] = {{0, "Novice"},      {4, "Novice"},     {5, "Amateur"},
                                                 {39, "Elite"},      {40, "Novice II"}, {79, "Elite II"},
                                                 {84, "Novice III"}, {35, "Elite"}};
    for (auto [level, title] : cases) EXPECT_EQ(Experience::GetTitle(level), title) << level;
    EXPECT_EQ(Experience::XpText(0), "0 XP");
    EXPECT_EQ(Experience::XpText(750), "750 XP");
}

}  // namespace
}  // namespace gf
