#include "engine/ui/layout_system.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/core/rect_transform.h"
#include "engine/core/tree_revision.h"
#include "engine/ui/layout_group.h"

namespace gf {

void LayoutSystem::Register(LayoutGroup& group) {
    _groups.emplace_back(&group);
}

void LayoutSystem::OnFrame(FramePhase phase, Engine&) {
    if (phase == FramePhase::Layout) RebuildDirty();
}

namespace {
int Depth(const Object& o) {
    int d = 0;
    for (const Object* p = o.Parent(); p; p = p->Parent()) ++d;
    return d;
}
}  // namespace

void LayoutSystem::RebuildDirty() {
    std::erase_if(_groups, [](const Ref<LayoutGroup>& g) { return g.Expired(); });
    if (_groups.empty()) return;
    const std::uint64_t tree = TreeRevision(), transforms = TransformRevision();
    if (tree == _passTree && transforms == _passTransforms &&
        std::none_of(_groups.begin(), _groups.end(), [](const Ref<LayoutGroup>& g) { return g->IsDirty(); }))
        return;
    _passTree = tree;
    _passTransforms = transforms;
    // Outer groups first: placing a child that carries a group resizes it, which marks it dirty.
    // Rebuilding only moves rectangles (destroys wait for the frame's end), so plain pointers hold.
    _order.clear();
    for (auto& g : _groups) _order.emplace_back(Depth(g->GetObject()), g.Get());
    // Insertion sort: stable like std::stable_sort, but without its scratch buffer every frame.
    for (std::size_t i = 1; i < _order.size(); ++i)
        for (std::size_t j = i; j > 0 && _order[j - 1].first > _order[j].first; --j)
            std::swap(_order[j - 1], _order[j]);
    for (auto& [depth, g] : _order)
        if (g->IsActiveAndEnabled()) g->RebuildIfNeeded();
}

}  // namespace gf
