#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/lifetime.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween_handle.h"
#include "engine/tween/tween_pool.h"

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
    Handle<Sequence> CreateSequence() { return Play(Make<Sequence>(_pool)); }
    // A new tween (not yet playing) whose memory comes from this manager's pool: the factories
    // make their tweens here, so that replaying an animation reuses the memory of the last one.
    template <class T, class... Args>
    std::shared_ptr<T> Make(Args&&... args) {
        return std::allocate_shared<T>(TweenAllocator<T>(_pool), std::forward<Args>(args)...);
    }
    const std::shared_ptr<TweenPool>& Pool() const { return _pool; }

    // Kills the root tweens of `target` (for an object, also those of its components); returns how
    // many. With `complete` they jump to their end first.
    int Kill(const Lifetime& target, bool complete = false);
    int KillAll(bool complete = false);
    bool IsTweening(const Lifetime& target) const;
    std::size_t ActiveCount() const;

    void OnFrame(FramePhase phase, Engine& engine) override;

private:
    void Compact();

    std::shared_ptr<TweenPool> _pool = std::make_shared<TweenPool>();
    std::vector<std::shared_ptr<Tween>> _roots;
    std::vector<std::shared_ptr<Tween>> _scratch;
};

}  // namespace gf
