/*
 * Builds a small white picture of a rounded rectangle whose shape lies in the alpha channel alone.
 * Each side has a slice holding the corner curve, with a flat strip of kFlat pixels between them.
 */
#include "engine/render/rounded_corners.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/math.h"
#include "engine/render/rounded_rect_mask.h"

namespace gf {

RoundedCorners RoundedCorners::Build(float rx, float ry, bool withPixels) {
    RoundedCorners c;
    rx = std::max(rx, 0.0f);
    ry = std::max(ry, 0.0f);
    // Rounding up keeps the whole curve inside the slice: a radius of 12.3 takes 13 + 1 pixels
    // besides the fringe.
    c.sliceX = kFringe + static_cast<int>(std::ceil(rx)) + 1;
    c.sliceY = kFringe + static_cast<int>(std::ceil(ry)) + 1;
    c.width = 2 * c.sliceX + kFlat;
    c.height = 2 * c.sliceY + kFlat;
    if (!withPixels) return c;
    c.rgba.assign(static_cast<std::size_t>(c.width) * c.height * 4, 255);
    for (std::size_t i = 3; i < c.rgba.size(); i += 4) c.rgba[i] = 0;
    // Local units of one corner radius, so that an uneven radius is an ellipse the mask handles exactly.
    bool round = rx > 0 && ry > 0;
    // If either radius is zero, the unit becomes one pixel and the corners are square, which also
    // avoids dividing by zero below.
    Vec2 axisX{round ? rx : 1, 0}, axisY{0, round ? ry : 1};
    float f = static_cast<float>(kFringe);
    float w = (c.width - 2 * f) / axisX.x, h = (c.height - 2 * f) / axisY.y;
    RoundedRectMask mask =
        RoundedRectMask::Build({f, f}, axisX, axisY, 0, 0, w, h, round ? 1.0f : 0.0f, c.width, c.height);
    // The mask may cover only part of the picture, so it is copied at its own offset; pixels
    // outside it keep alpha 0.
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x)
            c.rgba[(static_cast<std::size_t>(mask.y + y) * c.width + mask.x + x) * 4 + 3] =
                mask.rgba[(static_cast<std::size_t>(y) * mask.width + x) * 4 + 3];
    return c;
}

}  // namespace gf
