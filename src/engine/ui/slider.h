#pragma once

#include "engine/core/event.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/selectable.h"

namespace gf {

class RectTransform;

// A left-to-right bar with a value between MinValue and MaxValue (0..1 by default). The fill rect's
// anchorMax.x (and a handle's anchors) follow the normalised value; pressing or dragging along the
// fill area (the fill rect's parent, else the slider itself) sets the value when interactable.
class Slider : public Selectable, public IPointerDownHandler, public IDragHandler {
public:
    Event<float> onValueChanged;

    float Value() const { return _value; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float NormalizedValue() const;
    void SetNormalizedValue(float t);

    float MinValue() const { return _min; }
    void SetMinValue(float v);
    float MaxValue() const { return _max; }
    void SetMaxValue(float v);
    bool WholeNumbers() const { return _wholeNumbers; }
    void SetWholeNumbers(bool v);

    RectTransform* FillRect() const { return _fill; }
    void SetFillRect(RectTransform* fill);
    RectTransform* HandleRect() const { return _handle; }
    void SetHandleRect(RectTransform* handle);

    bool OnPointerDown(const PointerEventData& eventData) override;
    bool OnDrag(const PointerEventData& eventData) override;

private:
    float Clamped(float v) const;
    void Apply(float v, bool notify);
    void UpdateVisuals();
    void SetFromPointer(const PointerEventData& eventData);

    float _min = 0, _max = 1, _value = 0;
    bool _wholeNumbers = false;
    RectTransform* _fill = nullptr;
    RectTransform* _handle = nullptr;
};

}  // namespace gf
