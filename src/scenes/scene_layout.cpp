/*
 * Sets anchors, pivot and size on a RectTransform, turning distances measured down from the
 * parent's top into negative y values.
 */
#include "scenes/scene_layout.h"

#include "engine/core/rect_transform.h"

namespace gf::layout {

void TopBand(RectTransform& rect, float top, float height, float leftInset, float rightInset) {
    rect.SetAnchors({0, 1}, {1, 1});
    rect.SetPivot({0.5f, 1});
    rect.SetSizeDelta({-(leftInset + rightInset), height});
    // Unequal insets move the centre by half their difference: left 100 and right 20 make the band
    // 120 narrower than the parent, centred 40 to the right.
    rect.SetAnchoredPosition({(leftInset - rightInset) / 2, -top});
}

void TopCentred(RectTransform& rect, Vec2 size, float centreFromTop, float x) {
    rect.SetAnchors({0.5f, 1}, {0.5f, 1});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition({x, -centreFromTop});
}

void Fill(RectTransform& rect, float left, float bottom, float right, float top) {
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetOffsetMin({left, bottom});
    rect.SetOffsetMax({-right, -top});
}

}  // namespace gf::layout
