/*
 * Answers whether a widget may react now, asking afresh on each call and caching nothing.
 */
#include "engine/ui/selectable.h"

#include "engine/core/object.h"
#include "engine/ui/canvas_group.h"

namespace gf {

bool Selectable::IsInteractable() const {
    return _interactable && IsActiveAndEnabled() && CanvasGroup::EffectiveInteractable(GetObject());
}

}  // namespace gf
