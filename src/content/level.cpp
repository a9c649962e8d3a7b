/*
 * Turns the text of a level file into a checked Level, or into one error text that says what is
 * wrong. Load fetches the text and hands it to Parse, which reads the JSON and lets Read fill the
 * level. Read builds the grid before it looks at the words, because each word is checked letter by
 * letter against the grid. The first problem ends the reading, and Parse then drops the partly
 * filled level.
 */
#include "content/level.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "content/content_limits.h"
#include "content/level_pack_reader.h"
#include "engine/log/format.h"
#include "engine/log/log.h"
#include "engine/resources/resources.h"
#include "json/json_read.h"

namespace gf {

namespace {

using nlohmann::json;

// Compares instead of subtracting: coordinates at the ends of the 32-bit range must not overflow.
int SignOfDifference(int to, int from) {
    // Each comparison counts as 0 or 1: from 2 to 5 gives 1 - 0 = 1, from 5 to 2 gives 0 - 1 = -1,
    // and equal values give 0.
    return (to > from) - (to < from);
}

// Both values are widened before the subtraction, so even the two ends of the 32-bit range,
// 4294967295 apart, give a correct distance.
std::int64_t Distance(int a, int b) {
    return std::abs(static_cast<std::int64_t>(a) - static_cast<std::int64_t>(b));
}

// Number of code points of UTF-8 text, or -1 when it is not valid UTF-8.
int CountCodePoints(std::string_view text) {
    int count = 0;
    for (std::size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        // The top bits of the first byte give the length of the character: 0xC3 >> 5 is 6, so two
        // bytes. A continuation byte in first place matches no pattern and gets length 0, which
        // the next line refuses.
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        // Must come before the loop over the following bytes, which would otherwise read past the
        // end of a text cut off inside a character.
        if (len == 0 || i + len > text.size()) return -1;
        for (std::size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2) return -1;
        i += len;
        ++count;
    }
    return count;
}

// Splits valid UTF-8 text into its characters.
std::vector<std::string> SplitCodePoints(std::string_view text) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        // The first byte is taken unconditionally, so every pass moves forward; the bytes after it
        // join as long as their top two bits are 10.
        std::size_t len = 1;
        while (i + len < text.size() && (static_cast<unsigned char>(text[i + len]) >> 6) == 0x2) ++len;
        out.emplace_back(text.substr(i, len));
        i += len;
    }
    return out;
}

// Sets `why` only on failure; the caller puts the word's number and text in front of it.
std::optional<CoordinatesInt> ReadCoordinates(const json& word, const char* name, std::string& why) {
    auto it = word.find(name);
    if (it == word.end() || !it->is_object()) {
        why = Format("member \"{0}\" must be an object with integer members x and y", name);
        return std::nullopt;
    }
    auto x = it->find("x");
    auto y = it->find("y");
    // A missing x or y ends up as the same empty value as a mistyped one, and the end iterator is
    // never dereferenced.
    std::optional<std::int32_t> xi = x == it->end() ? std::nullopt : json_read::AsInt32(*x);
    std::optional<std::int32_t> yi = y == it->end() ? std::nullopt : json_read::AsInt32(*y);
    if (!xi || !yi) {
        why = Format("member \"{0}\" must be an object with integer members x and y", name);
        return std::nullopt;
    }
    return CoordinatesInt{*xi, *yi};
}

