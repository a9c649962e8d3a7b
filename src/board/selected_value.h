#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "content/coordinates_int.h"

namespace gf {

class Cell;

// One selected cell: grid coordinates and the cell. The board calls it Board::SelectedValue; it has
// a header of its own so that the game's header can take selections without the whole board.
struct BoardSelectedValue {
    CoordinatesInt Coordinates;
    gf::Cell* Cell = nullptr;

    bool Equals(const BoardSelectedValue& other) const { return *this == other; }
    bool operator==(const BoardSelectedValue& other) const {
        return Coordinates.x == other.Coordinates.x && Coordinates.y == other.Coordinates.y &&
               Cell == other.Cell;
    }
    // x ^ (y << 2), and the cell's hash when there is a cell.
    std::size_t GetHashCode() const;
};

// A selection in order from the pressed cell outwards.
using BoardSelection = std::vector<BoardSelectedValue>;

}  // namespace gf

template <>
struct std::hash<gf::BoardSelectedValue> {
    std::size_t operator()(const gf::BoardSelectedValue& v) const noexcept { return v.GetHashCode(); }
};
