#pragma once

#include "engine/ui/image.h"

namespace gf {

// A flat card or pill with round corners of a fixed radius (at most half the shorter side), kept
// right when the rectangle changes size. Drawn with the "UI/RoundedRect" shader.
class RoundedPanel : public Image {
public:
    explicit RoundedPanel(float radius) : _radius(radius) {}
    void SetRadius(float radius) {
        _radius = radius;
        Refresh();
    }
    void Refresh();

protected:
    void Awake() override { Refresh(); }
    void OnRectSizeChanged() override { Refresh(); }

private:
    float _radius;
};

}  // namespace gf
