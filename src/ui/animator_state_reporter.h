#pragma once

#include "engine/animator/animator_state_behaviour.h"
#include "engine/core/ref.h"

namespace gf {

class AnimatorListenerController;

// Put on the animator states a dialog waits for: reports each enter and exit to the animator's
// listener registry, which runs the actions registered for that state.
class AnimatorStateReporter : public AnimatorStateBehaviour {
public:
    // The registry of `animator`, looked up (or added) on first use and kept.
    AnimatorListenerController* GetListener(Animator& animator);

    void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layerIndex) override;
    void OnStateExit(Animator& animator, const AnimatorStateInfo& state, int layerIndex) override;

private:
    Ref<AnimatorListenerController> _listener;
};

}  // namespace gf
