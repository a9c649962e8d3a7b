#include "engine/render/rounded_rect_mask.h"

#include <algorithm>
#include <cmath>

namespace gf {

RoundedRectMask RoundedRectMask::Build(Vec2 origin, Vec2 ax, Vec2 ay, float rx, float ry, float rw, float rh,
                                       float radius, int outW, int outH) {
    RoundedRectMask mask;
    float det = ax.x * ay.y - ay.x * ax.y;
    if (std::abs(det) < 1e-9f || rw <= 0 || rh <= 0) return mask;
    auto out = [&](float lx, float ly) { return origin + ax * lx + ay * ly; };
    Vec2 c[4] = {out(rx, ry), out(rx, ry + rh), out(rx + rw, ry + rh), out(rx + rw, ry)};
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (auto& p : c) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    int x0 = std::max(0, static_cast<int>(std::floor(minX)) - 1),
        x1 = std::min(outW, static_cast<int>(std::ceil(maxX)) + 1);
    int y0 = std::max(0, static_cast<int>(std::floor(minY)) - 1),
        y1 = std::min(outH, static_cast<int>(std::ceil(maxY)) + 1);
    if (x1 <= x0 || y1 <= y0) return mask;
    mask.x = x0;
    mask.y = y0;
    mask.width = x1 - x0;
    mask.height = y1 - y0;
    mask.rgba.assign(static_cast<std::size_t>(mask.width) * mask.height * 4, 255);

    // Inverse of the 2x2 part, and how many output pixels one local unit spans.
    float ix[2] = {ay.y / det, -ax.y / det};  // local.x = ix . (p - origin)
    float iy[2] = {-ay.x / det, ax.x / det};  // local.y = iy . (p - origin)
    float pixelsPerUnit = std::sqrt(std::abs(det));
    float hw = rw / 2, hh = rh / 2;
    float r = std::clamp(radius, 0.0f, std::min(hw, hh));
    float cx = rx + hw, cy = ry + hh;
    // Coverage comes from the distance in output pixels: the local distance divided by how fast it
    // grows per output pixel along the outline's normal (differs from the local one under uneven scale).
    // Local distances change by at most 1 / minScale per output pixel, so once a pixel is well inside
    // or outside, the next ones up to that distance are too and need no evaluation.
    float gxx = ax.x * ax.x + ax.y * ax.y, gxy = ax.x * ay.x + ax.y * ay.y, gyy = ay.x * ay.x + ay.y * ay.y;
    float minScale =
        std::sqrt(std::max(0.0f, (gxx + gyy) / 2 - std::sqrt((gxx - gyy) * (gxx - gyy) / 4 + gxy * gxy)));
    float saturated = minScale > 0 ? 0.5f / minScale : 0;
    for (int py = y0; py < y1; ++py) {
        std::uint8_t* row = mask.rgba.data() + static_cast<std::size_t>(py - y0) * mask.width * 4;
        for (int px = x0; px < x1;) {
            float dx = px + 0.5f - origin.x, dy = py + 0.5f - origin.y;
            float lx = ix[0] * dx + iy[0] * dy - cx;
            float ly = ix[1] * dx + iy[1] * dy - cy;
            float qx = std::abs(lx) - (hw - r), qy = std::abs(ly) - (hh - r);
            float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
            float outside = std::sqrt(ox * ox + oy * oy);
            float d = outside + std::min(std::max(qx, qy), 0.0f) - r;
            int run = 1;
            std::uint8_t value;
            if (std::abs(d) > saturated) {
                value = d < 0 ? 255 : 0;
                run += static_cast<int>(std::abs(d) * minScale - 0.5f);
            } else {
                float nx, ny;  // outward normal of the outline, local
                if (outside > 0) {
                    nx = ox / outside, ny = oy / outside;
                } else if (qx > qy) {
                    nx = 1, ny = 0;
                } else {
                    nx = 0, ny = 1;
                }
                nx = lx < 0 ? -nx : nx;
                ny = ly < 0 ? -ny : ny;
                float gx = nx * ix[0] + ny * ix[1], gy = nx * iy[0] + ny * iy[1];
                float perPixel = std::sqrt(gx * gx + gy * gy);
                float dPixels = perPixel > 0 ? d / perPixel : d * pixelsPerUnit;
                value = static_cast<std::uint8_t>(std::lround(std::clamp(0.5f - dPixels, 0.0f, 1.0f) * 255));
            }
            for (int end = std::min(x1, px + std::max(run, 1)); px < end; ++px)
                row[(px - x0) * 4 + 3] = value;
        }
    }
    return mask;
}

}  // namespace gf
