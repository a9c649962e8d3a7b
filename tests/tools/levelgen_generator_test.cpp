/*
 * Generates word puzzles from fixed seeds and checks them against the rule checker, the difficulty
 * ramp and statistics over many seeds. Candidates pass through FilterCandidates, then Generate
 * fills a Puzzle using LevelParams and an Rng, and CheckPuzzle or a count over the grid judges it.
 * Single puzzles are held to exact rules, while letter shares, directions and density are judged
 * over whole batches. The seeds are fixed, so a failing puzzle can be made again from its
 * difficulty and seed.
 */
#include <gtest/gtest.h>

#include <map>

#include "generator.h"
#include "rules.h"

namespace levelgen {
namespace {

const std::vector<std::string> kBlocklist = {"SEX", "CRAP", "PISS"};

std::vector<std::string> Pool() {
    // Filtered with the same blocklist that Make gives the generator and the checker, so the three
    // agree on which words are blocked.
    return FilterCandidates(
        {"CAT",      "DOG",     "COW",     "PIG",     "HEN",       "GOAT",     "SHEEP",    "HORSE",
         "DUCK",     "GOOSE",   "LAMB",    "CALF",    "PONY",      "DONKEY",   "TURKEY",   "ROOSTER",
         "CHICK",    "BULL",    "MULE",    "LLAMA",   "RABBIT",    "MOUSE",    "BARN",     "FARMER",
         "TRACTOR",  "FIELD",   "PIGLET",  "KITTEN",  "PUPPY",     "STABLE",   "ELEPHANT", "KANGAROO",
         "SQUIRREL", "GIRAFFE", "LEOPARD", "CHEETAH", "BUTTERFLY", "DRAGONFLY"},
        kBlocklist);
}

// The result depends only on the two arguments, since each call starts its own Rng. A failed
// generation is recorded as a test failure, but the puzzle is still returned because a function
// with a result can't use ASSERT.
Puzzle Make(int difficulty, std::uint64_t seed) {
    const Generator generator(kBlocklist);
    Rng rng(seed);
    Puzzle p;
    EXPECT_TRUE(generator.Generate(ParamsForDifficulty(difficulty), Pool(), rng, p));
    return p;
}

TEST(LevelGenerator, EveryPuzzleKeepsEveryRuleAcrossTheRamp) {
    // Eleven difficulties with twenty seeds each give 220 puzzles.
    for (int d = 0; d <= 1000; d += 100) {
        const LevelParams params = ParamsForDifficulty(d);
        for (std::uint64_t seed = 1; seed <= 20; ++seed) {
            const Puzzle p = Make(d, seed);
            SCOPED_TRACE("difficulty " + std::to_string(d) + " seed " + std::to_string(seed));
            EXPECT_EQ(p.width, params.width);
            EXPECT_EQ(p.height, params.height);
            EXPECT_GE(static_cast<int>(p.words.size()), params.wordCount);
            // The generator may place up to two words more than asked for, but never fewer.
            EXPECT_LE(static_cast<int>(p.words.size()), params.wordCount + 2);
            for (const PlacedWord& w : p.words) EXPECT_LE(static_cast<int>(w.value.size()), params.maxLength);
            const std::vector<Violation> v = CheckPuzzle(p, kBlocklist);
            // The message is built only when the check fails, so v[0] is never read from an empty
            // list.
            EXPECT_TRUE(v.empty()) << v[0].word << ": " << v[0].message;
        }
    }
}

TEST(LevelGenerator, RampRunsFromSmallAndShortToLargeAndLong) {
    const LevelParams first = ParamsForDifficulty(0);
    EXPECT_EQ(first.width, 6);
    EXPECT_EQ(first.height, 6);
    EXPECT_EQ(first.wordCount, 4);
    EXPECT_EQ(first.maxLength, 4);
    const LevelParams last = ParamsForDifficulty(1000);
    EXPECT_EQ(last.width, 10);
    EXPECT_EQ(last.height, 12);
    EXPECT_EQ(last.wordCount, 12);
    EXPECT_EQ(last.maxLength, 10);
}

TEST(LevelGenerator, SameSeedSamePuzzleOtherSeedOtherPuzzle) {
    // The first two calls share nothing but their arguments, so equal grids show that no state
    // carries over between generators.
    const Puzzle a = Make(700, 42), b = Make(700, 42), c = Make(700, 43);
    EXPECT_EQ(a.grid, b.grid);
    ASSERT_EQ(a.words.size(), b.words.size());
    for (std::size_t i = 0; i < a.words.size(); ++i) EXPECT_EQ(a.words[i].value, b.words[i].value);
    EXPECT_NE(a.grid, c.grid);
}

TEST(LevelGenerator, PinnedWordsComeFirstInOrder) {
    LevelParams params = ParamsForDifficulty(0);
    // Both words are also in the pool, but pinning must put them at positions 0 and 1 in this
    // order whatever the seed draws.
    params.pinnedWords = {"CAT", "DOG"};
    const Generator generator(kBlocklist);
    Rng rng(7);
    Puzzle p;
    ASSERT_TRUE(generator.Generate(params, Pool(), rng, p));
    ASSERT_GE(p.words.size(), 2u);
    EXPECT_EQ(p.words[0].value, "CAT");
    EXPECT_EQ(p.words[1].value, "DOG");
}

TEST(LevelGenerator, FillerFollowsEnglishLetterFrequency) {
    std::map<char, int> counts;
    int total = 0;
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        const Puzzle p = Make(0, seed);
        // One flag per cell in the grid's column order, x * height + y. In a grid six high, cell
        // (2,3) has index 15.
        std::vector<bool> inWord(p.grid.size(), false);
        for (const PlacedWord& w : p.words) {
            for (const Cell& c : CellsOf(w)) inWord[static_cast<std::size_t>(c.x * p.height + c.y)] = true;
        }
        for (std::size_t i = 0; i < p.grid.size(); ++i) {
            // Cells of placed words are left out, because their letters come from the word list
            // and would distort the filler's shares.
            if (!inWord[i]) ++counts[p.grid[i]], ++total;
        }
    }
    // Adds up the shares of all letters in the string. Looking up a letter that was never drawn
    // inserts a zero count, so rare letters need no special case.
    const auto share = [&](std::string letters) {
        int n = 0;
        for (char c : letters) n += counts[c];
        return static_cast<double>(n) / total;
    };
    // The bounds are wide because the shares come from random draws. E must lie between 9 and 16
    // percent, and the six letters of ETAOIN together must pass 40 percent.
    EXPECT_GT(share("E"), 0.09);
    EXPECT_LT(share("E"), 0.16);
    EXPECT_GT(share("ETAOIN"), 0.40);
    EXPECT_LT(share("JQXZ"), 0.015);
}

TEST(LevelGenerator, DirectionsGrowFromRightAndDownToAllEight) {
    // Tallies the placed words of 60 puzzles by direction index and returns the tallies with the
    // total, so the checks below can work with shares.
    auto mix = [](int difficulty) {
        std::array<int, 8> n{};
        int total = 0;
        for (std::uint64_t seed = 1; seed <= 60; ++seed) {
            for (const PlacedWord& w : Make(difficulty, seed).words) {
                // The comparison adds 1 for the direction whose steps match the word and 0 for the
                // others.
                for (int d = 0; d < 8; ++d)
                    n[static_cast<std::size_t>(d)] += (kDirX[d] == w.dx && kDirY[d] == w.dy);
                ++total;
            }
        }
        return std::pair{n, total};
    };
    const auto [easy, easyTotal] = mix(0);
    // With 240 words in the easy batch, for example, these two directions must hold more than 192.
    EXPECT_GT(easy[0] + easy[1], easyTotal * 8 / 10);     // right and down
    EXPECT_EQ(easy[4] + easy[5] + easy[6] + easy[7], 0);  // nothing backwards yet
    const auto [early, earlyTotal] = mix(150);
    EXPECT_GT(early[4] + early[5], 0);  // backwards words appear early
    const auto [hard, hardTotal] = mix(1000);
    // The two sums share directions 6 and 7, so a word lying in one of those counts towards both
    // checks.
    EXPECT_GT(hard[4] + hard[5] + hard[6] + hard[7], hardTotal / 4);
    EXPECT_GT(hard[2] + hard[3] + hard[6] + hard[7], hardTotal / 4);
}

TEST(LevelGenerator, HardGridsAreMostlyWords) {
    double sum = 0;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        const Puzzle p = Make(1000, seed);
        // Flags count a cell once even where words cross, so crossings don't inflate the density.
        std::vector<bool> inWord(p.grid.size(), false);
        for (const PlacedWord& w : p.words) {
            for (const Cell& c : CellsOf(w)) inWord[static_cast<std::size_t>(c.x * p.height + c.y)] = true;
        }
        sum += static_cast<double>(std::count(inWord.begin(), inWord.end(), true)) /
               static_cast<double>(p.grid.size());
    }
    // The last step of the ramp is a 10 by 12 grid, so on average more than 66 of its 120 cells
    // must belong to words.
    EXPECT_GT(sum / 40, 0.55);
}

