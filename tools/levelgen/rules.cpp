/*
 * Searches a letter grid for words in eight directions and judges whether a finished puzzle keeps
 * the level rules. One shared scan hands every reading of a word to a callback, which either
 * collects the places or counts them up to a limit. A second way of counting takes its start cells
 * from a letter index, which has to be built from the grid's current letters beforehand. The full
 * check tests the grid's shape and letters first, then each listed word, and last uses the scan to
 * look for second readings and blocked words.
 */
#include "rules.h"

#include <algorithm>
#include <cstdlib>

namespace levelgen {

namespace {

// The caller has already matched word[0] at (x, y), so the comparison starts at k = 1. With the
// start inside the grid and a straight path, testing the end cell covers every cell between: five
// letters going right from x = 7 end at x = 11, which a grid 10 wide rejects before any letter is
// read.
bool ReadsAt(const Puzzle& p, std::string_view word, int x, int y, int dx, int dy) {
    const int n = static_cast<int>(word.size());
    const int ex = x + (n - 1) * dx;
    const int ey = y + (n - 1) * dy;
    if (!p.Inside(ex, ey)) return false;
    for (int k = 1; k < n; ++k) {
        if (p.At(x + k * dx, y + k * dy) != word[static_cast<std::size_t>(k)]) return false;
    }
    return true;
}

// Of a palindrome's two readings of the same cells keep only the one in the first four directions.
template <typename Visit>
void ForEachPlace(const Puzzle& p, std::string_view word, Visit&& visit) {
    if (word.empty()) return;
    const bool palindrome = IsPalindrome(word);
    // Directions 4 to 7 are the opposites of 0 to 3 in the same order, so the first four already
    // meet every palindrome once, from one of its two ends.
    const int dirs = (palindrome && word.size() > 1) ? 4 : 8;
    const char first = word[0];
    for (int x = 0; x < p.width; ++x) {
        for (int y = 0; y < p.height; ++y) {
            if (p.At(x, y) != first) continue;
            // A single letter reads the same in all directions, so it is visited once with a zero
            // step instead of eight times.
            if (word.size() == 1) {
                if (!visit(x, y, 0, 0)) return;
                continue;
            }
            for (int d = 0; d < dirs; ++d) {
                if (ReadsAt(p, word, x, y, kDirX[d], kDirY[d]) && !visit(x, y, kDirX[d], kDirY[d])) return;
            }
        }
    }
}

std::string Describe(const Cell& c) {
    std::string out = "(";
    out += std::to_string(c.x);
    out += ',';
    out += std::to_string(c.y);
    out += ')';
    return out;
}

}  // namespace

bool IsPalindrome(std::string_view word) {
    // Comparing half the word against its reverse is enough; in a word of five letters two pairs
    // are compared and the middle one is left out. An empty word counts as a palindrome.
    return std::equal(word.begin(), word.begin() + word.size() / 2, word.rbegin());
}

bool ContainsEitherWay(std::string_view outer, std::string_view inner) {
    if (inner.size() > outer.size()) return false;
    if (outer.find(inner) != std::string_view::npos) return true;
    // The reversed search without building the reversed text: the generator asks this a lot.
    const std::size_t n = inner.size();
    // Each start compares outer forwards with inner from its end: for GRAPE and PAR, start 1
    // matches R, A, P and gives true.
    for (std::size_t start = 0; start + n <= outer.size(); ++start) {
        std::size_t k = 0;
        while (k < n && outer[start + k] == inner[n - 1 - k]) ++k;
        if (k == n) return true;
    }
    return false;
}

std::vector<PlacedWord> FindPlaces(const Puzzle& puzzle, std::string_view word) {
    std::vector<PlacedWord> places;
    ForEachPlace(puzzle, word, [&](int x, int y, int dx, int dy) {
        places.push_back({std::string(word), {x, y}, dx, dy});
        // Returning true keeps the scan going, so the places come out column by column, and
        // downwards within a column.
        return true;
    });
    return places;
}

// A counting sort in two passes: the first counts each letter, the second files the cell numbers.
// The cap at 1024 keeps the writes within the cells array; characters outside A-Z are not indexed.
void LetterIndex::Build(const Puzzle& p) {
    int count[26] = {};
    const int n = std::min(p.width * p.height, 1024);
    for (int i = 0; i < n; ++i) {
        const int c = p.grid[static_cast<std::size_t>(i)] - 'A';
        if (c >= 0 && c < 26) ++count[c];
    }
    start[0] = 0;
    // Letter c owns cells[start[c]] up to, but not including, cells[start[c + 1]]. With three As
    // and two Bs, start[1] is 3 and start[2] is 5, so the Bs lie at 3 and 4.
    for (int c = 0; c < 26; ++c) start[c + 1] = start[c] + count[c];
    int fill[26];
    // The second pass advances a copy, because start must keep the group boundaries for later
    // lookups.
    std::copy(start, start + 26, fill);
    for (int i = 0; i < n; ++i) {
        const int c = p.grid[static_cast<std::size_t>(i)] - 'A';
        if (c >= 0 && c < 26) cells[fill[c]++] = static_cast<short>(i);
    }
}

int CountPlaces(const Puzzle& p, const LetterIndex& index, std::string_view word, int limit) {
    // Words of no or one letter go to the full scan, which handles the empty word and the zero
    // step.
    if (word.size() < 2) return CountPlaces(p, word, limit);
    const int first = word[0] - 'A';
    if (first < 0 || first >= 26) return 0;
    const int dirs = IsPalindrome(word) ? 4 : 8;
    int count = 0;
    // ReadsAt does not test the first letter, so the result relies on the index matching the grid.
    // After a letter changes, Build must run again before this count.
    for (int k = index.start[first]; k < index.start[first + 1]; ++k) {
        // Undoes x * height + y: with height 10, cell 37 is x = 3, y = 7.
        const int x = index.cells[k] / p.height;
        const int y = index.cells[k] % p.height;
        for (int d = 0; d < dirs; ++d) {
            if (ReadsAt(p, word, x, y, kDirX[d], kDirY[d]) && ++count >= limit) return count;
        }
    }
    return count;
}

int CountPlaces(const Puzzle& puzzle, std::string_view word, int limit) {
    int count = 0;
    // The callback turns false once the limit is reached, which ends the whole scan; with a limit
    // of 1 the first hit is enough.
    ForEachPlace(puzzle, word, [&](int, int, int, int) { return ++count < limit; });
    return count;
}

bool LiesInside(const PlacedWord& reading, const PlacedWord& listed) {
    const int n = static_cast<int>(listed.value.size());
    // Positions of the reading's two ends along the listed word, -1 while not found. For RAPE in
    // GRAPE they are 1 and 4, and 4 - 1 + 1 equals the reading's four letters. A backward reading
    // swaps the two, hence the absolute difference.
    int from = -1, to = -1;
    for (int k = 0; k < n; ++k) {
        const Cell c{listed.first.x + k * listed.dx, listed.first.y + k * listed.dy};
        if (c == reading.first) from = k;
        if (c == reading.Last()) to = k;
    }
    // Two cells of a straight line that are the reading's length apart leave no other way between them.
    return from >= 0 && to >= 0 && std::abs(to - from) + 1 == static_cast<int>(reading.value.size());
}

bool LiesInsideAListedWord(const Puzzle& puzzle, const PlacedWord& reading) {
    return std::any_of(puzzle.words.begin(), puzzle.words.end(),
                       [&](const PlacedWord& listed) { return LiesInside(reading, listed); });
}

std::vector<Cell> CellsOf(const PlacedWord& word) {
    std::vector<Cell> cells;
    for (std::size_t k = 0; k < word.value.size(); ++k) {
        const int i = static_cast<int>(k);
        cells.push_back({word.first.x + i * word.dx, word.first.y + i * word.dy});
    }
    return cells;
}

std::vector<Violation> CheckPuzzle(const Puzzle& p, const std::vector<std::string>& blocklist) {
    std::vector<Violation> out;
    // The only early return: everything below computes cell positions from width and height, so it
    // needs a grid of exactly that size.
    if (p.width <= 0 || p.height <= 0 || p.grid.size() != static_cast<std::size_t>(p.width * p.height)) {
        out.push_back({"", "grid is empty or not rectangular", {}});
        return out;
    }
    for (int x = 0; x < p.width; ++x) {
        for (int y = 0; y < p.height; ++y) {
            const char c = p.At(x, y);
            if (c < 'A' || c > 'Z') {
                std::string message = "grid letter '";
                message.push_back(c);
                message.append("' is not A-Z");
                out.push_back({"", message, {{x, y}}});
            }
        }
    }
    if (p.words.empty()) out.push_back({"", "level has no words", {}});

    // Turns false when a listed word leaves the grid or is not spelled by its cells. The search
    // for second readings is then skipped, and no blocked word is excused, since both rely on the
    // listed positions.
    bool cellsSound = true;
    for (std::size_t i = 0; i < p.words.size(); ++i) {
        const PlacedWord& w = p.words[i];
        const std::vector<Cell> cells = CellsOf(w);
        if (w.value.size() < 3 || w.value.size() > 10)
            out.push_back({w.value, "word length is not 3 to 10", {}});
        if (!std::all_of(w.value.begin(), w.value.end(), [](char c) { return c >= 'A' && c <= 'Z'; })) {
            out.push_back({w.value, "word is not upper-case A-Z", {}});
        }
        const bool straight = (w.dx != 0 || w.dy != 0 || w.value.size() == 1) && w.dx >= -1 && w.dx <= 1 &&
                              w.dy >= -1 && w.dy <= 1;
        if (!straight)
            out.push_back(
                {w.value, "word is not on a straight line in one of eight directions", {w.first, w.Last()}});
        bool inside = true;
        for (const Cell& c : cells) inside = inside && p.Inside(c.x, c.y);
        if (!inside) {
            out.push_back({w.value, "word leaves the grid", cells});
            cellsSound = false;
            // The spelling test below would read outside the grid, so the rest of the checks for
            // this word are skipped too.
            continue;
        }
        for (std::size_t k = 0; k < cells.size(); ++k) {
            if (p.At(cells[k].x, cells[k].y) != w.value[k]) {
                out.push_back({w.value, "grid letters do not spell the word", cells});
                cellsSound = false;
                break;
            }
        }
        for (std::size_t j = 0; j < p.words.size(); ++j) {
            if (j == i) continue;
            if (p.words[j].value == w.value) {
                // Both words of an equal pair come through here, and j > i reports the pair once.
                // Equal words stay out of the containment test, which they would always meet.
                if (j > i) out.push_back({w.value, "word is listed twice", {}});
            } else if (ContainsEitherWay(p.words[j].value, w.value)) {
                out.push_back({w.value, "word is contained in the listed word " + p.words[j].value, {}});
            }
        }
    }
    if (cellsSound) {
        for (const PlacedWord& w : p.words) {
            const std::vector<PlacedWord> places = FindPlaces(p, w.value);
            // The cells were shown to spell the word, so a single place is the listed one.
            if (places.size() <= 1) continue;
            for (const PlacedWord& other : places) {
                // FindPlaces gives a palindrome only in the first four directions. One listed
                // leftwards comes back from its other end with the step reversed, which the second
                // half of the test accepts as the same place.
                const bool same = (other.first == w.first && other.dx == w.dx && other.dy == w.dy) ||
                                  (other.first == w.Last() && other.dx == -w.dx && other.dy == -w.dy);
                if (!same) {
                    out.push_back(
                        {w.value,
                         "word can also be read at " + Describe(other.first) + "-" + Describe(other.Last()),
                         CellsOf(other)});
                }
            }
        }
    }
    for (const std::string& bad : blocklist) {
        for (const PlacedWord& place : FindPlaces(p, bad)) {
            if (cellsSound && LiesInsideAListedWord(p, place)) continue;
            out.push_back({bad, "blocked word can be read in the grid", CellsOf(place)});
        }
    }
    return out;
}

}  // namespace levelgen
