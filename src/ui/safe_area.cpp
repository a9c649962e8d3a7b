/*
 * Turns the screen's safe area into anchors once at start; without a canvas, or with one of no
 * size, the anchors stay as they are.
 */
#include "ui/safe_area.h"

#include "engine/core/object.h"
#include "engine/log/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/screen.h"

namespace gf {

// Divides by the canvas size, so both sides must be above zero, which Start checks. A safe area
// 1800 high from y 100 on a canvas 2000 high gives 0.05 and 0.95.
void SafeArea::AnchorsFor(gf::Rect canvasPixels, gf::Rect safeArea, Vec2& anchorMin, Vec2& anchorMax) {
    float w = canvasPixels.width, h = canvasPixels.height;
    anchorMin = {safeArea.x / w, safeArea.y / h};
    anchorMax = {(safeArea.x + safeArea.width) / w, (safeArea.y + safeArea.height) / h};
}

void SafeArea::Start() {
    if (!_canvas) return;
    gf::Rect pixels = _canvas->PixelRect();
    if (pixels.width <= 0 || pixels.height <= 0) {
        LogError("SafeArea: the canvas has no size; the rectangle keeps its anchors");
        return;
    }
    Vec2 anchorMin, anchorMax;
    AnchorsFor(pixels, Screen::Of(GetEngine()).SafeArea(), anchorMin, anchorMax);
    Rect().SetAnchors(anchorMin, anchorMax);
}

}  // namespace gf
