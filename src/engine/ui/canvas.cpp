/*
 * Fits a root canvas to the screen and works out the pixels and sorting order of any canvas. Awake
 * listens for screen changes and Update polls; both go through RefitIfNeeded, which refits only
 * when the screen's version differs from the last one fitted. Header setters reset that version to
 * -1 to bring about a refit.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/ui/screen.h"

namespace gf {

bool Canvas::IsRootCanvas() const {
    for (Object* p = GetObject().Parent(); p; p = p->Parent())
        if (p->ComponentTags() & kTagCanvas) return false;
    return true;
}

gf::Rect Canvas::PixelRect() const {
    // Taking the extremes of all corners gives upright bounds even when the rectangle is turned or
    // mirrored.
    auto corners = GetObject().Rect().GetWorldCorners();
    float x0 = corners[0].x, y0 = corners[0].y, x1 = x0, y1 = y0;
    for (auto& c : corners) {
        x0 = std::min(x0, c.x);
        y0 = std::min(y0, c.y);
        x1 = std::max(x1, c.x);
        y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

int Canvas::EffectiveSortingOrder() const {
    if (IsRootCanvas() || _overrideSorting) return _sortingOrder;
    // The nearest canvas above answers, recursing until a root or overriding canvas is reached.
    for (Object* p = GetObject().Parent(); p; p = p->Parent())
        if (auto* c = p->FindTagged<Canvas>(kTagCanvas)) return c->EffectiveSortingOrder();
    return _sortingOrder;
}

float Canvas::ScaleFor(Vec2 screen, Vec2 reference, float match) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
    float lw = std::log2(screen.x / reference.x);
    float lh = std::log2(screen.y / reference.y);
    // Blending logarithms weighs doubling and halving equally: ratios 2 and 0.5 at match 0.5 give
    // 1, where a plain mean gives 1.25.
    return std::pow(2.0f, Lerp(lw, lh, match));
}

void Canvas::Fit(Vec2 screenSize) {
    if (!IsRootCanvas()) return;
    _scaleFactor = ScaleFor(screenSize, _referenceResolution, _match);
    auto& r = Rect();
    r.SetPivot({0, 0});
    r.SetAnchors({0, 0}, {0, 0});
    r.SetLocalScale({_scaleFactor, _scaleFactor, 1});
    r.SetLocalEulerAngles({0, 0, 0});
    r.SetAnchoredPosition({0, 0});
    // Dividing by the scale makes the scaled rectangle cover the screen: 540 pixels at scale 0.5
    // need 1080 units.
    r.SetSizeDelta(screenSize / _scaleFactor);
}

void Canvas::Awake() {
    // Refit as soon as the screen changes, so that pointers of the same frame meet the new layout.
    _screenChanged = Screen::Of(GetEngine()).changed.Add(*this, [this] { RefitIfNeeded(); });
    RefitIfNeeded();
}

void Canvas::Update(float) {
    RefitIfNeeded();
}

void Canvas::RefitIfNeeded() {
    auto& screen = Screen::Of(GetEngine());
    if (screen.Version() != _fittedVersion) {
        Fit(screen.Size());
        _fittedVersion = screen.Version();
    }
}

}  // namespace gf
