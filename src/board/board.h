#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "board/board_seams.h"
#include "board/cell.h"
#include "board/highlight.h"
#include "board/selected_value.h"
#include "content/coordinates_int.h"
#include "content/level.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween_handle.h"
#include "engine/ui/pointer_handlers.h"

namespace gf {

class CanvasGroup;
class GridLayoutGroup;
class RectTransform;
struct ConfigurationData;

// The view of the level's letter grid and the controller of drag selection on it.
//
// Two ways of naming a cell, both CoordinatesInt: grid coordinates (y = row from the top; the level
// file, Cells(), SelectedValue) and layout coordinates (y = row from the bottom; every positional
// operation below). Convert with FlipY: y becomes rows - 1 - y.
class Board : public Component, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
public:
    using SelectedValue = BoardSelectedValue;
    using Selection = BoardSelection;

    // The state of one drag: its bar (or none) and the selection from the pressed cell outwards.
    struct DragContext {
        Highlight* highlight = nullptr;
        Selection selectedValues;

        bool operator==(const DragContext& other) const = default;
        std::size_t GetHashCode() const;
    };

    // Scene references, handed over once when the scene is built.
    struct Refs {
        const ConfigurationData* configurationData = nullptr;
        CellTemplate cellTemplate;
        HighlightTemplate highlightTemplate;
        GridLayoutGroup* gridLayoutGroup = nullptr;  // on the grid rectangle
        RectTransform* gridRectTransform = nullptr;
        RectTransform* highlightsRectTransform = nullptr;  // drag and found-word bars
        RectTransform* revealRectTransform = nullptr;      // reveal markers
        RectTransform* overlayRectTransform = nullptr;     // short-lived animation copies
        CanvasGroup* canvasGroup = nullptr;                // the board's fader
    };

    // The subsystems above the board that it asks (board_seams.h); an unbound one is absent.
    struct Seams {
        const IRevealMarkers* revealMarkers = nullptr;
        IBoardTutorial* tutorial = nullptr;
        ISelectionConfirmer* selectionConfirmer = nullptr;
    };

    static constexpr CoordinatesInt DirectionUp{0, 1};
    static constexpr CoordinatesInt DirectionRightUp{1, 1};
    static constexpr CoordinatesInt DirectionRight{1, 0};
    static constexpr CoordinatesInt DirectionRightDown{1, -1};
    static constexpr CoordinatesInt DirectionDown{0, -1};
    static constexpr CoordinatesInt DirectionLeftDown{-1, -1};
    static constexpr CoordinatesInt DirectionLeft{-1, 0};
    static constexpr CoordinatesInt DirectionLeftUp{-1, 1};

    static constexpr float kIdleSeconds = 10;

    explicit Board(Refs refs);
    ~Board() override;
    // Bound once by the scene's wiring, before the scene starts.
    void BindSeams(const Seams& seams);
    // As bound: null where a seam was left to its default.
    const Seams& BoundSeams() const { return _bound; }
    const Refs& GetRefs() const { return _refs; }

    // --- Events ---
    Event<> Initialized;
    Event<const RectTransform&> Resized;
    // The selection from the pressed cell and the bar's colour; (empty, opaque white) when a drag ends.
    Event<const Selection&, Color> ValuesSelected;
    Event<> PointerDown;
    Event<> PointerUp;
    Event<> Idle;

    // --- Grid and geometry ---
    // `values` in grid coordinates; `unneededCoordinates` (grid) are the cells of no word.
    void Initialize(const Level::Grid& values, const std::vector<CoordinatesInt>& unneededCoordinates);
    void Resize(const RectTransform& containerRectTransform);
    void Terminate();
    // Builds hidden cells until `count` wait for the next Initialize, which then builds none.
    void PrepareCells(int count);

