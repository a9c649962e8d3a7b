/*
 * Builds a word-search grid by repeated random trial. Generate puts the candidate words in a new
 * order for each attempt and hands them to TryOnce, which places them one by one, fills the gaps
 * with random letters and redraws filler that spells something unwanted. A failed attempt is
 * dropped whole, while sound grids compete on stray theme words first and coverage second. Grid
 * cells are indexed column by column, as x * height + y. All randomness comes from the caller's
 * Rng, so adding, dropping or reordering a draw changes the puzzle that a seed leads to.
 */
#include "generator.h"

#include <algorithm>
#include <numeric>

#include "rules.h"

namespace levelgen {

namespace {

// English letter frequencies in hundredths of a percent, A to Z.
constexpr int kLetterWeights[26] = {817, 149, 278, 425, 1270, 223, 202, 609, 697, 15,  77, 403, 241,
                                    675, 751, 193, 10,  599,  633, 906, 276, 98,  236, 15, 197, 7};

// Running sums of the weights, built at compile time. They add up to 10002, not a round 10000, so
// draws must use total instead of a fixed number.
struct LetterTable {
    int cumulative[26];
    int total;
    constexpr LetterTable() : cumulative(), total(0) {
        for (int i = 0; i < 26; ++i) {
            total += kLetterWeights[i];
            cumulative[i] = total;
        }
    }
};
constexpr LetterTable kLetters;

// Takes the first letter whose running sum exceeds r, so a letter's share of the range equals its
// weight: 0 to 816 gives A, 817 to 965 gives B. r has to stay below total, or the loop would run
// past Z.
char DrawLetter(Rng& rng) {
    const int r = static_cast<int>(rng.Below(static_cast<std::uint32_t>(kLetters.total)));
    int i = 0;
    while (kLetters.cumulative[i] <= r) ++i;
    return static_cast<char>('A' + i);
}

// Axis of a direction (0 horizontal, 1 vertical, 2 falling diagonal, 3 rising diagonal): two words
// on the same axis never share a cell, so no word runs on into another.
int AxisOf(int dx, int dy) {
    if (dy == 0) return 0;
    if (dx == 0) return 1;
    // Opposite directions get the same axis: (1,1) and (-1,-1) both give 2, (1,-1) and (-1,1) both
    // give 3.
    return dx == dy ? 2 : 3;
}

// Finds the start coordinates that keep the whole word on the grid in one dimension: lo is the
// smallest, the result is how many there are. For length 5, size 8 and delta -1, lo is 4 and the
// count 4, so starts 4 to 7 end at 0 to 3. Unless delta is 0, length must not exceed size, or the
// count drops to zero or below.
int StartRange(int delta, int length, int size, int& lo) {
    if (delta > 0) {
        lo = 0;
        return size - length + 1;
    }
    if (delta < 0) {
        lo = length - 1;
        return size - length + 1;
    }
    lo = 0;
    return size;
}

constexpr std::size_t kMaxCells = 1024;
constexpr int kMaxAttempts = 400;
// Random spots tried per word; the search ends sooner once kSpotChoices of them fit.
constexpr int kPlacementTries = 48;
constexpr int kSpotChoices = 4;
// Sound grids compared before Generate settles for the best one so far.
constexpr int kDensityTries = 12;
constexpr int kFillerRounds = 24;
constexpr int kThemeRounds = 16;  // rounds that also redraw theme words; later ones mend only faults

}  // namespace

// Adding 500 before the division rounds to the nearest whole step. Difficulty 500 gives 8 x 9
// cells, eight words of up to seven letters and a coverage of 475 per mille.
LevelParams ParamsForDifficulty(int d) {
    d = std::clamp(d, 0, 1000);
    LevelParams p;
    p.difficulty = d;
    p.width = 6 + (4 * d + 500) / 1000;
    p.height = 6 + (6 * d + 500) / 1000;
    p.wordCount = 4 + (8 * d + 500) / 1000;
    p.minLength = 3;
    p.maxLength = std::min(std::max(p.width, p.height), 4 + (6 * d + 500) / 1000);
    p.minCoverage = 300 + 350 * d / 1000;
    return p;
}

// Harder levels move weight away from the first two directions. The last four start at zero and
// come in at 60 and 150: difficulty 0 gives 100, 95, 15, 5, 0, 0, 0, 0 and 1000 gives 45, 40, 45,
// 40, 45, 45, 35, 35.
std::array<int, 8> DirectionWeights(int d) {
    d = std::clamp(d, 0, 1000);
    const int straight = 100 - 55 * d / 1000;
    const int back = d < 60 ? 0 : 5 + 40 * d / 1000;
    const int backDiagonal = d < 150 ? 0 : 35 * d / 1000;
    return {straight, straight - 5, 15 + 30 * d / 1000, 5 + 35 * d / 1000,
            back,     back,         backDiagonal,       backDiagonal};
}

// The first check that fails names the reason. Duplicates are looked up among the kept words only,
// so a blocked word that appears twice is reported as blocked both times. Kept words stay in input
// order.
std::vector<std::string> FilterCandidates(const std::vector<std::string>& words,
                                          const std::vector<std::string>& blocklist,
                                          std::vector<std::string>* rejected) {
    std::vector<std::string> out;
    for (const std::string& w : words) {
        std::string why;
        if (w.size() < 3 || w.size() > 10)
            why = "not 3 to 10 letters";
        else if (!std::all_of(w.begin(), w.end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
            why = "not upper-case A-Z";
        else if (std::find(out.begin(), out.end(), w) != out.end())
            why = "listed twice";
        else {
            for (const std::string& bad : blocklist) {
                // With equal lengths, one word can contain the other only if they are equal or
                // each other's reverse.
                if (bad.size() == w.size() && ContainsEitherWay(w, bad)) why = "is a blocked word";
            }
        }
        if (why.empty())
            out.push_back(w);
        else if (rejected)
            rejected->push_back(w + ": " + why);
    }
    return out;
}

// _blocked is built from the member because the parameter has been moved from by then; this needs
// _blocklist to be declared first.
Generator::Generator(std::vector<std::string> blocklist)
    : _blocklist(std::move(blocklist)), _blocked(_blocklist) {}

// False means that no attempt gave a sound grid, and out is then unchanged. Counts are added to
// what stats already holds.
bool Generator::Generate(const LevelParams& params, const std::vector<std::string>& candidates, Rng& rng,
                         Puzzle& out, GenerateStats* stats) const {
    GenerateStats local;
    GenerateStats& s = stats ? *stats : local;
    const int longest = std::max(params.width, params.height);

    std::vector<const std::string*> pinned;
    for (const std::string& w : params.pinnedWords) pinned.push_back(&w);
    struct Keyed {
        int key;
        const std::string* word;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(candidates.size());

    const int goal = params.width * params.height * params.minCoverage / 1000;
    int bestCovered = -1;
    int bestStray = 0;
    int sound = 0;
    Puzzle trial;
    const WordTrie theme(params.themeWords);
    for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
        // A fresh biased shuffle per attempt: later levels favour long words, which fill the grid.
        keyed.clear();
        for (const std::string& w : candidates) {
            const int len = static_cast<int>(w.size());
            if (len < params.minLength || len > params.maxLength || len > longest) continue;
            // Pinned words already lead the order, and a second copy would only clash with the
            // first. The length limits above do not apply to them.
            if (std::any_of(pinned.begin(), pinned.end(), [&](const std::string* p) { return *p == w; }))
                continue;
            // The length bonus grows with difficulty: at 1000 a ten-letter word gets 700 on top of
            // its random part, at 0 it gets nothing.
            keyed.push_back({static_cast<int>(rng.Below(1000)) + params.difficulty * (len - 3) / 10, &w});
        }
        // Stable, so that words with equal keys keep their candidate order.
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const Keyed& a, const Keyed& b) { return a.key > b.key; });
        std::vector<const std::string*> order = pinned;
        for (const Keyed& k : keyed) order.push_back(k.word);
        ++s.attempts;
        int covered = 0;
        int stray = 0;
        if (!TryOnce(params, theme, order, rng, trial, covered, stray, s)) continue;
        // A grid that spells theme words across its listed words, or a sparse one, is kept only until a
        // better one turns up.
        if (bestCovered < 0 || stray < bestStray || (stray == bestStray && covered > bestCovered)) {
            bestCovered = covered;
            bestStray = stray;
            // Swapping avoids a copy; the older grid left in trial is reset when TryOnce starts
            // again.
            std::swap(out, trial);
        }
        // Failed attempts do not count towards kDensityTries. Stopping there may return a grid
        // below the goal, but it is the best one seen.
        if ((bestCovered >= goal && bestStray == 0) || ++sound >= kDensityTries) return true;
    }
    // The attempts ran out before kDensityTries sound grids were found; a single one is enough.
    return bestCovered >= 0;
}

// Makes one complete attempt. On false, out may hold a half-built grid and strayThemeWords may be
// unset, so both count only after true.
bool Generator::TryOnce(const LevelParams& params, const WordTrie& theme,
                        const std::vector<const std::string*>& order, Rng& rng, Puzzle& out, int& covered,
                        int& strayThemeWords, GenerateStats& stats) const {
    const int w = params.width;
    const int h = params.height;
    const std::size_t cells = static_cast<std::size_t>(w * h);
    out.width = w;
    out.height = h;
    out.words.clear();
    out.grid.assign(cells, 0);
    if (w <= 0 || h <= 0 || cells > kMaxCells) return false;
    // One bit per axis for each cell, set by the words that run through it.
    unsigned char axes[kMaxCells] = {};
    const std::array<int, 8> weights = DirectionWeights(params.difficulty);
    const std::size_t pinnedCount = params.pinnedWords.size();

    covered = 0;
    const int coverageGoal = static_cast<int>(cells) * params.minCoverage / 1000;
    // Beyond wordCount at most two more words are placed, and only while coverage is short: a
    // wordCount of 4 can end with six words.
    auto wanted = [&] {
        const int placed = static_cast<int>(out.words.size());
        return placed < params.wordCount || (covered < coverageGoal && placed < params.wordCount + 2);
    };
    for (std::size_t oi = 0; oi < order.size() && wanted(); ++oi) {
        const std::string& word = *order[oi];
        const int len = static_cast<int>(word.size());
        bool clash = false;
        for (const PlacedWord& p : out.words)
            clash = clash || ContainsEitherWay(p.value, word) || ContainsEitherWay(word, p.value);
        if (clash) {
            // Pinned words come first in order, so oi alone tells them apart. One that clashes
            // ends the attempt, while an ordinary candidate is just skipped.
            if (oi < pinnedCount) return false;
            continue;
        }
        int total = 0;
        int dirWeights[8];
        // A direction in which the word is too long gets weight 0, so it cannot be drawn and
        // StartRange is given a length that fits. On a 6 x 9 grid a seven-letter word keeps only
        // directions with dx 0.
        for (int d = 0; d < 8; ++d) {
            const bool fits = (kDirX[d] == 0 || len <= w) && (kDirY[d] == 0 || len <= h);
            dirWeights[d] = fits ? weights[static_cast<std::size_t>(d)] : 0;
            total += dirWeights[d];
        }
        if (total == 0) continue;
        // Of a few fitting spots take the one that covers the most new cells; one shared letter
        // counts as new, so words still cross.
        int bestScore = -1, bestX = 0, bestY = 0, bestD = 0;
        int found = 0;
        for (int t = 0; t < kPlacementTries && found < kSpotChoices; ++t) {
            // Weighted draw: r loses each weight it passes and stops at the direction whose weight
            // is larger than what is left.
            int r = static_cast<int>(rng.Below(static_cast<std::uint32_t>(total)));
            int d = 0;
            while (r >= dirWeights[d]) r -= dirWeights[d++];
            const int dx = kDirX[d];
            const int dy = kDirY[d];
            int loX = 0, loY = 0;
            const int spanX = StartRange(dx, len, w, loX);
            const int spanY = StartRange(dy, len, h, loY);
            const int x0 = loX + static_cast<int>(rng.Below(static_cast<std::uint32_t>(spanX)));
            const int y0 = loY + static_cast<int>(rng.Below(static_cast<std::uint32_t>(spanY)));
            const unsigned char axisBit = static_cast<unsigned char>(1u << AxisOf(dx, dy));
            bool ok = true;
            int shared = 0;
            for (int k = 0; k < len && ok; ++k) {
                const int i = (x0 + k * dx) * h + (y0 + k * dy);
                const char c = out.grid[static_cast<std::size_t>(i)];
                ok = c == 0 || (c == word[static_cast<std::size_t>(k)] && !(axes[i] & axisBit));
                shared += c != 0;
            }
            if (!ok) continue;
            ++found;
            // A six-letter word scores 6 with no shared letter or with one, and 4 with two. The
            // score cannot be negative, so a bestScore of -1 means that no spot fitted.
            const int score = len - shared + (shared == 1);
            if (score > bestScore) {
                bestScore = score;
                bestX = x0;
                bestY = y0;
                bestD = d;
            }
        }
        const bool placed = bestScore >= 0;
        if (placed) {
            const int dx = kDirX[bestD];
            const int dy = kDirY[bestD];
            const unsigned char axisBit = static_cast<unsigned char>(1u << AxisOf(dx, dy));
            for (int k = 0; k < len; ++k) {
                const int i = (bestX + k * dx) * h + (bestY + k * dy);
                // Counted before the letter is written, so a cell where words cross adds to
                // coverage once.
                covered += out.grid[static_cast<std::size_t>(i)] == 0;
                out.grid[static_cast<std::size_t>(i)] = word[static_cast<std::size_t>(k)];
                axes[i] |= axisBit;
            }
            out.words.push_back({word, {bestX, bestY}, dx, dy});
        }
        if (!placed && oi < pinnedCount) return false;
    }
    if (static_cast<int>(out.words.size()) < params.wordCount) return false;

    // Marks the cells that may be redrawn later without damaging a placed word.
    std::vector<unsigned char> filler(cells, 0);
    for (std::size_t i = 0; i < cells; ++i) {
        if (out.grid[i] == 0) {
            filler[i] = 1;
            out.grid[i] = DrawLetter(rng);
        }
    }

    // Accidental readings can only be mended where they touch filler letters; a clash among the
    // words themselves needs a new placement. Unlisted theme words are mended while rounds are left;
    // one that lies on word letters alone stays, as the grid allows nothing else.
    std::vector<char> unlisted(params.themeWords.size(), 0);
    for (std::size_t t = 0; t < params.themeWords.size(); ++t) {
        const std::string& word = params.themeWords[t];
        unlisted[t] = std::none_of(out.words.begin(), out.words.end(),
                                   [&](const PlacedWord& pw) { return pw.value == word; });
    }
    auto placeOf = [](const std::string& word, const TrieReading& r) {
        return PlacedWord{word, {r.x, r.y}, r.Dx(), r.Dy()};
    };
    std::vector<int> redraw;
    std::vector<TrieReading> readings;
    LetterIndex index;
    for (int round = 0; round < kFillerRounds; ++round) {
        redraw.clear();
        index.Build(out);
        bool mendable = true;
        // Queues the filler cells of one reading; false means that it consists of word letters
        // only.
        auto collect = [&](const PlacedWord& place) {
            bool touched = false;
            for (std::size_t k = 0; k < place.value.size(); ++k) {
                const int kk = static_cast<int>(k);
                const int i = (place.first.x + kk * place.dx) * h + (place.first.y + kk * place.dy);
                if (filler[static_cast<std::size_t>(i)]) {
                    redraw.push_back(i);
                    touched = true;
                }
            }
            return touched;
        };
        for (const PlacedWord& pw : out.words) {
            if (CountPlaces(out, index, pw.value, 2) < 2) continue;
            for (const PlacedWord& place : FindPlaces(out, pw.value)) {
                // The word's own placement is no fault, nor is the same line read from its far
                // end, as happens with a palindrome.
                const bool own = (place.first == pw.first && place.dx == pw.dx && place.dy == pw.dy) ||
                                 (place.first == pw.Last() && place.dx == -pw.dx && place.dy == -pw.dy);
                if (!own) mendable = collect(place) && mendable;
            }
        }
        _blocked.FindAll(out, readings);
        for (const TrieReading& r : readings) {
            const PlacedWord place = placeOf(_blocklist[static_cast<std::size_t>(r.word)], r);
            if (!LiesInsideAListedWord(out, place)) mendable = collect(place) && mendable;
        }
        if (!mendable) return false;
        // Later rounds ignore theme words, so that chance readings of them cannot use up the
        // rounds needed for real faults.
        if (round < kThemeRounds && !theme.Empty()) {
            theme.FindAll(out, readings);
            for (const TrieReading& r : readings) {
                if (unlisted[static_cast<std::size_t>(r.word)])
                    collect(placeOf(params.themeWords[static_cast<std::size_t>(r.word)], r));
            }
        }
        // Nothing queued means that these very letters have just been checked, so they are kept.
        if (redraw.empty()) break;
        ++stats.fillerRedraws;
        // New letters can spell new faults, hence the check in the next round. A cell queued by
        // two readings is simply drawn twice.
        for (int i : redraw) out.grid[static_cast<std::size_t>(i)] = DrawLetter(rng);
        // No round is left to check the letters just drawn, so the attempt is given up.
        if (round + 1 == kFillerRounds) return false;
    }
    // Theme words still readable outside every listed word: across the letters of two listed words, or
    // in filler the rounds above gave up on.
    strayThemeWords = 0;
    if (!theme.Empty()) {
        theme.FindAll(out, readings);
        // Counts readings, not distinct words: one theme word found in two places adds two.
        for (const TrieReading& r : readings) {
            if (unlisted[static_cast<std::size_t>(r.word)])
                strayThemeWords +=
                    !LiesInsideAListedWord(out, placeOf(params.themeWords[static_cast<std::size_t>(r.word)], r));
        }
    }
    return true;
}

}  // namespace levelgen
