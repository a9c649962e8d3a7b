#include <gtest/gtest.h>

#include <random>

#include "rules.h"
#include "word_trie.h"

namespace levelgen {
namespace {

// What the generator relied on before the trie: each word searched on its own, in list order.
std::vector<TrieReading> OneWordAtATime(const Puzzle& p, const std::vector<std::string>& words) {
    std::vector<TrieReading> out;
    for (std::size_t i = 0; i < words.size(); ++i) {
        for (const PlacedWord& place : FindPlaces(p, words[i])) {
            int direction = -1;
            for (int d = 0; d < 8; ++d) {
                if (kDirX[d] == place.dx && kDirY[d] == place.dy && (place.dx || place.dy)) direction = d;
            }
            out.push_back({static_cast<int>(i), place.first.x, place.first.y, direction});
        }
    }
    return out;
}

void ExpectSameReadings(const std::vector<TrieReading>& a, const std::vector<TrieReading>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].word, b[i].word) << i;
        EXPECT_EQ(a[i].x, b[i].x) << i;
        EXPECT_EQ(a[i].y, b[i].y) << i;
        EXPECT_EQ(a[i].direction, b[i].direction) << i;
    }
}

// Grids of three letters spell the words many times over, in every direction and overlapping;
// the list holds palindromes (read in four directions only), a one-letter word, a word listed
// twice, words that share a beginning or end inside one another, one longer than any grid and
// ones that no grid can hold (lower case, a digit, empty).
TEST(WordTrie, FindsWhatASearchPerWordFindsInTheSameOrder) {
    const std::vector<std::string> words = {"ABA", "AB",  "BA",   "ABAB", "A",  "CAB", "AB", "AA",
                                            "BCBCBCBCBCBCB",   "ab", "A1", "",   "CCC", "BAC"};
    const WordTrie trie(words);
    std::mt19937 random(5);
    std::vector<TrieReading> readings;
    for (auto [w, h] : {std::pair{1, 1}, {1, 7}, {3, 5}, {6, 6}, {10, 12}}) {
        for (int round = 0; round < 20; ++round) {
            Puzzle p;
            p.width = w;
            p.height = h;
            p.grid.resize(static_cast<std::size_t>(w * h));
            for (char& c : p.grid) c = static_cast<char>('A' + random() % 3);
            trie.FindAll(p, readings);
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " round " + std::to_string(round));
            ExpectSameReadings(readings, OneWordAtATime(p, words));
        }
    }
}

TEST(WordTrie, AnEmptyListOrAnEmptyGridReadsNothing) {
    Puzzle p;
    p.width = 2;
    p.height = 1;
    p.grid = {'A', 'B'};
    std::vector<TrieReading> readings = {{1, 2, 3, 4}};
    const WordTrie none(std::vector<std::string>{});
    EXPECT_TRUE(none.Empty());
    none.FindAll(p, readings);
    EXPECT_TRUE(readings.empty());

    const WordTrie trie({"AB"});
    EXPECT_FALSE(trie.Empty());
    Puzzle empty;
    trie.FindAll(empty, readings);
    EXPECT_TRUE(readings.empty());
    trie.FindAll(p, readings);
    ASSERT_EQ(readings.size(), 1u);
    EXPECT_EQ(readings[0].direction, 0);
}

}  // namespace
}  // namespace levelgen
