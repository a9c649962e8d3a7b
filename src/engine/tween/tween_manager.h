#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/lifetime.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween_handle.h"

namespace gf {

// Plays the root tweens: once per frame, at the tween phase, each advances by the frame's delta
// (scaled, or unscaled for tweens that ignore the time scale) x its own time scale. Tweens whose
// target has been destroyed are killed without completing. Tweens added while the manager is
// running start on the next frame.
class TweenManager final : public EngineSystem {
public:
    TweenManager() = default;
    ~TweenManager() override;

    static TweenManager& Of(Engine& engine) { return engine.GetSystem<TweenManager>(); }

    // Starts playing `tween` as a root tween (factories call this).
    template <class T>
    Handle<T> Play(std::shared_ptr<T> tween) {
        if (tween) _roots.push_back(tween);
        return Handle<T>(std::move(tween));
    }
    // A new, empty sequence; it plays from the next tween phase on.
    Handle<Sequence> CreateSequence() { return Play(std::make_shared<Sequence>()); }

    // Kills the root tweens of `target` (for an object, also those of its components); returns how
    // many. With `complete` they jump to their end first.
    int Kill(const Lifetime& target, bool complete = false);
    int KillAll(bool complete = false);
    bool IsTweening(const Lifetime& target) const;
    std::size_t ActiveCount() const;

    void OnFrame(FramePhase phase, Engine& engine) override;

private:
    void Compact();

    std::vector<std::shared_ptr<Tween>> _roots;
    std::vector<std::shared_ptr<Tween>> _scratch;
};

}  // namespace gf
