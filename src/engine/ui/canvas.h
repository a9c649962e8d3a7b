#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/rect_transform.h"
#include "engine/core/tree_revision.h"

namespace gf {

// A screen-overlay canvas. A root canvas (one with no canvas above it; in practice directly below
// the scene root or an unmoved container) covers the screen:
// it is scaled so that the reference resolution fits the window (match 0 = fit width, 1 = fit
// height), and its world space is screen pixels with the origin bottom-left. Canvases draw and take
// pointers in sorting order (higher on top); a nested canvas with override sorting uses its own order.
class Canvas : public Component {
public:
    Canvas() { AddTag(kTagCanvas); }

    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) {
        if (order != _sortingOrder) MarkTreeChanged();
        _sortingOrder = order;
    }
    bool OverrideSorting() const { return _overrideSorting; }
    void SetOverrideSorting(bool v) {
        if (v != _overrideSorting) MarkTreeChanged();
        _overrideSorting = v;
    }

    Vec2 ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(Vec2 r) {
        _referenceResolution = r;
        _fittedVersion = -1;
    }
    float MatchWidthOrHeight() const { return _match; }
    void SetMatchWidthOrHeight(float m) {
        _match = m;
        _fittedVersion = -1;
    }
    float ScaleFactor() const { return _scaleFactor; }

    bool IsRootCanvas() const;
    // The screen pixels this canvas covers (lower-left corner and size): the whole screen for a root
    // canvas, the bounds of its rectangle for a nested one.
    gf::Rect PixelRect() const;
    // The order this canvas draws in: its own for root and override canvases, else its parent canvas's.
    int EffectiveSortingOrder() const;

    // Fits a root canvas to the screen; called when the screen changes and once when added.
    void Fit(Vec2 screenSize);
    static float ScaleFor(Vec2 screenSize, Vec2 reference, float match);

protected:
    void Awake() override;
    void Update(float dt) override;

private:
    void RefitIfNeeded();

    int _sortingOrder = 0;
    bool _overrideSorting = false;
    Vec2 _referenceResolution{1080, 1920};
    float _match = 0.5f;
    float _scaleFactor = 1;
    int _fittedVersion = -1;
    Connection _screenChanged;
};

}  // namespace gf
