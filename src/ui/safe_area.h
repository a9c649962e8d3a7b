#pragma once

#include "engine/core/component.h"
#include "engine/core/rect_transform.h"

namespace gf {

class Canvas;

// Fits its rectangle into the screen's safe area (the part no notch or rounded corner covers),
// once, when its scene starts; later changes of the safe area are not followed.
class SafeArea : public Component {
public:
    explicit SafeArea(Canvas* canvas) : _canvas(canvas) {}

    // Anchors, as fractions of the canvas's pixel rectangle, that cover `safeArea` (pixels).
    static void AnchorsFor(gf::Rect canvasPixels, gf::Rect safeArea, Vec2& anchorMin, Vec2& anchorMax);

protected:
    void Start() override;

private:
    Canvas* _canvas;
};

}  // namespace gf
