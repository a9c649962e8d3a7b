/*
 * Holds references to animators that can expire and ticks the live, enabled ones during the
 * Animators phase. The loop runs over a copy of the list, so a Tick that registers another
 * animator cannot disturb it.
 */
#include "engine/animator/animator_system.h"

#include <algorithm>

#include "engine/animator/animator.h"

namespace gf {

void AnimatorSystem::Register(Animator& animator) {
    std::erase_if(_animators,
                  [](const Ref<Animator>& a) { return a.Expired(); });  // a new one may reuse an address
    Ref<Animator> ref(&animator);
    if (std::find(_animators.begin(), _animators.end(), ref) == _animators.end()) _animators.push_back(ref);
}

void AnimatorSystem::OnFrame(FramePhase phase, Engine& engine) {
    if (phase != FramePhase::Animators) return;
    std::erase_if(_animators, [](const Ref<Animator>& a) { return a.Expired(); });
    _scratch.assign(_animators.begin(), _animators.end());
    const Time& time = engine.GetTime();
    for (auto& ref : _scratch) {
        // Resolved just before use, because an earlier Tick in this loop may have destroyed it.
        Animator* a = ref.Get();
        if (!a || !a->IsActiveAndEnabled()) continue;
        a->Tick(a->IgnoresTimeScale() ? time.UnscaledDeltaTime() : time.DeltaTime());
    }
    _scratch.clear();
}

}  // namespace gf
