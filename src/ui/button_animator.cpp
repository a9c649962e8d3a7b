/*
 * Both directions start a local-move tween and hand the callback to its completion, so an instant
 * hide also reports through the tween, not directly.
 */
#include "ui/button_animator.h"

#include <utility>

#include "engine/tween/tweens.h"

namespace gf {

void ButtonAnimator::Show(std::function<void()> shown) {
    auto tween = Tweens::MoveLocal(Rect(), {0, 0, 0}, kShowDuration);
    if (shown) tween->OnComplete(std::move(shown));
}

void ButtonAnimator::Hide(std::function<void()> hidden, bool instant) {
    auto tween = Tweens::MoveLocal(Rect(), HiddenPosition(), instant ? 0.0f : kHideDuration);
    if (hidden) tween->OnComplete(std::move(hidden));
}

}  // namespace gf
