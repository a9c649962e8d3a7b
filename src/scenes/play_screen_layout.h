#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"

namespace gf {

class Board;
class Canvas;
class GridLayoutGroup;
class RectTransform;

// Arranges the play screen for the window's shape. Portrait-like windows get the 1080 x 1920 column
// whole and centred, the board centred in the height left between the list and the booster bar; wide
// windows get the title, list and boosters in a column at the left and the board at the right. The
// canvas is scaled so the chosen arrangement fits entirely, and the board's container is sized to the
// grid so the board never leaves empty space on one side only.
class PlayScreenLayout : public Component {
public:
    struct Refs {
        Canvas* canvas = nullptr;             // the root canvas of the play screen
        RectTransform* area = nullptr;        // what the controls may cover (inside the safe area)
        RectTransform* content = nullptr;     // column holding the title, the list and the board area
        RectTransform* wordlist = nullptr;    // the list's card
        RectTransform* boardArea = nullptr;   // the board container's parent
        RectTransform* boosterBar = nullptr;  // may be null
        Board* board = nullptr;
        GridLayoutGroup* grid = nullptr;
    };

    explicit PlayScreenLayout(Refs refs) : _refs(refs) {}

    // True when the side-by-side arrangement shows the play screen larger than the portrait one.
    static bool PrefersWide(Vec2 screen);

    // Lays everything out now for the current screen and grid.
    void Arrange();

protected:
    void Awake() override;
    void Start() override;
    void Update(float deltaTime) override;
    void OnDestroy() override;

private:
    void FitCanvas();
    Vec2 BoardSize(Vec2 available) const;

    Refs _refs;
    Connection _screenChanged;
    Connection _initialized;
    bool _wide = false;
    Vec2 _arrangedArea{-1, -1};
    int _arrangedColumns = -1, _arrangedRows = -1;
};

}  // namespace gf