    bool HasCells() const { return _hasCells; }
    // _cells[x][y] in grid coordinates; empty before Initialize and after Terminate (which hides
    // the cells for the next level to reuse).
    const std::vector<std::vector<Cell*>>& Cells() const { return _cells; }
    int Columns() const { return static_cast<int>(_cells.size()); }
    int Rows() const { return _cells.empty() ? 0 : static_cast<int>(_cells.front().size()); }
    // Grid coordinates; throws std::out_of_range outside the grid.
    Cell* GetCell(CoordinatesInt coordinates) const;
    const std::vector<CoordinatesInt>& UnneededCoordinates() const { return _unneededCoordinates; }
    // Grid <-> layout coordinates (the same flip both ways).
    CoordinatesInt FlipY(CoordinatesInt coordinates) const {
        return {coordinates.x, Rows() - 1 - coordinates.y};
    }

    // x, y of `position` are a screen point; the nearest cell, clamped into the grid (layout).
    CoordinatesInt GetCellCoordinates(Vec3 position) const;
    Vec3 GetCellLocalPosition(CoordinatesInt coordinates) const;
    Vec3 GetCellWorldPosition(CoordinatesInt coordinates) const;
    static bool IsInRange(int value, int minimumInclusive, int maximumExclusive) {
        return minimumInclusive <= value && value < maximumExclusive;
    }
    // The letter inset (and the bars' inset) for a side of `size` units.
    float CalculatePadding(float size) const { return _refs.cellTemplate.CalculatePadding(size); }

    bool InputEnabled() const { return _inputEnabled; }
    void SetInputEnabled(bool enabled) { _inputEnabled = enabled; }

    // --- Drag selection ---
    bool OnPointerDown(const PointerEventData& eventData) override;
    bool OnDrag(const PointerEventData& eventData) override;
    bool OnPointerUp(const PointerEventData& eventData) override;

    // Positions: x, y are screen points. Public so the tutorial can drive its own context.
    void DragBegin(Vec3 position, DragContext& context, bool playSound);
    void Drag(Vec3 position, Vec3 pressPosition, DragContext& context, bool playSound);
    void DragEnd(bool confirm, DragContext& context);
    void ClearSelectedValues(DragContext& context);
    void AddSelectedValue(DragContext& context, CoordinatesInt coordinates);  // layout coordinates

    // Multiples of 45 only; throws std::invalid_argument("Invalid degrees {0}") otherwise.
    static CoordinatesInt DegreesToDirection8(int degrees);
    // 45 x the direction (dx, dy) snapped to the nearest of eight, ties to even; 0 for (0, 0).
    static int SnappedDegrees(int dx, int dy);
    // 45 x (degrees / 45 rounded to the nearest whole number, ties to even).
    static int SnapDegrees(float degrees);

    // The largest scale up to `wanted`, and at least 1, at which the points `corners` (world space)
    // grown about `pivot` stay inside `card`'s rectangle: a found word's pop never runs past the
    // board's card.
    static float ScaleInside(const std::vector<Vec3>& corners, Vec3 pivot, const RectTransform& card,
                             float wanted);

    void GetHighlightParameters(CoordinatesInt firstCellCoordinates, CoordinatesInt lastCellCoordinates,
                                Vec3& localPosition, Vec2& size, int& angle) const;
    void GetWordWorldPositons(CoordinatesInt firstCellCoordinates, CoordinatesInt lastCellCoordinates,
                              Vec3& firstPosition, Vec3& lastPosition) const;

    void SetMask(CoordinatesInt firstCellCoordinates, CoordinatesInt lastCellCoordinates);
    void ResetMask() { _maskedCoordinates.clear(); }
    CoordinatesInt GetClosestMaskedCoordinates(CoordinatesInt cellCoordinates) const;
    const std::vector<CoordinatesInt>& MaskedCoordinates() const { return _maskedCoordinates; }

    // Layout coordinates; a reveal bar goes to the reveal layer and advances the palette.
    Highlight* CreateCellHighlight(CoordinatesInt coordinates, bool reveal);

    void StartIdleRoutine();
    void StopIdleRoutine();
    bool IdleRoutineRunning() const { return static_cast<bool>(_idleRoutine); }

