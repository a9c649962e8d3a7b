#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace gf {

// An anti-aliased coverage mask of a rounded rectangle as it lands on the output pixels, for any
// rotation and scale: each output pixel's centre is mapped back into the rectangle's local space
// and covered by its signed distance to the outline.
struct RoundedRectMask {
    int x = 0, y = 0;  // output pixel of the mask's top-left
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // white, coverage in alpha

    // `toOutput` maps local points to output pixels: out = origin + axisX * local.x + axisY * local.y.
    // `rect` is the local rectangle (x, y lower-left), `radius` its corner radius in local units.
    static RoundedRectMask Build(Vec2 origin, Vec2 axisX, Vec2 axisY, float rectX, float rectY, float rectW,
                                 float rectH, float radius, int outputWidth, int outputHeight);
};

}  // namespace gf
