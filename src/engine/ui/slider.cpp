/*
 * Keeps one value inside a range and shows it by moving the anchors of the fill and handle. Value,
 * range and pointer changes all end in Apply, which stores the value and redraws before it raises
 * the event, so listeners find the bar up to date. Assigning a fill or handle only redraws.
 */
#include "engine/ui/slider.h"

#include <cmath>

#include "engine/core/object.h"
#include "engine/core/rect_transform.h"

namespace gf {

float Slider::Clamped(float v) const {
    // The bounds may be set in reverse, while std::clamp requires lo <= hi.
    float lo = std::min(_min, _max), hi = std::max(_min, _max);
    v = std::clamp(v, lo, hi);
    if (_wholeNumbers) v = RoundHalfEven(v);
    return v;
}

void Slider::Apply(float v, bool notify) {
    v = Clamped(v);
    // Compared after clamping: at 1 in the range 0..1, setting 5 raises nothing.
    bool changed = v != _value;
    _value = v;
    UpdateVisuals();
    if (changed && notify) onValueChanged.Raise(v);
}

void Slider::SetValue(float v) {
    Apply(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Apply(v, false);
}

float Slider::NormalizedValue() const {
    if (_max == _min) return 0;
    return Clamp01((_value - _min) / (_max - _min));
}

void Slider::SetNormalizedValue(float t) {
    SetValue(Lerp(_min, _max, Clamp01(t)));
}

void Slider::SetMinValue(float v) {
    _min = v;
    // With a maximum of 10, raising the minimum to 3 moves a value of 1 to 3 and raises the event.
    SetValue(_value);
}
void Slider::SetMaxValue(float v) {
    _max = v;
    SetValue(_value);
}
void Slider::SetWholeNumbers(bool v) {
    _wholeNumbers = v;
    SetValue(_value);
}

void Slider::SetFillRect(RectTransform* fill) {
    _fill = fill;
    UpdateVisuals();
}
void Slider::SetHandleRect(RectTransform* handle) {
    _handle = handle;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    float t = NormalizedValue();
    if (_fill) _fill->SetAnchors({0, _fill->AnchorMin().y}, {t, _fill->AnchorMax().y});
    if (_handle) _handle->SetAnchors({t, _handle->AnchorMin().y}, {t, _handle->AnchorMax().y});
}

void Slider::SetFromPointer(const PointerEventData& eventData) {
    // The fill's own width follows the value, so its parent is the steady length to measure along.
    const RectTransform* area = _fill && _fill->Parent() ? _fill->Parent() : &Rect();
    Vec2 local;
    gf::Rect r = area->GetRect();
    if (!area->TryScreenPointToLocalPoint(eventData.position, local) || r.width <= 0) return;
    // For r.x = -100 and a width of 200, a local x of 50 gives 150 / 200 = 0.75.
    SetNormalizedValue((local.x - r.x) / r.width);
}

bool Slider::OnPointerDown(const PointerEventData& eventData) {
    if (IsInteractable()) SetFromPointer(eventData);
    // Consumed even when not interactable, so the press does not pass on to handlers further up.
    return true;
}

bool Slider::OnDrag(const PointerEventData& eventData) {
    if (IsInteractable()) SetFromPointer(eventData);
    return true;
}

}  // namespace gf