// Fills `level` from the parsed file; returns what is wrong, or nothing.
std::string Read(const json& root, Level& level) {
    if (!root.is_object()) return Format("the file is a JSON {0}, not an object", json_read::TypeName(root));

    // The theme is optional and stays empty when absent; its limit counts bytes, not characters.
    if (auto it = root.find("theme"); it != root.end()) {
        if (!it->is_string()) return "member \"theme\" must be a string";
        if (it->get_ref<const std::string&>().size() > content_limits::kMaxThemeBytes)
            return Format("member \"theme\" is longer than {0} bytes", content_limits::kMaxThemeBytes);
        level.theme = it->get<std::string>();
    }

    auto grid = root.find("grid");
    if (grid == root.end() || !grid->is_array() || grid->empty())
        return "member \"grid\" must be a non-empty array of columns";
    if (grid->size() > static_cast<std::size_t>(content_limits::kMaxGridSide))
        return Format("the grid has {0} columns, more than {1}", grid->size(), content_limits::kMaxGridSide);
    std::vector<std::vector<std::string>> columns;
    columns.reserve(grid->size());
    // The outer array holds columns, not rows: in [["A","B"],["C","D"]] the B lies below the A, at
    // (0, 1), and the C to its right, at (1, 0).
    for (std::size_t x = 0; x < grid->size(); ++x) {
        const json& column = (*grid)[x];
        if (!column.is_array() || column.empty())
            return Format("grid column {0} must be a non-empty array", x);
        if (column.size() > static_cast<std::size_t>(content_limits::kMaxGridSide))
            return Format("grid column {0} has {1} rows, more than {2}", x, column.size(),
                          content_limits::kMaxGridSide);
        // Grid takes its height from the first column alone and looks cells up without a bounds
        // check, so columns of unequal length must not get through.
        if (!columns.empty() && column.size() != columns.front().size())
            return Format("grid column {0} has {1} letters, column 0 has {2}: the grid must be rectangular",
                          x, column.size(), columns.front().size());
        std::vector<std::string> letters;
        letters.reserve(column.size());
        for (std::size_t y = 0; y < column.size(); ++y) {
            const json& cell = column[y];
            // One comparison refuses an empty text (0), several characters (2 or more) and broken
            // UTF-8 (-1). A letter followed by a separate combining accent counts as two.
            if (!cell.is_string() || CountCodePoints(cell.get_ref<const std::string&>()) != 1)
                return Format("grid[{0}][{1}] must be a one-character string", x, y);
            letters.push_back(cell.get<std::string>());
        }
        columns.push_back(std::move(letters));
    }
    level.grid = Level::Grid(std::move(columns));

    auto words = root.find("words");
    if (words == root.end() || !words->is_array() || words->empty())
        return "member \"words\" must be a non-empty array of words";
    if (words->size() > content_limits::kMaxWordsPerLevel)
        return Format("the level has {0} words, more than {1}", words->size(),
                      content_limits::kMaxWordsPerLevel);
    // Words already read, compared byte by byte, so "Cat" and "cat" are two different words.
    std::set<std::string> seen;
    for (std::size_t i = 0; i < words->size(); ++i) {
        const json& item = (*words)[i];
        if (!item.is_object()) return Format("word {0} must be an object", i);
        auto value = item.find("value");
        if (value == item.end() || !value->is_string() || value->get_ref<const std::string&>().empty())
            return Format("word {0}: member \"value\" must be a non-empty string", i);
        Level::Word word;
        word.value = value->get<std::string>();
        std::string why;
        auto first = ReadCoordinates(item, "firstCoordinates", why);
        if (!first) return Format("word {0} \"{1}\": {2}", i, word.value, why);
        auto last = ReadCoordinates(item, "lastCoordinates", why);
        if (!last) return Format("word {0} \"{1}\": {2}", i, word.value, why);
        word.firstCoordinates = *first;
        word.lastCoordinates = *last;

        if (!seen.insert(word.value).second) return Format("word \"{0}\" is listed twice", word.value);
        if (CountCodePoints(word.value) < 0) return Format("word {0} is not valid UTF-8", i);
        std::vector<std::string> letters = SplitCodePoints(word.value);
        const int n = static_cast<int>(letters.size());
        const std::int64_t dx = Distance(word.lastCoordinates.x, word.firstCoordinates.x);
        const std::int64_t dy = Distance(word.lastCoordinates.y, word.firstCoordinates.y);
        // Along each axis a word either stays put or spans its letter count less one. Four letters
        // from (1, 1) may end at (4, 1), (1, 4) or (4, 4), but not at (3, 1), where dx is 2. The
        // last test refuses several letters on a single cell.
        if ((dx != 0 && dx != n - 1) || (dy != 0 && dy != n - 1) || (n > 1 && dx == 0 && dy == 0))
            return Format("word \"{0}\" does not lie on a straight line of {1} cells", word.value, n);
        // Safe to ask for only after the line check: the longer distance is now n - 1, so there
        // are exactly n cells, one per letter. Unchecked coordinates far apart could ask for
        // billions.
        std::vector<CoordinatesInt> cells = word.GetCells();
        // All cells are tested before the letters are compared, since At does not check its index.
        for (const CoordinatesInt c : cells)
            if (!level.grid.Contains(c))
                return Format("word \"{0}\" leaves the {1}x{2} grid at ({3}, {4})", word.value,
                              level.grid.Width(), level.grid.Height(), c.x, c.y);
        for (int k = 0; k < n; ++k) {
            const CoordinatesInt c = cells[k];
            // Compares UTF-8 bytes, so upper and lower case differ, and an accented letter must be
            // encoded the same way in the word and in the grid.
            if (level.grid.At(c) != letters[k])
                return Format("word \"{0}\": grid[{1}][{2}] is \"{3}\", not \"{4}\"", word.value, c.x, c.y,
                              level.grid.At(c), letters[k]);
        }
        level.words.push_back(std::move(word));
    }
    // The empty text is the sign of success that Parse tests for.
    return {};
}

}  // namespace

