#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace gf {

class RectTransform;
class Object;

// Inner margins of a layout group, in whole interface units.
struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int Horizontal() const { return left + right; }
    int Vertical() const { return top + bottom; }
    bool operator==(const RectOffset&) const = default;
};

// Where children sit when they do not fill the group.
enum class ChildAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// Places the active children of its object. The layout system rebuilds a group at the Layout phase
// of a frame in which it is dirty: when its settings or its rectangle changed, or a child was added,
// removed, reordered, shown, hidden or resized. RebuildLayout() places the children at once.
class LayoutGroup : public Component {
public:
    RectOffset Padding() const { return _padding; }
    void SetPadding(RectOffset padding);
    ChildAlignment GetChildAlignment() const { return _alignment; }
    void SetChildAlignment(ChildAlignment alignment);

    void SetDirty() { _dirty = true; }
    bool IsDirty() const { return _dirty; }
    // Places the children now and clears the dirty mark.
    void RebuildLayout();
    // Rebuilds when dirty or when the children changed since the last rebuild.
    void RebuildIfNeeded();

    // The children a rebuild places: the active ones, in hierarchy order.
    std::vector<RectTransform*> ActiveChildren() const;

protected:
    virtual void PlaceChildren(const std::vector<RectTransform*>& children) = 0;

    void OnEnable() override;
    void OnRectSizeChanged() override { SetDirty(); }

    // 0, 0.5 or 1 along an axis for the child alignment (x: left to right, y: top to bottom).
    float AlignmentOnAxis(int axis) const;
    // The inset of the children's block from the left (axis 0) or top (axis 1) edge.
    float StartOffset(int axis, float requiredSpace) const;
    // Places a child by its inset from the group's left (axis 0) or top (axis 1) edge.
    static void SetChildAlongAxis(RectTransform& child, int axis, float position, float size);

private:
    struct ChildKey {
        const Object* object;
        bool active;
        Vec2 size;
        bool operator==(const ChildKey&) const = default;
    };
    ChildKey KeyOf(const Object& child) const;
    bool ChildrenChanged() const;

    RectOffset _padding;
    ChildAlignment _alignment = ChildAlignment::UpperLeft;
    bool _dirty = true;
    bool _registered = false;
    std::vector<ChildKey> _lastChildren;
};

}  // namespace gf
