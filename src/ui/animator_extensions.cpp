/*
 * Finds the listener registry on the animator's own object or adds one, so repeated calls for one
 * animator share a single registry.
 */
#include "ui/animator_extensions.h"

#include "engine/animator/animator.h"
#include "engine/core/object.h"
#include "ui/animator_listener_controller.h"

namespace gf::AnimatorExtensions {

AnimatorListenerController& GetListener(Animator& animator) {
    Object& object = animator.GetObject();
    if (auto* existing = object.GetComponent<AnimatorListenerController>()) return *existing;
    return *object.AddComponent<AnimatorListenerController>();
}

}  // namespace gf::AnimatorExtensions
