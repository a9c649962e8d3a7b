#pragma once

#include "engine/core/component.h"
#include "engine/core/tree_revision.h"

namespace gf {

class Object;

// Fades, disables or makes click-through a whole subtree.
class CanvasGroup : public Component {
public:
    CanvasGroup() { AddTag(kTagCanvasGroup); }

    float Alpha() const { return _alpha; }
    void SetAlpha(float a) {
        if (a == _alpha) return;
        _alpha = a;
        MarkAppearanceChanged();
    }
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool v) { _interactable = v; }
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool v) { _blocksRaycasts = v; }
    bool IgnoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool v) { _ignoreParentGroups = v; }

    // The product of the alphas of all enabled groups on the object and its ancestors.
    static float EffectiveAlpha(const Object& object);
    // False when an enabled group on the way up says false, stopping at (and including) the first
    // group that ignores parent groups.
    static bool EffectiveInteractable(const Object& object);
    static bool EffectiveBlocksRaycasts(const Object& object);

private:
    float _alpha = 1;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

}  // namespace gf