    bool Inputting() const { return _inputting; }
    DragContext& GetDragContext() { return _dragContext; }
    // The found-word bars, in the order the words were found.
    const std::vector<Highlight*>& Highlights() const { return _highlights; }
    int HighlightColorIndex() const { return _highlightColorIndex; }
    Color CurrentHighlightColor() const;
    // The level's bar colours: the configured palette without the colours of the collection's own
    // hue (content/bar_palette.h). Set before Initialize; the whole palette until then.
    void SetCollectionColor(Color collection);
    const std::vector<Color>& Palette() const;
    // The letters' colour on a bar of that colour: white on a deep bar, the slate on a pastel one.
    Color LetterColorOn(Color bar) const;

    RectTransform& GridRectTransform() const { return *_refs.gridRectTransform; }
    RectTransform& HighlightsRectTransform() const { return *_refs.highlightsRectTransform; }
    RectTransform& RevealRectTransform() const { return *_refs.revealRectTransform; }
    RectTransform& OverlayRectTransform() const { return *_refs.overlayRectTransform; }

    // --- Effects (unit-based sequences; the game sets their speed) ---
    Handle<Sequence> GetIntroAnimation();
    // Also starts a sparkle burst over the word letters at once.
    Handle<Sequence> GetOutroAnimation();
    // Sparkles over about half of the cells of the board's drag context.
    void PlayShineAnimation();
    void PlayShakeRotationAnimation();
    void PlayShakePositionAnimation();
    // After `delay` seconds, the found words' letters hop in a ripple across the board and their
    // bars swell, pass after pass, until StopCelebration (the running pass plays out) or
    // EndCelebration (stops at once; the level's end does it).
    void PlayCelebration(float delay);
    void StopCelebration();
    void EndCelebration();
    bool Celebrating() const { return _celebrating; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Routine IdleRoutine();
    void PlaySound(const std::string& clip) const;
    void AdvanceHighlightColor();
    void TellTutorialColor() const;
    bool MaskAccepts(Vec2 screenPosition) const;
    static void PlayFoundPuff(Handle<Sequence> puff, float outDelay, float outDuration, Object* copy,
                              std::function<void()> whenIn);

    Refs _refs;
    Seams _bound;
    const IRevealMarkers* _revealMarkers;
    IBoardTutorial* _tutorial;
    ISelectionConfirmer* _selectionConfirmer;
    bool _inputEnabled = true;
    bool _inputting = false;
    int _highlightColorIndex = 0;
    std::vector<Color> _palette;
    bool _hasPalette = false;
    std::vector<CoordinatesInt> _maskedCoordinates;
    RoutineHandle _idleRoutine;
    DragContext _dragContext;
    // A drag's previous selection and the copy its handlers are given, kept so that their room is
    // reused from move to move.
    Selection _previousSelection, _raisedSelection;
    bool _raisingSelection = false;
    void RaiseValuesSelected(const Selection& values, Color color);
    std::vector<std::vector<Cell*>> _cells;
    bool _hasCells = false;
    // Cells of earlier levels, hidden under the grid in the order they were built: the next level
    // takes them before it builds new ones, so a level's first frame builds none of the cells it
    // can reuse.
    std::vector<Ref<Cell>> _spareCells;
    Cell* TakeCell(Object& grid, std::size_t& spare);
    std::vector<Highlight*> _highlights;
    std::vector<CoordinatesInt> _unneededCoordinates;
    // Where each kept bar lies (layout coordinates of its two end cells), so the bars follow the
    // cells when the board is resized.
    struct LaidBar {
        Ref<Object> object;
        Highlight* bar = nullptr;
        CoordinatesInt first, last;
    };
    void KeepBarLaid(Highlight* bar, CoordinatesInt first, CoordinatesInt last);
    void LayBarsOut();
    std::vector<LaidBar> _laidBars;
    // Sparkle bursts still running; a level's effects end with the level.
    std::vector<TweenHandle> _shineBursts;
    void PlayCelebrationPass();
    bool _celebrating = false;
    TweenHandle _celebration;
};

}  // namespace gf

template <>
struct std::hash<gf::Board::DragContext> {
    std::size_t operator()(const gf::Board::DragContext& c) const noexcept { return c.GetHashCode(); }
};
