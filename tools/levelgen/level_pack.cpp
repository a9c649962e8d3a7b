/*
 * Writes and reads the line-based pack text that holds all levels of a collection. The reader goes
 * through the lines once, keeping two flags: whether the header has been seen and whether the
 * latest title still waits for its grid. Word lines go to the last level begun, so order matters:
 * header, title, grid, words. The first line that does not fit ends the read, and no levels are
 * returned.
 */
#include "level_pack.h"

#include <sstream>

namespace levelgen {

namespace {

// Written by the writer and compared as a whole line by the reader, so a change here makes
// existing packs unreadable.
constexpr const char* kHeader = "glyphfield-levels 1";
// Far beyond any level the game plays; a pack past them is not ours.
constexpr int kMaxSide = 64;
constexpr std::size_t kMaxWords = 256;

// The number stored in a pack is an index into kDirX and kDirY; reordering those tables would turn
// the words of existing packs.
int DirectionOf(const PlacedWord& w) {
    for (int d = 0; d < 8; ++d)
        if (kDirX[d] == w.dx && kDirY[d] == w.dy) return d;
    return 0;
}

}  // namespace

std::string WriteLevelPack(const std::vector<Puzzle>& levels) {
    std::string out = kHeader;
    out += '\n';
    for (const Puzzle& p : levels) {
        out += "= " + p.title + "\n";
        out += std::to_string(p.width) + " " + std::to_string(p.height) + " ";
        // The letters go out in the order the grid stores them, as one run without separators.
        out.append(p.grid.begin(), p.grid.end());
        out += '\n';
        for (const PlacedWord& w : p.words) {
            out += w.value + " " + std::to_string(w.first.x) + " " + std::to_string(w.first.y) + " " +
                   std::to_string(DirectionOf(w)) + "\n";
        }
    }
    return out;
}

std::optional<std::vector<Puzzle>> ReadLevelPack(const std::string& text, std::string* error) {
    std::vector<Puzzle> levels;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& why) -> std::optional<std::vector<Puzzle>> {
        if (error) *error = "line " + std::to_string(number) + ": " + why;
        return std::nullopt;
    };
    bool headerSeen = false;
    bool gridWanted = false;
    while (std::getline(in, line)) {
        // Counted before blank lines and comments are skipped, so an error names the line as an
        // editor shows it.
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        if (!headerSeen) {
            if (line != kHeader) return fail("not a level pack (expected \"" + std::string(kHeader) + "\")");
            headerSeen = true;
            continue;
        }
        // Tested before the grid and word forms, and only at the start of the line. The title is
        // the whole rest, so it may contain spaces.
        if (line.rfind("= ", 0) == 0) {
            if (gridWanted) return fail("a level without a grid");
            levels.push_back({});
            levels.back().title = line.substr(2);
            gridWanted = true;
            continue;
        }
        if (levels.empty()) return fail("a line before the first level's title");
        std::istringstream fields(line);
        Puzzle& p = levels.back();
        if (gridWanted) {
            std::string letters;
            // The limits are checked before the sides are multiplied, which keeps the product at
            // 4096 or less.
            if (!(fields >> p.width >> p.height >> letters) || p.width <= 0 || p.height <= 0 ||
                p.width > kMaxSide || p.height > kMaxSide)
                return fail("expected the grid's width, height and letters");
            if (letters.size() != static_cast<std::size_t>(p.width * p.height))
                return fail("the grid has " + std::to_string(letters.size()) + " letters, not " +
                            std::to_string(p.width * p.height));
            p.grid.assign(letters.begin(), letters.end());
            gridWanted = false;
            continue;
        }
        PlacedWord w;
        int direction = -1;
        std::string rest;
        // The last read must fail: if it succeeds, the line has a fifth field and is refused.
        if (!(fields >> w.value >> w.first.x >> w.first.y >> direction) || direction < 0 || direction > 7 ||
            (fields >> rest))
            return fail("expected a word, its first cell and its direction 0 to 7");
        if (p.words.size() >= kMaxWords) return fail("more than " + std::to_string(kMaxWords) + " words");
        w.dx = kDirX[direction];
        w.dy = kDirY[direction];
        p.words.push_back(std::move(w));
    }
    if (!headerSeen) return fail("empty");
    // Text that stops right after a title is caught here, as no later line does it. A pack with a
    // header alone gives an empty list.
    if (gridWanted) return fail("the last level has no grid");
    return levels;
}

}  // namespace levelgen
