/*
 * Advances the root tweens once a frame and kills, finds or counts them on request. Tweens that
 * have ended or been nested are passed over, and Compact drops them after a frame pass or a kill.
 * The loops that advance or kill walk a copy of the list, because callbacks may add or kill tweens
 * meanwhile.
 */
#include "engine/tween/tween_manager.h"

#include <algorithm>

namespace gf {

TweenManager::~TweenManager() {
    // The scenes are gone by now: no callback may run.
    for (auto& t : _roots) t->Discard();
}

void TweenManager::OnFrame(FramePhase phase, Engine& engine) {
    if (phase != FramePhase::Tweens) return;
    const Time& time = engine.GetTime();
    // The copied pointers also keep a tween alive while it runs, even if a callback's Kill
    // compacts it out of _roots.
    _scratch.assign(_roots.begin(), _roots.end());
    for (auto& t : _scratch) {
        // Checked just before each advance, since an earlier tween in this pass may have killed or
        // nested this one.
        if (!t->IsActive() || t->IsNested()) continue;
        t->Advance(t->IgnoresTimeScale() ? time.UnscaledDeltaTime() : time.DeltaTime());
    }
    _scratch.clear();
    Compact();
}

void TweenManager::Compact() {
    std::erase_if(_roots, [](const std::shared_ptr<Tween>& t) { return !t->IsActive() || t->IsNested(); });
}

int TweenManager::Kill(const Lifetime& target, bool complete) {
    std::vector<std::shared_ptr<Tween>> victims;  // _scratch may be in use: Kill can come from a callback
    for (auto& t : _roots)
        if (t->IsActive() && !t->IsNested() && (t->TargetKey() == &target || t->TargetOwnerKey() == &target))
            victims.push_back(t);
    for (auto& t : victims) t->Kill(complete);
    Compact();
    // Counts the tweens picked before the first kill, including one that another's callback ended
    // in between.
    return static_cast<int>(victims.size());
}

int TweenManager::KillAll(bool complete) {
    std::vector<std::shared_ptr<Tween>> victims;
    for (auto& t : _roots)
        if (t->IsActive() && !t->IsNested()) victims.push_back(t);
    for (auto& t : victims) t->Kill(complete);
    Compact();
    return static_cast<int>(victims.size());
}

bool TweenManager::IsTweening(const Lifetime& target) const {
    return std::any_of(_roots.begin(), _roots.end(), [&](const std::shared_ptr<Tween>& t) {
        return t->IsActive() && !t->IsNested() && t->TargetAlive() &&
               (t->TargetKey() == &target || t->TargetOwnerKey() == &target);
    });
}

std::size_t TweenManager::ActiveCount() const {
    return static_cast<std::size_t>(
        std::count_if(_roots.begin(), _roots.end(),
                      [](const std::shared_ptr<Tween>& t) { return t->IsActive() && !t->IsNested(); }));
}

}  // namespace gf
