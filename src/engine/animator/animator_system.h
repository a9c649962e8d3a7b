#pragma once

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/ref.h"

namespace gf {

class Animator;

// Ticks every active animator once per frame at the animator phase, in the order they were created.
class AnimatorSystem final : public EngineSystem {
public:
    static AnimatorSystem& Of(Engine& engine) { return engine.GetSystem<AnimatorSystem>(); }

    void Register(Animator& animator);
    void OnFrame(FramePhase phase, Engine& engine) override;
    std::size_t Count() const { return _animators.size(); }

private:
    std::vector<Ref<Animator>> _animators;
    std::vector<Ref<Animator>> _scratch;
};

}  // namespace gf