TEST(LevelGenerator, CandidatesThatAreBlockedWordsEitherWayAreDroppedAndThoseHoldingOneKept) {
    std::vector<std::string> rejected;
    // CRAP is blocked and PARC is CRAP backwards, so both go, along with the second CAT, OX and
    // the mixed-case Dog: five rejections. PARCEL, ESSEX and BOXES only contain a blocked word, in
    // one direction or the other, and stay.
    const auto kept = FilterCandidates(
        {"PARCEL", "ESSEX", "BOXES", "CRAP", "PARC", "CAT", "CAT", "OX", "Dog"}, kBlocklist, &rejected);
    EXPECT_EQ(kept, (std::vector<std::string>{"PARCEL", "ESSEX", "BOXES", "CAT"}));
    EXPECT_EQ(rejected.size(), 5u);
}

// Common short blocked words that English-frequency filler spells often.
const std::vector<std::string> kShortBlocklist = {"ASS", "TIT", "SEX", "ANUS", "RAPE"};

TEST(LevelGenerator, WordsHoldingBlockedWordsArePlacedAndTheFillerSpellsNone) {
    const std::vector<std::string> pool =
        FilterCandidates({"BASS", "GRAPE", "GLASS", "TITLE", "URANUS", "CLASS", "DRAPE", "PETITE", "GRASS",
                          "COMPASS", "TITAN", "ASS", "TIT"},
                         kShortBlocklist);
    // Thirteen go in; ASS and TIT are blocked words themselves and drop out. Each of the other
    // eleven holds a blocked word.
    ASSERT_EQ(pool.size(), 11u);
    const Generator generator(kShortBlocklist);
    for (const int d : {300, 650, 1000}) {
        LevelParams params = ParamsForDifficulty(d);
        // At difficulty 1000 the ramp asks for 12 words, more than the 11 in this pool.
        params.wordCount = std::min(params.wordCount, 6);
        // Pinning these guarantees that every puzzle really holds ASS and RAPE inside listed
        // words.
        params.pinnedWords = {"BASS", "GRAPE"};
        for (std::uint64_t seed = 1; seed <= 20; ++seed) {
            SCOPED_TRACE("difficulty " + std::to_string(d) + " seed " + std::to_string(seed));
            Rng rng(seed);
            Puzzle p;
            ASSERT_TRUE(generator.Generate(params, pool, rng, p));
            EXPECT_EQ(p.words[0].value, "BASS");
            const std::vector<Violation> v = CheckPuzzle(p, kShortBlocklist);
            EXPECT_TRUE(v.empty()) << v[0].word << ": " << v[0].message;
        }
    }
}

