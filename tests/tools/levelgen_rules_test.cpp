/*
 * Checks the puzzle rules on small hand-made grids. FromRows turns readable rows into the
 * column-ordered grid, a test then lists or overwrites a few cells and words, and CheckPuzzle,
 * CountPlaces or FindPlaces must report exactly those places. The tables of planted faults start
 * each case from a fresh valid puzzle, so one fault can't hide or cause another.
 */
#include <gtest/gtest.h>

#include <functional>

#include "rules.h"

namespace levelgen {
namespace {

// Rows from the top; the grid is stored by column like the level file.
Puzzle FromRows(const std::vector<std::string>& rows) {
    // Needs at least one row, and rows of equal length, because the width is taken from the first
    // and used to index them all.
    Puzzle p;
    p.width = static_cast<int>(rows[0].size());
    p.height = static_cast<int>(rows.size());
    p.grid.resize(static_cast<std::size_t>(p.width * p.height));
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x)
            p.At(x, y) = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
    }
    return p;
}

// CAT runs along the top and COW down the left side, sharing the C at (0,0); DOG runs along the
// bottom. The fault cases rely on these positions.
Puzzle Sound() {
    Puzzle p = FromRows({"CATQZ", "OMLMU", "WZQJK", "BVPYF", "DOGHJ"});
    p.words = {{"CAT", {0, 0}, 1, 0}, {"COW", {0, 0}, 0, 1}, {"DOG", {0, 4}, 1, 0}};
    return p;
}

const std::vector<std::string> kBlocklist = {"SEX", "CRAP"};

TEST(LevelRules, SoundPuzzleHasNoViolation) {
    EXPECT_TRUE(CheckPuzzle(Sound(), kBlocklist).empty());
}

