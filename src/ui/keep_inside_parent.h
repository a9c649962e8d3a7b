#pragma once

#include "engine/core/component.h"

namespace gf {

// Keeps its rectangle inside its parent's, `margin` units from every edge: a card placed for one
// window shape stays whole on the screen in another. Where the rectangle is larger than the room,
// it is centred. Rotation is ignored (cards here only wiggle).
class KeepInsideParent : public Component {
public:
    explicit KeepInsideParent(float margin = 0) : _margin(margin) {}

    // Moves the rectangle in now, when it is out.
    void Clamp();

protected:
    void Update(float) override { Clamp(); }

private:
    float _margin;
};

}  // namespace gf
