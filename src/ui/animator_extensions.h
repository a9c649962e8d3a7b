#pragma once

namespace gf {

class Animator;
class AnimatorListenerController;

namespace AnimatorExtensions {

// The listener registry on the animator's object, added there the first time it is asked for.
AnimatorListenerController& GetListener(Animator& animator);

}  // namespace AnimatorExtensions
}  // namespace gf
