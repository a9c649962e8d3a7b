#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace gf {

// A drop shadow under the Graphic on the same object: the renderer draws the graphic once more,
// offset by EffectDistance (interface units, y up) and tinted with EffectColor, before the graphic.
class Shadow : public Component {
public:
    Shadow() { AddTag(kTagShadow); }

    Color EffectColor() const { return _color; }
    void SetEffectColor(Color c) { _color = c; }
    Vec2 EffectDistance() const { return _distance; }
    void SetEffectDistance(Vec2 d) { _distance = d; }
    // When true the shadow's alpha is multiplied by the graphic's own alpha.
    bool UseGraphicAlpha() const { return _useGraphicAlpha; }
    void SetUseGraphicAlpha(bool v) { _useGraphicAlpha = v; }

private:
    Color _color{0, 0, 0, 0.5f};
    Vec2 _distance{1, -1};
    bool _useGraphicAlpha = true;
};

}  // namespace gf
