/*
 * Flips a two-state switch on a click and shows the state through a graphic's alpha, with the
 * state stored and shown before listeners hear of it.
 */
#include "engine/ui/toggle.h"

#include "engine/ui/graphic.h"

namespace gf {

void Toggle::SetIsOn(bool on) {
    if (on == _isOn) return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Raise(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    _isOn = on;
    ShowState();
}

void Toggle::SetCheckGraphic(Graphic* graphic) {
    _graphic = graphic;
    ShowState();
}

void Toggle::ShowState() {
    if (_graphic) _graphic->SetAlpha(_isOn ? 1.0f : 0.0f);
}

bool Toggle::OnPointerDown(const PointerEventData&) {
    _pressInteractable = IsInteractable();
    return true;
}

bool Toggle::OnPointerClick(const PointerEventData&) {
    // Must be interactable at both press and click, so enabling it mid-press flips nothing.
    if (_pressInteractable && IsInteractable()) SetIsOn(!_isOn);
    _pressInteractable = false;
    return true;
}

}  // namespace gf
