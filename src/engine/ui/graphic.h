#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/tree_revision.h"

namespace gf {

class DrawContext;

// Something drawn in a rectangle with a colour: the common base of Image and Text.
// Tweens of colour and alpha work on any Graphic. A new kind of graphic draws itself by emitting
// quads in Draw; the renderer sorts, batches and keeps the textures.
class Graphic : public Component {
public:
    Graphic() { AddTag(kTagGraphic); }

    // Emits this graphic's quads (and its shadow's, when the context names one). Called once a
    // frame for every visible graphic, in drawing order; must not change the scene.
    virtual void Draw(DrawContext& /*context*/) {}

    Color GetColor() const { return _color; }
    virtual void SetColor(Color c) {
        if (c == _color) return;
        _color = c;
        MarkAppearanceChanged();
    }
    float Alpha() const { return _color.a; }
    void SetAlpha(float a) {
        Color c = _color;
        c.a = a;
        SetColor(c);
    }

    // Whether pointer events can hit this element (the event system raycasts graphics).
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool v) { _raycastTarget = v; }

private:
    Color _color = Color::White();
    bool _raycastTarget = true;
};

}  // namespace gf
