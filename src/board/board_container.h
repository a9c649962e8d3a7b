#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace gf {

class Board;
class GridLayoutGroup;
class RectTransform;

// Sits on the board's parent rectangle: sizes the square cells to fit it whenever it changes size or
// a new grid is built, then lets the board fit its rectangle around the grid.
class BoardContainer : public Component {
public:
    struct Refs {
        Board* board = nullptr;
        GridLayoutGroup* gridLayoutGroup = nullptr;  // the board's grid layout
        // The anchor above which the selected-letters panel floats, and its vertical offset.
        RectTransform* selectedCharactersRectTransform = nullptr;
        int selectedCharactersOffsetY = 0;
    };

    explicit BoardContainer(Refs refs) : _refs(refs) {}

    // Sizes the cells now (nothing while the board has no cells).
    void FitCells();

protected:
    void Start() override;
    void OnRectSizeChanged() override;
    void OnDestroy() override;

private:
    Refs _refs;
    Connection _initialized;
};

}  // namespace gf
