#pragma once

#include "board/selected_value.h"
#include "content/coordinates_int.h"
#include "engine/core/math.h"

namespace gf {

class RectTransform;

// What the board asks of the subsystems above it. Each method has a do-nothing default, so a board
// whose seam is not bound behaves as if that subsystem were absent. The main scene binds them in
// scenes/main_scene_wiring.cpp.

// The reveal booster's markers on first letters, by layout coordinates.
class IRevealMarkers {
public:
    virtual ~IRevealMarkers() = default;
    virtual bool IsCellRevealed(CoordinatesInt /*layout*/) const { return false; }
    // The marker's colour; asked only for a revealed cell.
    virtual Color GetHighlightColor(CoordinatesInt /*layout*/) const { return Color::White(); }
};

// The tutorial as the board sees it: the colour of the next bar, and the mask over the taught word.
class IBoardTutorial {
public:
    virtual ~IBoardTutorial() = default;
    // Told the colour the next bar will take.
    virtual void SetColor(Color /*color*/) {}
    // While this rectangle has a positive size, presses outside it are refused; null: no mask.
    virtual const RectTransform* HighlightMask() const { return nullptr; }
};

// The word check as the board sees it: asked when a player's drag ends. Unbound, every selection
// is refused.
class ISelectionConfirmer {
public:
    virtual ~ISelectionConfirmer() = default;
    // True means the selection is a word and is now found.
    virtual bool ValuesSelectedConfirmed(const BoardSelection& /*selection*/) { return false; }
};

}  // namespace gf