// A word may run backwards: from (5, 2) to (2, 2) the step is (-1, 0).
CoordinatesInt Level::Word::GetDirection() const {
    return {SignOfDifference(lastCoordinates.x, firstCoordinates.x),
            SignOfDifference(lastCoordinates.y, firstCoordinates.y)};
}

// The longer of the two distances is the number of steps, and the loop includes both ends: (1, 1)
// to (4, 4) takes 3 steps and gives 4 cells. When both ends are the same cell, that one cell is
// returned.
std::vector<CoordinatesInt> Level::Word::GetCells() const {
    const CoordinatesInt d = GetDirection();
    // Only a word that passed the reader's checks is asked: its cells lie inside the grid.
    const int steps = static_cast<int>(std::max(Distance(lastCoordinates.x, firstCoordinates.x),
                                                Distance(lastCoordinates.y, firstCoordinates.y)));
    std::vector<CoordinatesInt> cells;
    cells.reserve(steps + 1);
    for (int k = 0; k <= steps; ++k) cells.push_back(firstCoordinates + d * k);
    return cells;
}

// Takes the columns over unchecked; equal lengths are up to the caller.
Level::Grid::Grid(std::vector<std::vector<std::string>> columns) : _columns(std::move(columns)) {}

ContentResult<Level> Level::Parse(std::string_view text, std::string_view resource) {
    // With the last argument false, malformed JSON gives a discarded value instead of throwing.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded())
        return ContentResult<Level>::Fail(Format("Level file \"{0}\": not valid JSON", resource));
    Level level;
    std::string why = Read(root, level);
    if (!why.empty()) return ContentResult<Level>::Fail(Format("Level file \"{0}\": {1}", resource, why));
    return ContentResult<Level>::Ok(std::move(level));
}

// The pack is asked only when no resource exists at `path`, so a separate level file takes
// precedence over a packed one. An empty packError after a failed lookup is reported as "resource
// not found". Parse does not log, so each failure is logged once, here.
ContentResult<Level> Level::Load(const Resources& resources, std::string_view path) {
    auto text = resources.LoadText(path);
    std::string packError;
    if (!text) text = LoadPackedLevelText(resources, path, packError);
    auto result = text ? Parse(*text, path)
                       : ContentResult<Level>::Fail(Format("Level file \"{0}\": {1}", path,
                                                           packError.empty() ? "resource not found" : packError));
    if (!result) LogError(result.error);
    return result;
}

}  // namespace gf
