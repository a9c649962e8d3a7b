#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/ref.h"

namespace gf {

class LayoutGroup;

// Rebuilds dirty layout groups at the Layout phase of every frame, outer groups first, so that a
// group placed by its parent's layout is rebuilt with its new size in the same frame.
class LayoutSystem final : public EngineSystem {
public:
    void Register(LayoutGroup& group);
    // Rebuilds every active group that needs it (the Layout phase calls this).
    void RebuildDirty();

    void OnFrame(FramePhase phase, Engine& engine) override;
    static LayoutSystem& Of(Engine& engine) { return engine.GetSystem<LayoutSystem>(); }

private:
    std::vector<Ref<LayoutGroup>> _groups;
    std::vector<std::pair<int, LayoutGroup*>> _order;  // reused every frame
    // The tree and transform revisions the last pass began at: a group's children can only have
    // changed (in number, activity or size) when one of them has moved on since.
    std::uint64_t _passTree = 0, _passTransforms = 0;
};

}  // namespace gf
