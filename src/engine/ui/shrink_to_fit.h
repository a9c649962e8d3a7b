#pragma once

#include "engine/core/component.h"
#include "engine/core/rect_transform.h"

namespace gf {

// Shrinks its object, about its pivot, so that `content` (a box in the object's own space, measured
// from its pivot) stays inside the object's own rectangle less `margin` on every side: panels laid
// out for a portrait screen stay whole in a short, wide window. Never grows them.
class ShrinkToFit : public Component {
public:
    ShrinkToFit(gf::Rect content, float margin) : _content(content), _margin(margin) {}

    // The scale that fits `content` into `room` less `margin`, at most 1.
    static float ScaleFor(gf::Rect content, gf::Rect room, float margin);

protected:
    void Start() override { Fit(); }
    void OnRectSizeChanged() override { Fit(); }

private:
    void Fit();

    gf::Rect _content;
    float _margin;
};

}  // namespace gf
