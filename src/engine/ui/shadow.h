#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/tree_revision.h"

namespace gf {

// A drop shadow under the Graphic on the same object: the renderer draws the graphic once more,
// offset by EffectDistance (interface units, y up) and tinted with EffectColor, before the graphic.
// A rounded rectangle's shadow with a BlurRadius above 0 is soft: it fades over that many interface
// units on either side of its outline. Other graphics' shadows stay sharp copies.
class Shadow : public Component {
public:
    Shadow() { AddTag(kTagShadow); }

    Color EffectColor() const { return _color; }
    void SetEffectColor(Color c) { Set(_color, c); }
    Vec2 EffectDistance() const { return _distance; }
    void SetEffectDistance(Vec2 d) { Set(_distance, d); }
    float BlurRadius() const { return _blur; }
    void SetBlurRadius(float units) { Set(_blur, units > 0 ? units : 0); }
    // When true the shadow's alpha is multiplied by the graphic's own alpha.
    bool UseGraphicAlpha() const { return _useGraphicAlpha; }
    void SetUseGraphicAlpha(bool v) { Set(_useGraphicAlpha, v); }

private:
    template <class T>
    static void Set(T& field, T value) {
        if (field == value) return;
        field = value;
        MarkAppearanceChanged();
    }

    Color _color{0, 0, 0, 0.5f};
    Vec2 _distance{1, -1};
    float _blur = 0;
    bool _useGraphicAlpha = true;
};

}  // namespace gf
