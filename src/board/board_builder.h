#pragma once

#include <string>

#include "board/cell.h"
#include "board/highlight.h"
#include "engine/core/math.h"
#include "ui/theme.h"

namespace gf {

class Board;
class BoardContainer;
class GridLayoutGroup;
class Object;
class RectTransform;
struct ConfigurationData;

// The look of the main scene's board.
struct BoardStyle {
    Color cardColor = kTheme.colors.boardCard;
    float cardRadius = kTheme.radii.card;
    Color cardShadowColor = kTheme.shadows.board.color;
    Vec2 cardShadowOffset = kTheme.shadows.board.offset;
    float cardShadowBlur = kTheme.shadows.board.blur;
    int margin = 20;  // grid layout margins on every side
    std::string font = kTheme.fonts.bold;
    // The letter takes fontWeight / (fontWeight + paddingWeight) of its cell; bars the same height.
    float fontWeight = 4;
    float paddingWeight = 1;
    // How far the letter's text overhangs its square on every edge, as a share of the square.
    float glyphOverhang = 0.11f;
    int selectedCharactersOffsetY = 70;
};

// What BuildBoard made, for the scene to wire up.
struct BoardParts {
    Object* container = nullptr;  // place and size this one (the board fills it from the top)
    BoardContainer* boardContainer = nullptr;
    Board* board = nullptr;
    GridLayoutGroup* gridLayoutGroup = nullptr;
    // The anchor above which the selected-letters panel floats (child of the board, at its top).
    RectTransform* selectedCharacters = nullptr;
    CellTemplate cellTemplate;
    HighlightTemplate highlightTemplate;
};

// A letter cell: square rectangle, inset Roboto Bold letter that best-fits its square, no pointer hits.
CellTemplate MakeCellTemplate(const ConfigurationData& configurationData, const BoardStyle& style = {});
// A rounded bar (pivot at its centre, a RoundedImage), no pointer hits.
HighlightTemplate MakeHighlightTemplate();

// Builds under `parent`: the container (stretched over `parent`; the caller places it), the board
// with its white rounded card and fader, the grid with its layout (column by column, from the
// upper left, inside the margins), and above it the highlights, reveal and overlay layers, in that
// drawing order. Sparkles get the configuration record too.
BoardParts BuildBoard(Object& parent, const ConfigurationData& configurationData,
                      const BoardStyle& style = {});

}  // namespace gf
