/*
 * Finds the readings of a word list in a letter grid by building one automaton and stepping it
 * along the grid's lines. The constructor enters words and their reversals as paths in a shared
 * node table, then Link turns the missing branches into jumps, so Link has to follow the last
 * Insert. FindAll steps through four directions, turns a hit on a reversed entry into a reading
 * the opposite way, and sorts what it gathered. One-letter words bypass the automaton and are
 * compared cell by cell.
 */
#include "word_trie.h"

#include <algorithm>
#include <tuple>

#include "rules.h"

namespace levelgen {

namespace {

int LetterOf(char c) {
    return c >= 'A' && c <= 'Z' ? c - 'A' : -1;
}


}  // namespace

WordTrie::WordTrie(const std::vector<std::string>& words) {
    _nodes.push_back({});
    // 0 is a valid step (back to the root), so an absent child must be -1 until Link fills it in.
    std::fill(std::begin(_nodes[0].next), std::end(_nodes[0].next), -1);
    _nodes[0].firstEnd = _nodes[0].outputLink = -1;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        // The empty test is needed because all_of accepts an empty string, which would mark the
        // root as a word end. Skipped words still use up their index, so reported indices match
        // the caller's list.
        if (w.empty() || !std::all_of(w.begin(), w.end(), [](char c) { return LetterOf(c) >= 0; })) continue;
        // In the automaton a single letter would be reported once for each walked direction; kept
        // apart, it gives one reading per cell.
        if (w.size() == 1) {
            _singles.push_back(static_cast<int>(i));
            _singleLetters.push_back(w[0]);
            continue;
        }
        Insert(w, static_cast<int>(i), false);
        // Each line is walked one way only; a word is found the other way as its reversal. A
        // palindrome is its own reversal and is read in the first four directions alone.
        if (!IsPalindrome(w)) Insert(std::string(w.rbegin(), w.rend()), static_cast<int>(i), true);
    }
    Link();
}

void WordTrie::Insert(const std::string& letters, int word, bool reversed) {
    std::int32_t node = 0;
    for (char c : letters) {
        const int letter = LetterOf(c);
        if (_nodes[static_cast<std::size_t>(node)].next[letter] < 0) {
            // The size before push_back is the new node's index. Nodes are addressed by index
            // because growing the vector may move them.
            _nodes[static_cast<std::size_t>(node)].next[letter] = static_cast<std::int32_t>(_nodes.size());
            Node fresh{};
            std::fill(std::begin(fresh.next), std::end(fresh.next), -1);
            fresh.firstEnd = fresh.outputLink = -1;
            _nodes.push_back(fresh);
        }
        node = _nodes[static_cast<std::size_t>(node)].next[letter];
    }
    Node& end = _nodes[static_cast<std::size_t>(node)];
    // The new entry becomes the head of the node's chain, so duplicates and mirrored words
    // coexist: with CAT and TAC listed, the path T-A-C holds CAT reversed and TAC forward.
    _ends.push_back({word, static_cast<int>(letters.size()), reversed, end.firstEnd});
    end.firstEnd = static_cast<std::int32_t>(_ends.size() - 1);
}

// A node's failure target is its longest proper suffix that is also a path: with SHE and HE
// listed, S-H-E fails to H-E, so reaching SHE also reports HE. Targets are shallower than their
// nodes, so breadth-first order guarantees that their rows are already complete when copied from.
void WordTrie::Link() {
    std::vector<std::int32_t> fail(_nodes.size(), 0);
    std::vector<std::int32_t> queue;
    queue.reserve(_nodes.size());
    // The root is handled apart: in the general loop its children would get themselves as failure
    // target.
    for (std::int32_t& child : _nodes[0].next) {
        if (child < 0) {
            child = 0;
        } else {
            fail[static_cast<std::size_t>(child)] = 0;
            queue.push_back(child);
        }
    }
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const std::int32_t u = queue[head];
        const std::int32_t f = fail[static_cast<std::size_t>(u)];
        const Node& fn = _nodes[static_cast<std::size_t>(f)];
        _nodes[static_cast<std::size_t>(u)].outputLink = fn.firstEnd >= 0 ? f : fn.outputLink;
        for (int c = 0; c < 26; ++c) {
            std::int32_t& v = _nodes[static_cast<std::size_t>(u)].next[c];
            const std::int32_t viaFail = _nodes[static_cast<std::size_t>(f)].next[c];
            if (v < 0) {
                v = viaFail;
            } else {
                fail[static_cast<std::size_t>(v)] = viaFail;
                queue.push_back(v);
            }
        }
    }
}

void WordTrie::FindAll(const Puzzle& p, std::vector<TrieReading>& out) const {
    out.clear();
    const int w = p.width;
    const int h = p.height;
    if (w <= 0 || h <= 0 || p.grid.size() < static_cast<std::size_t>(w * h)) return;
    const char* grid = p.grid.data();
    if (!_singles.empty()) {
        for (int x = 0; x < w; ++x) {
            for (int y = 0; y < h; ++y) {
                for (std::size_t s = 0; s < _singles.size(); ++s) {
                    if (_singleLetters[s] == grid[x * h + y]) out.push_back({_singles[s], x, y, -1});
                }
            }
        }
    }
    if (_nodes.size() == 1) return;
    // The four forward directions (right, down, down-right, up-right); a line starts at a cell whose
    // cell one step back lies outside the grid.
    for (int d = 0; d < 4; ++d) {
        const int dx = kDirX[d];
        const int dy = kDirY[d];
        for (int sx = 0; sx < w; ++sx) {
            for (int sy = 0; sy < h; ++sy) {
                const int bx = sx - dx;
                const int by = sy - dy;
                if (bx >= 0 && by >= 0 && bx < w && by < h) continue;
                std::int32_t node = 0;
                for (int x = sx, y = sy; x >= 0 && y >= 0 && x < w && y < h; x += dx, y += dy) {
                    const int letter = LetterOf(grid[x * h + y]);
                    if (letter < 0) {
                        // A cell without a letter A-Z breaks the line, so no word is matched
                        // across it.
                        node = 0;
                        continue;
                    }
                    node = _nodes[static_cast<std::size_t>(node)].next[letter];
                    const Node& n = _nodes[static_cast<std::size_t>(node)];
                    for (std::int32_t at = n.firstEnd >= 0 ? node : n.outputLink; at >= 0;
                         at = _nodes[static_cast<std::size_t>(at)].outputLink) {
                        for (std::int32_t e = _nodes[static_cast<std::size_t>(at)].firstEnd; e >= 0;
                             e = _ends[static_cast<std::size_t>(e)].nextEnd) {
                            const End& end = _ends[static_cast<std::size_t>(e)];
                            if (end.reversed) {
                                // The reversal's last letter is the word's first, so the reading
                                // starts at this cell; d + 4 is the opposite of d in kDirX /
                                // kDirY. A row T-A-C walked rightwards hits CAT at x = 2,
                                // direction 4 (left).
                                out.push_back({end.word, x, y, d + 4});  // read back from here
                            } else {
                                const int back = end.length - 1;
                                out.push_back({end.word, x - back * dx, y - back * dy, d});
                            }
                        }
                    }
                }
            }
        }
    }
    // The walk gives lines first; callers mend (and draw random letters) word by word.
    std::sort(out.begin(), out.end(), [](const TrieReading& a, const TrieReading& b) {
        return std::tie(a.word, a.x, a.y, a.direction) < std::tie(b.word, b.x, b.y, b.direction);
    });
}

}  // namespace levelgen
