#pragma once

#include "engine/core/event.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/selectable.h"

namespace gf {

class Graphic;

// A standard on/off switch: a click flips it. The optional check graphic is shown (alpha 1) while
// on and hidden (alpha 0) while off.
class Toggle : public Selectable, public IPointerDownHandler, public IPointerClickHandler {
public:
    // Raised with the new state whenever it changes through a click or SetIsOn.
    Event<bool> onValueChanged;

    bool IsOn() const { return _isOn; }
    void SetIsOn(bool on);
    // Changes the state and its look without raising onValueChanged.
    void SetIsOnWithoutNotify(bool on);

    Graphic* CheckGraphic() const { return _graphic; }
    void SetCheckGraphic(Graphic* graphic);

    bool OnPointerDown(const PointerEventData& eventData) override;
    bool OnPointerClick(const PointerEventData& eventData) override;

private:
    void ShowState();

    bool _isOn = false;
    bool _pressInteractable = false;
    Graphic* _graphic = nullptr;
};

}  // namespace gf