TEST(LevelRules, EachPlantedFaultIsReportedWithItsWord) {
    struct Case {
        const char* name;
        std::function<void(Puzzle&)> plant;
        const char* word;
        const char* message;
        std::size_t cells;  // cells named by the violation
    };
    // The first case turns row 3 into BVTAC, which reads CAT leftwards from (4,3). The second
    // borrows the C at (0,0) that CAT and COW share and completes CAT down the diagonal, so only
    // two letters are planted.
    const std::vector<Case> cases = {
        {"second reading backwards", [](Puzzle& p) { p.At(2, 3) = 'T', p.At(3, 3) = 'A', p.At(4, 3) = 'C'; },
         "CAT", "can also be read", 3},
        {"second reading across filler and a word", [](Puzzle& p) { p.At(1, 1) = 'A', p.At(2, 2) = 'T'; },
         "CAT", "can also be read", 3},
        {"blocked word upwards", [](Puzzle& p) { p.At(4, 2) = 'S', p.At(4, 1) = 'E', p.At(4, 0) = 'X'; },
         "SEX", "blocked word", 3},
        {"blocked word on a diagonal",
         [](Puzzle& p) { p.At(1, 1) = 'R', p.At(2, 2) = 'A', p.At(3, 3) = 'P'; }, "CRAP", "blocked word", 4},
        {"word off the grid",
         [](Puzzle& p) {
             // DOG would now cover x 3 to 5 in a grid five wide. The violation still names three
             // cells, including the one outside.
             p.words[2].first = {3, 4};
         },
         "DOG", "leaves the grid", 3},
        {"letters do not spell the word", [](Puzzle& p) { p.At(1, 4) = 'A'; }, "DOG", "do not spell", 3},
        {"not one of eight directions", [](Puzzle& p) { p.words[0].dx = 2; }, "CAT", "straight line", 2},
        {"listed twice", [](Puzzle& p) { p.words.push_back(p.words[0]); }, "CAT", "listed twice", 0},
        {"contained in another word",
         [](Puzzle& p) {
             // The left side now spells COWL, so COW is a listed word inside another listed word.
             p.At(0, 3) = 'L';
             p.words.push_back({"COWL", {0, 0}, 0, 1});
         },
         "COW", "contained in the listed word COWL", 0},
        {"lower-case word", [](Puzzle& p) { p.words[0].value = "CAt", p.At(2, 0) = 't'; }, "CAt",
         "upper-case", 0},
        {"no words", [](Puzzle& p) { p.words.clear(); }, "", "no words", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Puzzle p = Sound();
        c.plant(p);
        const std::vector<Violation> found = CheckPuzzle(p, kBlocklist);
        // Searches by word and part of the message, because a planted fault may bring other
        // violations with it.
        const auto hit = std::find_if(found.begin(), found.end(), [&](const Violation& v) {
            return v.word == c.word && v.message.find(c.message) != std::string::npos;
        });
        // Must stop the test here, since the next check reads through hit.
        ASSERT_NE(hit, found.end()) << (found.empty() ? "no violation"
                                                      : found[0].word + ": " + found[0].message);
        EXPECT_EQ(hit->cells.size(), c.cells);
    }
}

TEST(LevelRules, BlockedWordIsAllowedOnlyInsideAListedWordAtItsPlace) {
    // BASS across the top; the second row holds filler.
    const auto make = [] {
        Puzzle p = FromRows({"BASSQ", "ZEMLU", "WOQJK", "BVPYF", "DOGHJ"});
        p.words = {{"BASS", {0, 0}, 1, 0}, {"DOG", {0, 4}, 1, 0}};
        return p;
    };
    const std::vector<std::string> blocklist = {"ASS"};
    EXPECT_TRUE(CheckPuzzle(make(), blocklist).empty());

    Puzzle leftwards = make();  // the same letters listed as SSAB, read leftwards
    // ASS is read rightwards across the same cells, against the listed word's direction, and SAB
    // along it. Both lie inside the listed word, so direction plays no part in the exemption.
    leftwards.words[0] = {"SSAB", {3, 0}, -1, 0};
    EXPECT_TRUE(CheckPuzzle(leftwards, {"ASS", "SAB"}).empty());

    struct Case {
        const char* name;
        std::function<void(Puzzle&)> plant;
        std::vector<Cell> cells;
    };
    // Each case breaks one condition of the exemption: only the first letter is shared, the last
    // cell (3,0) lies beyond BAS, or the listed WOSS doesn't match the WASS in the grid.
    const std::vector<Case> cases = {
        {"down from a letter of the listed word",
         [](Puzzle& p) { p.At(1, 1) = 'S', p.At(1, 2) = 'S'; },
         {{1, 0}, {1, 1}, {1, 2}}},
        {"on the listed word's line but running past its end",
         [](Puzzle& p) {
             p.words[0] = {"BAS", {0, 0}, 1, 0};
         },
         {{1, 0}, {2, 0}, {3, 0}}},
        {"inside a listed word whose letters are not in the grid",
         [](Puzzle& p) {
             p.words.push_back({"WOSS", {0, 2}, 1, 0});
             p.At(1, 2) = 'A', p.At(2, 2) = 'S', p.At(3, 2) = 'S';
         },
         {{1, 2}, {2, 2}, {3, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Puzzle p = make();
        c.plant(p);
        const std::vector<Violation> found = CheckPuzzle(p, blocklist);
        // The cells are compared too, so the report must be about the planted reading and not
        // another ASS in the grid.
        const auto hit = std::find_if(found.begin(), found.end(), [&](const Violation& v) {
            return v.word == "ASS" && v.message.find("blocked word") != std::string::npos &&
                   v.cells == c.cells;
        });
        EXPECT_NE(hit, found.end());
    }
}

TEST(LevelRules, PalindromeReadBothWaysIsOnePlace) {
    Puzzle p = Sound();
    // Row 2 becomes WEYEK. The listed word starts at (3,2) and runs left, but the same cells also
    // read EYE rightwards.
    p.At(1, 2) = 'E', p.At(2, 2) = 'Y', p.At(3, 2) = 'E';
    p.words.push_back({"EYE", {3, 2}, -1, 0});
    EXPECT_EQ(CountPlaces(p, "EYE"), 1);
    EXPECT_TRUE(CheckPuzzle(p, kBlocklist).empty());
    // A second, separate EYE is still a second place.
    p.At(4, 1) = 'E', p.At(4, 2) = 'Y', p.At(4, 3) = 'E';
    EXPECT_EQ(CountPlaces(p, "EYE"), 2);
    // A listed word with two separate places breaks the rule that it can be read only once.
    EXPECT_FALSE(CheckPuzzle(p, kBlocklist).empty());
}

TEST(LevelRules, FindPlacesReadsAllEightDirections) {
    // The only C is in the middle, ringed by A, with a T two steps away in each direction, so
    // every reading starts at (2,2).
    const Puzzle p = FromRows({"TXTXT", "XAAAX", "TACAT", "XAAAX", "TXTXT"});
    const std::vector<PlacedWord> places = FindPlaces(p, "CAT");
    ASSERT_EQ(places.size(), 8u);
    for (const PlacedWord& w : places) {
        EXPECT_EQ(w.first, (Cell{2, 2}));
        EXPECT_EQ(p.At(w.Last().x, w.Last().y), 'T');
    }
}

}  // namespace
}  // namespace levelgen
