#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "content/coordinates_int.h"
#include "json/content_result.h"

namespace gf {

class Resources;

// One level file: its title, its words in list order and its letter grid.
struct Level {
    struct Word {
        std::string value;
        CoordinatesInt firstCoordinates;
        CoordinatesInt lastCoordinates;

        // Unit step from the first letter to the last, each component -1, 0 or +1.
        CoordinatesInt GetDirection() const;
        // The cells of the word in reading order, starting at firstCoordinates.
        std::vector<CoordinatesInt> GetCells() const;
    };

    // grid[x, y]: x the column from the left, y the row from the top. Each cell holds one character
    // as UTF-8 text.
    class Grid {
    public:
        Grid() = default;
        // `columns` holds the columns from left to right, each from the top row down; all of one length.
        explicit Grid(std::vector<std::vector<std::string>> columns);

        int Width() const { return static_cast<int>(_columns.size()); }
        int Height() const { return _columns.empty() ? 0 : static_cast<int>(_columns.front().size()); }
        bool Contains(CoordinatesInt c) const {
            return c.x >= 0 && c.y >= 0 && c.x < Width() && c.y < Height();
        }
        const std::string& At(int x, int y) const { return _columns[x][y]; }
        const std::string& At(CoordinatesInt c) const { return At(c.x, c.y); }

    private:
        std::vector<std::vector<std::string>> _columns;
    };

    std::string theme;
    std::vector<Word> words;
    Grid grid;

    // Reads a level file's text. `resource` names the file in the error text, which also says what
    // is wrong: bad JSON, a missing or mistyped member, a grid that is not rectangular, or a word that
    // does not lie on a straight line of the grid spelling it.
    static ContentResult<Level> Parse(std::string_view text, std::string_view resource);
    // Loads and reads the level file at `path`; a failure is also logged.
    static ContentResult<Level> Load(const Resources& resources, std::string_view path);
};

}  // namespace gf