// Unlisted theme words readable anywhere but inside a listed word at its place.
int StrayThemeReadings(const Puzzle& p, const std::vector<std::string>& theme) {
    int stray = 0;
    for (const std::string& t : theme) {
        const bool listed =
            std::any_of(p.words.begin(), p.words.end(), [&](const PlacedWord& w) { return w.value == t; });
        // A theme word that this puzzle lists is expected in the grid, so its readings are not
        // counted.
        if (listed) continue;
        for (const PlacedWord& place : FindPlaces(p, t)) stray += !LiesInsideAListedWord(p, place);
    }
    return stray;
}

TEST(LevelGenerator, UnlistedThemeWordsStayOutOfTheFiller) {
    // Short words of common letters, which English-frequency filler spells all the time.
    const std::vector<std::string> theme = {"TEA", "EAT", "ATE", "RAT", "ART", "TAR",  "SEA",  "ONE", "TOE",
                                            "NET", "TEN", "HEN", "ANT", "OAR", "ROSE", "NOSE", "STAR"};
    // Returns how many of 30 puzzles hold at least one stray theme word, with or without the theme
    // given to the generator. The two runs use the same seeds and otherwise equal parameters.
    auto grids = [&](bool keepOut) {
        int spelling = 0;
        for (std::uint64_t seed = 1; seed <= 30; ++seed) {
            LevelParams params = ParamsForDifficulty(1000);
            if (keepOut) params.themeWords = theme;
            const Generator generator(kBlocklist);
            Rng rng(seed);
            Puzzle p;
            EXPECT_TRUE(generator.Generate(params, Pool(), rng, p));
            EXPECT_TRUE(CheckPuzzle(p, kBlocklist).empty());
            // Adds one per puzzle, however many stray readings it has.
            spelling += StrayThemeReadings(p, theme) > 0;
        }
        return spelling;
    };
    // The run without the theme is the control. Unless more than 20 of the 30 grids spell a theme
    // word by chance, a zero in the other run would prove little.
    EXPECT_GT(grids(false), 20) << "the theme is too rare to show anything";
    EXPECT_EQ(grids(true), 0);
}

}  // namespace
}  // namespace levelgen
