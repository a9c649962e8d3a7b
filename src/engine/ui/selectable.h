#pragma once

#include "engine/core/component.h"

namespace gf {

// The common part of pressable widgets: the interactable switch, which the canvas groups above
// can override (any of them not interactable makes the widget not interactable).
class Selectable : public Component {
public:
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool v) { _interactable = v; }
    // Own flag, canvas groups, and active and enabled.
    bool IsInteractable() const;

private:
    bool _interactable = true;
};

}  // namespace gf
