#pragma once

#include "engine/animator/animator_state_info.h"

namespace gf {

class Animator;

// Behaviour attached to an animator state. Each animator gets its own instances (see
// AnimatorState::AddBehaviour). Enter comes on the first update in which a transition into the state
// starts (or the state is played or is the default); exit when the transition out of it has completed.
class AnimatorStateBehaviour {
public:
    virtual ~AnimatorStateBehaviour() = default;
    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/,
                              int /*layerIndex*/) {}
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layerIndex*/) {
    }
};

}  // namespace gf
