#pragma once

#include <string>
#include <vector>

namespace levelgen {

struct Cell {
    int x = 0;
    int y = 0;
    bool operator==(const Cell&) const = default;
};

// One word as it lies in the grid: first cell and unit step (x to the right, y downwards).
struct PlacedWord {
    std::string value;
    Cell first;
    int dx = 0;
    int dy = 0;

    Cell Last() const {
        const int n = static_cast<int>(value.size()) - 1;
        return {first.x + n * dx, first.y + n * dy};
    }
};

struct Puzzle {
    std::string title;
    int width = 0;
    int height = 0;
    std::vector<PlacedWord> words;
    std::vector<char> grid;  // column-major, like the level file: grid[x * height + y]

    char At(int x, int y) const { return grid[static_cast<std::size_t>(x * height + y)]; }
    char& At(int x, int y) { return grid[static_cast<std::size_t>(x * height + y)]; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

// The eight reading directions, in a fixed order: right, down, down-right, up-right, left, up,
// up-left, down-left.
inline constexpr int kDirX[8] = {1, 0, 1, 1, -1, 0, -1, -1};
inline constexpr int kDirY[8] = {0, 1, 1, -1, 0, -1, -1, 1};

}  // namespace levelgen
