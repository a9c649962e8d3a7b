#include "engine/render/soft_shadow_corners.h"

#include <algorithm>
#include <cmath>

namespace gf {

float SoftShadowCorners::Falloff(float d, float blur) {
    if (blur <= 0) return d < 0 ? 1.0f : 0.0f;
    // A smooth step over [-blur, blur]: close to a Gaussian's edge, but it reaches exactly 0 and 1,
    // so the texture needs no wider fringe and shows no seam where it ends.
    float t = std::clamp((blur - d) / (2 * blur), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

RoundedCorners SoftShadowCorners::Build(float rx, float ry, float blur, bool withPixels) {
    RoundedCorners c;
    rx = std::max(rx, 0.0f);
    ry = std::max(ry, 0.0f);
    blur = std::max(blur, 0.0f);
    int spread = static_cast<int>(std::ceil(blur));
    c.fringe = RoundedCorners::kFringe + spread;
    // Past the corner and past the blur inside the outline, every column (row) is alike.
    c.sliceX = c.fringe + static_cast<int>(std::ceil(std::max(rx, blur))) + 1;
    c.sliceY = c.fringe + static_cast<int>(std::ceil(std::max(ry, blur))) + 1;
    c.width = 2 * c.sliceX + RoundedCorners::kFlat;
    c.height = 2 * c.sliceY + RoundedCorners::kFlat;
    if (!withPixels) return c;
    c.rgba.assign(static_cast<std::size_t>(c.width) * c.height * 4, 255);
    // Uneven radii (a card under uneven scale) are measured in y texels, with x squeezed so the
    // corner is round; distances along x are then off by that ratio, which no one sees in a shadow.
    bool round = rx > 0 && ry > 0;
    float squeeze = round ? ry / rx : 1.0f;
    float r = round ? ry : 0.0f;
    float f = static_cast<float>(c.fringe);
    float hw = (c.width - 2 * f) / 2 * squeeze, hh = (c.height - 2 * f) / 2;
    float cx = c.width / 2.0f, cy = c.height / 2.0f;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            float px = std::abs(x + 0.5f - cx) * squeeze, py = std::abs(y + 0.5f - cy);
            float qx = px - (hw - r), qy = py - (hh - r);
            float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
            float d = std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
            float a = blur > 0 ? Falloff(d, blur) : std::clamp(0.5f - d, 0.0f, 1.0f);
            c.rgba[(static_cast<std::size_t>(y) * c.width + x) * 4 + 3] =
                static_cast<std::uint8_t>(std::lround(a * 255));
        }
    return c;
}

}  // namespace gf
