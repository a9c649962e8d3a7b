#include "engine/ui/draw_context.h"

#include <algorithm>
#include <cmath>

namespace gf {

float DrawContext::PixelsPerUnit() const {
    return std::sqrt(std::abs(_axisX.x * _axisY.y - _axisY.x * _axisX.y));
}

void DrawContext::Quad(TextureId texture, const Vec2 (&local)[4], const Vec2 (&uv)[4], Color32 color) {
    const Vec2 corners[4] = {Out(local[0]), Out(local[1]), Out(local[2]), Out(local[3])};
    Push(texture, corners, uv, color);
}

namespace {

// A corner that lands within a rounding error of a pixel edge is put on it: scaled to the window,
// a full-screen rectangle ends a hair short of the last pixel column or row (1080 units at a scale
// of 2/3 come to 719.99994), and a rasterizer that keeps whole pixels would leave that one out.
Vec2 OnPixelEdge(Vec2 p) {
    constexpr float kSlack = 1.0f / 256;
    const float x = std::round(p.x), y = std::round(p.y);
    return {std::abs(p.x - x) < kSlack ? x : p.x, std::abs(p.y - y) < kSlack ? y : p.y};
}

}  // namespace

void DrawContext::Rectangle(TextureId texture, float x0, float y0, float x1, float y1, float u0, float v0,
                            float u1, float v1, Color32 color) {
    const Vec2 corners[4] = {OnPixelEdge(Out({x0, y0})), OnPixelEdge(Out({x0, y1})), OnPixelEdge(Out({x1, y1})),
                             OnPixelEdge(Out({x1, y0}))};
    const Vec2 uv[4] = {{u0, v1}, {u0, v0}, {u1, v0}, {u1, v1}};
    Push(texture, corners, uv, color);
}

void DrawContext::RoundedRectangle(gf::Rect rect, float radius, Color32 color) {
    DrawRounded(rect, radius, 0, color);
}

void DrawContext::SoftRoundedRectangle(gf::Rect rect, float radius, float blur, Color32 color) {
    DrawRounded(rect, radius, std::max(blur, 0.0f), color);
}

void DrawContext::DrawRounded(gf::Rect rect, float radius, float blur, Color32 color) {
    if (color.a == 0 || rect.width <= 0 || rect.height <= 0) return;
    float sx = _axisX.Length(), sy = _axisY.Length();
    if (sx < 1e-6f || sy < 1e-6f) return;  // collapsed: nothing lands on a pixel
    float r = std::clamp(radius, 0.0f, std::min(rect.width, rect.height) / 2);
    // A bar turned by quarter turns or mirrored covers an upright rectangle of the output, and a
    // rounded rectangle looks the same mirrored: draw it upright there, where every backend copies
    // texels one to one instead of sampling a turned quad.
    auto tiny = [](float v, float length) { return std::abs(v) <= 1e-5f * length; };
    bool straight = tiny(_axisX.y, sx) && tiny(_axisY.x, sy);
    bool quarter = tiny(_axisX.x, sx) && tiny(_axisY.y, sy);
    if (straight || quarter) {
        Vec2 a = Out({rect.x, rect.y}), b = Out({rect.x + rect.width, rect.y + rect.height});
        gf::Rect out{std::min(a.x, b.x), -std::max(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
        float rx = r * (straight ? sx : sy), ry = r * (straight ? sy : sx);
        NineSlice({0, 0}, {1, 0}, {0, -1}, out, rx, ry, blur * std::sqrt(sx * sy), color);
        return;
    }
    if (!FiltersTurnedQuads()) {
        // Built at its place each frame; a turned shadow (a card in mid-flight) stays sharp there.
        TurnedRoundedRectangle(rect, r, color);
        return;
    }
    NineSlice(_origin, _axisX, _axisY, rect, r, r, blur, color);
}

void DrawContext::NineSlice(Vec2 origin, Vec2 axisX, Vec2 axisY, gf::Rect rect, float radiusX, float radiusY,
                            float blur, Color32 color) {
    float sx = axisX.Length(), sy = axisY.Length();
    const Corners& c = RoundedCorners(radiusX * sx, radiusY * sy, blur * std::sqrt(sx * sy));
    if (c.width <= 0 || c.height <= 0) return;
    // Units per texel; taken from the corner's own radius so that its arc lands exactly.
    float kx = c.radiusX > 0 && radiusX > 0 ? radiusX / c.radiusX : 1 / sx;
    float ky = c.radiusY > 0 && radiusY > 0 ? radiusY / c.radiusY : 1 / sy;
    float fx = c.fringe * kx, fy = c.fringe * ky;
    float left = rect.x - fx, right = rect.x + rect.width + fx;
    float bottom = rect.y - fy, top = rect.y + rect.height + fy;
    // Corner slices of a rectangle no longer than its two corners end at the last whole texel before
    // its middle, and the sliver between them shows the flat texels: slices that end inside a texel
    // would overlap where a backend copies whole texels.
    auto slice = [](int texels, float span, float k) {
        return std::min(static_cast<float>(texels), std::floor(span / 2 / k)) * k;
    };
    float cx = slice(c.sliceX, right - left, kx), cy = slice(c.sliceY, top - bottom, ky);
    float W = static_cast<float>(c.width), H = static_cast<float>(c.height);
    float cu = cx / kx / W, cv = cy / ky / H;
    const float xs[4] = {left, left + cx, right - cx, right};
    const float us[4] = {0, cu, 1 - cu, 1};
    // The flat texels between the corners are all alike: sample their centre half.
    float flatW = W - 2 * c.sliceX, flatH = H - 2 * c.sliceY;
    const float flatU[2] = {(c.sliceX + flatW / 4) / W, (c.sliceX + flatW * 3 / 4) / W};
    const float ys[4] = {bottom, bottom + cy, top - cy, top};
    // v at each y above; it runs downwards in the texture.
    const float vAt[4] = {1, 1 - cv, cv, 0};
    const float flatV[2] = {(c.sliceY + flatH * 3 / 4) / H, (c.sliceY + flatH / 4) / H};
    auto out = [&](float x, float y) { return origin + axisX * x + axisY * y; };
    for (int j = 0; j < 3; ++j) {
        if (ys[j + 1] <= ys[j]) continue;
        float vBottom = j == 1 ? flatV[0] : vAt[j], vTop = j == 1 ? flatV[1] : vAt[j + 1];
        for (int i = 0; i < 3; ++i) {
            if (xs[i + 1] <= xs[i]) continue;
            float u0 = i == 1 ? flatU[0] : us[i], u1 = i == 1 ? flatU[1] : us[i + 1];
            const Vec2 corners[4] = {out(xs[i], ys[j]), out(xs[i], ys[j + 1]), out(xs[i + 1], ys[j + 1]),
                                     out(xs[i + 1], ys[j])};
            const Vec2 uv[4] = {{u0, vBottom}, {u0, vTop}, {u1, vTop}, {u1, vBottom}};
            Push(c.texture, corners, uv, color);
        }
    }
}

}  // namespace gf
