#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace gf {

// Slides a button in to its place (local position zero) and out past the top or bottom edge.
// The button's object sits at zero inside a parent that stands where the button belongs.
class ButtonAnimator : public Component {
public:
    static constexpr float kShowDuration = 0.3f;
    static constexpr float kHideDuration = 0.2f;
    static constexpr Vec3 kHiddenTop{0, 200, 0};
    static constexpr Vec3 kHiddenBottom{0, -750, 0};

    explicit ButtonAnimator(bool top = false) : _top(top) {}

    // Slides in over 0.3 s, then runs `shown` (may be empty).
    void Show(std::function<void()> shown = {});
    // Slides out over 0.2 s, or in a zero-length tween when `instant`, then runs `hidden`.
    void Hide(std::function<void()> hidden = {}, bool instant = false);

    bool Top() const { return _top; }
    Vec3 HiddenPosition() const { return _top ? kHiddenTop : kHiddenBottom; }

private:
    bool _top;
};

}  // namespace gf
