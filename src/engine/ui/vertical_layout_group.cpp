/*
 * Turns the group's settings into a place and size for each child. The setters call SetDirty only
 * when a value really changes. PlaceChildren goes over the children twice: first to sum their
 * heights and find the spare room, then to place them downwards. Both passes must measure height
 * the same way, or the block would not fill the space worked out for it.
 */
#include "engine/ui/vertical_layout_group.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/layout_element.h"

namespace gf {

void VerticalLayoutGroup::SetSpacing(float spacing) {
    if (spacing == _spacing) return;
    _spacing = spacing;
    SetDirty();
}
void VerticalLayoutGroup::SetControlChildWidth(bool v) {
    if (v == _controlWidth) return;
    _controlWidth = v;
    SetDirty();
}
void VerticalLayoutGroup::SetControlChildHeight(bool v) {
    if (v == _controlHeight) return;
    _controlHeight = v;
    SetDirty();
}
void VerticalLayoutGroup::SetForceExpandWidth(bool v) {
    if (v == _expandWidth) return;
    _expandWidth = v;
    SetDirty();
}
void VerticalLayoutGroup::SetForceExpandHeight(bool v) {
    if (v == _expandHeight) return;
    _expandHeight = v;
    SetDirty();
}

namespace {
// The first enabled layout element decides; a child without one counts with its current size.
Vec2 Preferred(const RectTransform& child) {
    for (auto& c : child.GetObject().Components())
        if (auto* e = dynamic_cast<ILayoutElement*>(c.get()); e && c->Enabled())
            return {e->PreferredWidth(), e->PreferredHeight()};
    return child.Size();
}
}  // namespace

void VerticalLayoutGroup::PlaceChildren(const std::vector<RectTransform*>& children) {
    if (children.empty()) return;
    Vec2 size = Rect().Size();
    RectOffset pad = Padding();
    float innerW = size.x - pad.Horizontal();
    float innerH = size.y - pad.Vertical();
    float n = static_cast<float>(children.size());

    float total = _spacing * (n - 1);
    for (auto* c : children) total += _controlHeight ? Preferred(*c).y : c->Size().y;
    // Never negative, so children too tall for the group keep their heights and run past it. With
    // inner height 100, two children of 20 and spacing 10, total is 50, spare 50 and share 25.
    float spare = std::max(0.0f, innerH - total);
    float share = _expandHeight ? spare / n : 0;
    float alignX = AlignmentOnAxis(0);
    // Expanding uses up the spare height, so only a block that does not expand is aligned.
    float y = _expandHeight ? pad.top : StartOffset(1, total);
    for (auto* c : children) {
        Vec2 own = c->Size();
        Vec2 preferred = (_controlWidth || _controlHeight) ? Preferred(*c) : own;
        float w = _controlWidth ? (_expandWidth ? innerW : std::min(preferred.x, innerW)) : own.x;
        float h = _controlHeight ? preferred.y : own.y;
        float slot = h + share;
        // A controlled child fills its slot (45 in that example), which makes inSlot zero;
        // otherwise the share stays as room around it.
        if (_controlHeight) h = slot;
        float inSlot = (slot - h) * AlignmentOnAxis(1);
        SetChildAlongAxis(*c, 0, pad.left + (innerW - w) * alignX, w);
        SetChildAlongAxis(*c, 1, y + inSlot, h);
        y += slot + _spacing;
    }
}

}  // namespace gf
