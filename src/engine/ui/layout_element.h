#pragma once

namespace gf {

// A mix-in for components that know how big they would like to be (text, for one). Layout groups
// that control their children's size ask the first such component of each child; a child without
// one keeps its current size as its preferred size. Not const: text measures itself lazily.
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual float PreferredWidth() = 0;
    virtual float PreferredHeight() = 0;
};

}  // namespace gf
