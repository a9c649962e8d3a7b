/*
 * Decides when a group's children must be placed again and gives derived layouts the arithmetic
 * for alignment and insets. RebuildIfNeeded looks at the dirty mark, then compares the children
 * with the snapshot kept from the last rebuild. RebuildLayout hands the active children to the
 * derived PlaceChildren and takes a new snapshot.
 */
#include "engine/ui/layout_group.h"

#include "engine/core/object.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/layout_system.h"

namespace gf {

void LayoutGroup::SetPadding(RectOffset padding) {
    if (padding == _padding) return;
    _padding = padding;
    SetDirty();
}

void LayoutGroup::SetChildAlignment(ChildAlignment alignment) {
    if (alignment == _alignment) return;
    _alignment = alignment;
    SetDirty();
}

void LayoutGroup::OnEnable() {
    SetDirty();
    // Enabling again marks the group dirty but must not register it twice.
    if (!_registered) {
        _registered = true;
        LayoutSystem::Of(GetEngine()).Register(*this);
    }
}

std::vector<RectTransform*> LayoutGroup::ActiveChildren() const {
    std::vector<RectTransform*> out;
    Object& o = GetObject();
    out.reserve(o.ChildCount());
    for (std::size_t i = 0; i < o.ChildCount(); ++i) {
        Object* child = o.Child(i);
        if (child->ActiveSelf() && !child->IsDestroyPending()) out.push_back(&child->Rect());
    }
    return out;
}

LayoutGroup::ChildKey LayoutGroup::KeyOf(const Object& child) const {
    // Inactive children get a key too, so showing one is noticed. Position is left out: moving a
    // child by itself causes no rebuild.
    return {&child, child.ActiveSelf() && !child.IsDestroyPending(), child.Rect().Size()};
}

// Compared in place every frame, so an idle frame allocates nothing.
bool LayoutGroup::ChildrenChanged() const {
    Object& o = GetObject();
    // Equal counts also keep the indexed loop below within both lists.
    if (o.ChildCount() != _lastChildren.size()) return true;
    for (std::size_t i = 0; i < _lastChildren.size(); ++i)
        if (!(KeyOf(*o.Child(i)) == _lastChildren[i])) return true;
    return false;
}

void LayoutGroup::RebuildLayout() {
    PlaceChildren(ActiveChildren());
    _dirty = false;
    Object& o = GetObject();
    _lastChildren.clear();
    // Taken after placing, so sizes the group has just set do not count as changes next time.
    for (std::size_t i = 0; i < o.ChildCount(); ++i) _lastChildren.push_back(KeyOf(*o.Child(i)));
}

void LayoutGroup::RebuildIfNeeded() {
    if (_dirty || ChildrenChanged()) RebuildLayout();
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    int a = static_cast<int>(_alignment);
    // The enum runs row by row, three to a row: MiddleRight is 5, giving 5 % 3 = 2, so 1 across,
    // and 5 / 3 = 1, so 0.5 down.
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

float LayoutGroup::StartOffset(int axis, float requiredSpace) const {
    Vec2 size = Rect().Size();
    float available = axis == 0 ? size.x - _padding.Horizontal() : size.y - _padding.Vertical();
    // Negative when the block is too large; centred children then stick out equally on both sides
    // of the padded area.
    float surplus = available - requiredSpace;
    return (axis == 0 ? _padding.left : _padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float position, float size) {
    child.SetInsetAndSizeFromParentEdge(axis == 0 ? Edge::Left : Edge::Top, position, size);
}

}  // namespace gf
