#pragma once

#include "engine/core/event.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/selectable.h"

namespace gf {

// A click (press and release on the button, both while interactable) raises onClick.
// The button takes every press that reaches it, interactable or not, so a greyed button
// does not let presses through to what lies behind it.
class Button : public Selectable,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
public:
    Event<> onClick;

    // Raises onClick as a click would, when interactable.
    void Press();
    bool IsPressed() const { return _pressedBy >= 0; }

    bool OnPointerDown(const PointerEventData& eventData) override;
    bool OnPointerUp(const PointerEventData& eventData) override;
    bool OnPointerClick(const PointerEventData& eventData) override;

protected:
    void OnDisable() override { _pressedBy = -1; }

private:
    int _pressedBy = -1;  // the pointer holding the button down, -1 when none
    bool _pressInteractable = false;
};

}  // namespace gf
