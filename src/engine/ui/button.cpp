#include "engine/ui/button.h"

namespace gf {

void Button::Press() {
    if (IsInteractable()) onClick.Raise();
}

bool Button::OnPointerDown(const PointerEventData& eventData) {
    _pressedBy = eventData.pointerId;
    _pressInteractable = IsInteractable();
    return true;
}

bool Button::OnPointerUp(const PointerEventData& eventData) {
    if (eventData.pointerId == _pressedBy) _pressedBy = -1;
    return true;
}

bool Button::OnPointerClick(const PointerEventData&) {
    // Interactable at both ends: a press on a greyed button never turns into a click later.
    if (_pressInteractable) Press();
    _pressInteractable = false;
    return true;
}

}  // namespace gf
