#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace gf {

// A grid cell: x is the column from the left, y the row from the top (grid coordinates).
struct CoordinatesInt {
    std::int32_t x = 0;
    std::int32_t y = 0;

    constexpr bool operator==(const CoordinatesInt&) const = default;
    constexpr CoordinatesInt operator+(CoordinatesInt o) const { return {x + o.x, y + o.y}; }
    constexpr CoordinatesInt operator*(std::int32_t k) const { return {x * k, y * k}; }
    // x exclusive-or y: the hash the stored content and other tools agree on.
    constexpr std::int32_t GetHashCode() const { return x ^ y; }
};

}  // namespace gf

template <>
struct std::hash<gf::CoordinatesInt> {
    std::size_t operator()(const gf::CoordinatesInt& c) const noexcept {
        return static_cast<std::size_t>(static_cast<std::uint32_t>(c.GetHashCode()));
    }
};
