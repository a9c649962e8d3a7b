#pragma once

#include "engine/ui/layout_group.h"

namespace gf {

// Stacks the active children from the top down, Spacing apart, inside the padding. Widths: with
// ControlChildWidth a child gets the inner width (ForceExpandWidth) or its preferred width, at most
// the inner width; otherwise it keeps its width. Heights: with ControlChildHeight a child gets its
// preferred height; ForceExpandHeight shares the spare height out among the children (as extra
// height when the heights are controlled, as extra room around each child otherwise). A child
// narrower than the group, and a block of children shorter than it, sit by the child alignment.
class VerticalLayoutGroup : public LayoutGroup {
public:
    float Spacing() const { return _spacing; }
    void SetSpacing(float spacing);
    bool ControlChildWidth() const { return _controlWidth; }
    void SetControlChildWidth(bool v);
    bool ControlChildHeight() const { return _controlHeight; }
    void SetControlChildHeight(bool v);
    bool ForceExpandWidth() const { return _expandWidth; }
    void SetForceExpandWidth(bool v);
    bool ForceExpandHeight() const { return _expandHeight; }
    void SetForceExpandHeight(bool v);

protected:
    void PlaceChildren(const std::vector<RectTransform*>& children) override;

private:
    float _spacing = 0;
    bool _controlWidth = false;
    bool _controlHeight = false;
    bool _expandWidth = false;
    bool _expandHeight = false;
};

}  // namespace gf
