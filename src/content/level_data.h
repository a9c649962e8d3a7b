#pragma once

#include <string>

#include "engine/core/math.h"

namespace gf {

// One entry of the ordered level list: the level file, its collection's background and colour.
class LevelData {
public:
    LevelData(std::string level, std::string background, ::gf::Color color)
        : _level(std::move(level)), _background(std::move(background)), _color(color) {}

    const std::string& Level() const { return _level; }
    const std::string& Background() const { return _background; }
    ::gf::Color Color() const { return _color; }

private:
    std::string _level;
    std::string _background;
    ::gf::Color _color;
};

}  // namespace gf
