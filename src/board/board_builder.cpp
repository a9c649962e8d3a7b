/*
 * Assembles the board's object tree and the factories that make its cells and bars. BuildBoard
 * creates the card, its layers and the grid layout first, then the Board component that points to
 * them, and last the BoardContainer, which needs the board. The templates go both to the Board and
 * to the caller, so either can make matching cells and bars later. The configuration record is
 * kept by address throughout, so it must outlive everything built here.
 */
#include "board/board_builder.h"

#include "board/board.h"
#include "board/board_container.h"
#include "board/sparkles.h"
#include "content/configuration_data.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui/rounded_image.h"
#include "ui/widgets.h"

namespace gf {

namespace {

// Holds its own copy of the style, so it keeps working after the caller's style is gone; the
// configuration is only pointed to.
struct CellFactory {
    const ConfigurationData* configurationData;
    BoardStyle style;

    // Nests three objects: the cell, a letter square that Cell receives as letterRect, and a glyph
    // that overhangs that square. The overhang is relative to the square, so the glyph follows
    // when the square changes size.
    Cell* operator()(Object& parent) const {
        Object* object = parent.CreateChild("Cell");
        object->Rect().SetPivot({0.5f, 0.5f});
        Object* letter = object->CreateChild("Letter");
        letter->Rect().Stretch();
        // The text fits its line (ascender to descender) into its rectangle; a capital is about
        // 0.6 of that line. Overhanging the letter's square by a share of its side on every edge
        // makes the capitals take about 0.7 of the square, as they should, at any cell size.
        Object* glyph = letter->CreateChild("Glyph");
        // Anchors outside 0 to 1 reach past the parent. With an overhang of 0.11, a square of 100
        // gets a glyph rectangle from -11 to 111, 122 in all, and 0.6 of that is a capital about
        // 73 high.
        glyph->Rect().SetAnchors({-style.glyphOverhang, -style.glyphOverhang},
                                 {1 + style.glyphOverhang, 1 + style.glyphOverhang});
        glyph->Rect().SetSizeDelta({0, 0});
        Text* text = glyph->AddComponent<Text>();
        text->SetFont(style.font);
        text->SetBold(true);
        text->SetAlignment(HorizontalAlignment::Center, VerticalAlignment::Middle);
        text->SetWordWrapping(false);
        text->SetAutoSize(true);
        text->SetFontSizeRange(8, 400);
        text->SetRichText(false);
        text->SetRaycastTarget(false);
        text->SetColor(configurationData->cell.deselectedColor);
        Cell::Refs refs;
        refs.text = text;
        refs.letterRect = &letter->Rect();
        refs.configurationData = configurationData;
        refs.fontWeight = style.fontWeight;
        refs.paddingWeight = style.paddingWeight;
        // Each cell carries a copy of the factory that made it, so a further cell of the same kind
        // can be built from it.
        refs.factory = *this;
        return object->AddComponent<Cell>(std::move(refs));
    }
};

Highlight* BuildHighlight(Object& parent) {
    Object* object = parent.CreateChild("Highlight");
    RectTransform& rect = object->Rect();
    // Anchored and pivoted at the centre, so a bar's position counts from the middle of its layer,
    // as GetCellLocalPosition counts from the middle of the grid, and the bar turns about its own
    // middle.
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetPivot({0.5f, 0.5f});
    auto* image = object->AddComponent<RoundedImage>();
    image->SetRaycastTarget(false);
    Highlight::Refs refs;
    refs.image = image;
    refs.factory = &BuildHighlight;
    return object->AddComponent<Highlight>(std::move(refs));
}

// Layers made this way share the same rectangle and centre, so a position worked out for the grid
// also fits the bars, reveal markers and overlay.
Object* StretchedChild(Object& parent, const char* name) {
    Object* object = parent.CreateChild(name);
    object->Rect().Stretch();
    object->Rect().SetPivot({0.5f, 0.5f});
    return object;
}

}  // namespace

CellTemplate MakeCellTemplate(const ConfigurationData& configurationData, const BoardStyle& style) {
    CellTemplate result;
    result.instantiate = CellFactory{&configurationData, style};
    // The weights are repeated in the template, so that Board::CalculatePadding can ask it for the
    // inset without having a cell.
    result.fontWeight = style.fontWeight;
    result.paddingWeight = style.paddingWeight;
    return result;
}

HighlightTemplate MakeHighlightTemplate() {
    return &BuildHighlight;
}

BoardParts BuildBoard(Object& parent, const ConfigurationData& configurationData, const BoardStyle& style) {
    // Sparkles keep this record in shared state; Board::OnDestroy clears it again if it is still
    // the same one.
    Sparkles::SetConfiguationData(&configurationData);

    BoardParts parts;
    parts.cellTemplate = MakeCellTemplate(configurationData, style);
    parts.highlightTemplate = MakeHighlightTemplate();

    Object* container = StretchedChild(parent, "BoardContainer");
    parts.container = container;

    Object* boardObject = StretchedChild(*container, "Board");
    Theme::ShadowStyle shadow{style.cardShadowColor, style.cardShadowOffset, style.cardShadowBlur};
    // The card takes pointers: it is where the board's presses land.
    AddCard(*boardObject,
            {.color = style.cardColor, .radius = style.cardRadius, .shadow = &shadow, .takesPointers = true});
    auto* canvasGroup = boardObject->AddComponent<CanvasGroup>();

    // Bars sit under the letters so a selected letter shows white on its bar; the overlay's puffs
    // and sparkles go over everything.
    Object* highlights = StretchedChild(*boardObject, "Highlights");
    // Later layers are drawn over earlier ones, so the order of these calls matters: reveal
    // markers come over the found-word bars but under the letters.
    Object* reveal = StretchedChild(*boardObject, "Reveal");
    Object* grid = StretchedChild(*boardObject, "Grid");
    Object* overlay = StretchedChild(*boardObject, "Overlay");

    auto* layout = grid->AddComponent<GridLayoutGroup>();
    layout->SetPadding({style.margin, style.margin, style.margin, style.margin});
    layout->SetStartCorner(GridLayoutGroup::Corner::UpperLeft);
    // Has to agree with Board::Initialize, which takes its cells column by column from the top row
    // down.
    layout->SetStartAxis(GridLayoutGroup::StartAxis::Vertical);
    layout->SetChildAlignment(ChildAlignment::UpperLeft);
    layout->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    // No columns and no cell size means no level yet; Board::Terminate returns the layout to these
    // values.
    layout->SetConstraintCount(0);
    layout->SetCellSize({0, 0});
    parts.gridLayoutGroup = layout;

    // The selected-letters anchor hangs from the middle of the board's top edge.
    Object* top = boardObject->CreateChild("Top");
    top->Rect().SetAnchors({0.5f, 1}, {0.5f, 1});
    top->Rect().SetSizeDelta({0, 0});
    Object* selected = top->CreateChild("SelectedCharacters");
    selected->Rect().SetSizeDelta({0, 0});
    parts.selectedCharacters = &selected->Rect();

    Board::Refs refs;
    refs.configurationData = &configurationData;
    refs.cellTemplate = parts.cellTemplate;
    refs.highlightTemplate = parts.highlightTemplate;
    refs.gridLayoutGroup = layout;
    refs.gridRectTransform = &grid->Rect();
    refs.highlightsRectTransform = &highlights->Rect();
    refs.revealRectTransform = &reveal->Rect();
    refs.overlayRectTransform = &overlay->Rect();
    refs.canvasGroup = canvasGroup;
    // The layers have to exist by now, because the Board receives pointers to their rectangles.
    parts.board = boardObject->AddComponent<Board>(std::move(refs));

    BoardContainer::Refs containerRefs;
    containerRefs.board = parts.board;
    containerRefs.gridLayoutGroup = layout;
    containerRefs.selectedCharactersRectTransform = parts.selectedCharacters;
    containerRefs.selectedCharactersOffsetY = style.selectedCharactersOffsetY;
    parts.boardContainer = container->AddComponent<BoardContainer>(containerRefs);
    return parts;
}

}  // namespace gf
