#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "puzzle.h"

namespace levelgen {

// One reading of a listed word in a grid: the word's index in the trie's list, its first cell and
// its direction (an index into kDirX / kDirY, or -1 for a one-letter word, read with no step).
struct TrieReading {
    int word = 0;
    int x = 0;
    int y = 0;
    int direction = 0;

    int Dx() const { return direction < 0 ? 0 : kDirX[direction]; }
    int Dy() const { return direction < 0 ? 0 : kDirY[direction]; }
};

// A list of words read along every line of a grid in one pass, instead of one search per word: an
// automaton (Aho-Corasick) of the words and of their reversals walks each row, column and diagonal
// once, one step a letter, so a grid of 120 cells costs about the same whether the list holds 15
// words or 400.
class WordTrie {
public:
    explicit WordTrie(const std::vector<std::string>& words);

    // Every reading of every word, ordered by the word's place in the list, then by first cell
    // (x, then y), then by direction: for each word, what FindPlaces gives and in its order (a
    // palindrome is read in the first four directions only). Words with a letter outside A-Z are
    // never read. `out` is cleared first.
    void FindAll(const Puzzle& puzzle, std::vector<TrieReading>& out) const;

    bool Empty() const { return _singles.empty() && _nodes.size() == 1; }

private:
    struct Node {
        std::int32_t next[26];    // the automaton's step on each letter (never -1 once built)
        std::int32_t firstEnd;    // into _ends: a word ending here, or -1
        std::int32_t outputLink;  // the longest proper suffix of this node's text where a word ends, or -1
    };
    struct End {
        int word;
        int length;
        bool reversed;         // this entry is the word read backwards
        std::int32_t nextEnd;  // another entry ending at the same node, or -1
    };
    void Insert(const std::string& letters, int word, bool reversed);
    void Link();  // failure steps and output links, breadth first

    std::vector<Node> _nodes;
    std::vector<End> _ends;
    std::vector<int> _singles;  // one-letter words: index and letter
    std::vector<char> _singleLetters;
};

}  // namespace levelgen
