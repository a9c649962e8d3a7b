/*
 * Combines the canvas groups on an object and its ancestors, walking the parents afresh on each
 * call. Alpha multiplies all the way up, whereas the interactable and raycast answers share Walk,
 * which can end early. Disabled groups are skipped in both.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/object.h"

namespace gf {

float CanvasGroup::EffectiveAlpha(const Object& object) {
    // Stays 1 when no group is found; two nested groups at 0.5 give 0.25.
    float alpha = 1;
    for (const Object* o = &object; o; o = o->Parent()) {
        if (!(o->ComponentTags() & kTagCanvasGroup)) continue;
        for (auto& c : o->Components())
            if ((c->Tags() & kTagCanvasGroup) && c->Enabled())
                alpha *= static_cast<const CanvasGroup*>(c.get())->_alpha;
    }
    return alpha;
}

namespace {
template <class Pick>
bool Walk(const Object& object, Pick pick) {
    for (const Object* o = &object; o; o = o->Parent()) {
        if (!(o->ComponentTags() & kTagCanvasGroup)) continue;
        bool stop = false;
        for (auto& c : o->Components()) {
            if (!(c->Tags() & kTagCanvasGroup) || !c->Enabled()) continue;
            auto* g = static_cast<const CanvasGroup*>(c.get());
            if (!pick(*g)) return false;
            if (g->IgnoreParentGroups()) stop = true;
        }
        // Checked after the component loop, so other groups on the same object still get their say
        // before the parents are cut off.
        if (stop) break;
    }
    return true;
}
}  // namespace

bool CanvasGroup::EffectiveInteractable(const Object& object) {
    return Walk(object, [](const CanvasGroup& g) { return g.Interactable(); });
}

bool CanvasGroup::EffectiveBlocksRaycasts(const Object& object) {
    return Walk(object, [](const CanvasGroup& g) { return g.BlocksRaycasts(); });
}

}  // namespace gf
