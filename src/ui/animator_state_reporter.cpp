/*
 * Passes an animator's state changes to the listener registry on its object, as the state's
 * full-path hash and the object's name.
 */
#include "ui/animator_state_reporter.h"

#include "engine/animator/animator.h"
#include "engine/core/object.h"
#include "ui/animator_extensions.h"
#include "ui/animator_listener_controller.h"

namespace gf {

// While the kept registry lives, `animator` is not looked at, so one reporter must serve one
// animator or it would notify the first one's listeners.
AnimatorListenerController* AnimatorStateReporter::GetListener(Animator& animator) {
    // A weak reference: the registry may go before the animator when its object is torn down.
    if (_listener.Expired()) _listener = &AnimatorExtensions::GetListener(animator);
    return _listener.Get();
}

void AnimatorStateReporter::OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int) {
    if (AnimatorListenerController* listener = GetListener(animator))
        listener->NotifyEnterListeners(state.fullPathHash, animator.GetObject().Name());
}

void AnimatorStateReporter::OnStateExit(Animator& animator, const AnimatorStateInfo& state, int) {
    if (AnimatorListenerController* listener = GetListener(animator))
        listener->NotifyExitListeners(state.fullPathHash, animator.GetObject().Name());
}

}  // namespace gf
