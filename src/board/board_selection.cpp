/*
 * Turns pointer input into a straight run of selected cells and a bar drawn over them, and settles
 * what happens when the drag ends. A press starts a drag context, each move rebuilds the run from
 * the press point to the pointer, and the release asks the confirmer whether the run is a word. A
 * found word keeps its bar and pops copies of bar and letters on the overlay; a refused one loses
 * its bar. Positions are worked out in layout coordinates, while selected values store grid
 * coordinates, with FlipY converting between the two.
 */
#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <vector>

#include "board/board.h"
#include "content/configuration_data.h"
#include "engine/core/object.h"
#include "engine/core/rect_transform.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/log/format.h"
#include "engine/log/log.h"
#include "engine/tween/tweens.h"
#include "engine/ui/grid_layout_group.h"
#include "ui/rounded_image.h"

namespace gf {

namespace {
bool Contains(const Board::Selection& selection, const Board::SelectedValue& value) {
    return std::find(selection.begin(), selection.end(), value) != selection.end();
}

// Starts a fade on each letter towards its selected or deselected colour; entries without a cell
// are skipped.
void FadeAll(const Board::Selection& selection, bool selected) {
    for (const Board::SelectedValue& value : selection) {
        if (!value.Cell) continue;
        if (selected)
            value.Cell->GetSelectedAnimation();
        else
            value.Cell->GetDeselectedAnimation();
    }
}
}  // namespace

// Asked only on a press: a drag that began inside the mask may leave it, and the masked
// coordinates then keep the selection on the taught cells. The negated test also lets a NaN size
// count as no mask.
bool Board::MaskAccepts(Vec2 screenPosition) const {
    const RectTransform* mask = _tutorial->HighlightMask();
    if (!mask) return true;
    Vec2 size = mask->Size();
    if (!(size.x > 0 && size.y > 0)) return true;
    return mask->ContainsScreenPoint(screenPosition);
}

// Only pointer 0 can start a drag, so a second finger cannot disturb the one in progress. The idle
// timer stops here and starts again on release.
bool Board::OnPointerDown(const PointerEventData& eventData) {
    if (!_inputEnabled || eventData.pointerId != 0) return false;
    if (!MaskAccepts(eventData.pressPosition)) return false;
    StopIdleRoutine();
    PointerDown.Raise();
    // Only a drag that began is one: a press that throws here (off the grid) must not leave the
    // board waiting for a release that will never end it.
    DragBegin(Vec3(eventData.pressPosition), _dragContext, true);
    _inputting = true;
    return true;
}

bool Board::OnDrag(const PointerEventData& eventData) {
    if (!_inputEnabled || !_inputting || eventData.pointerId != 0) return false;
    Drag(Vec3(eventData.position), Vec3(eventData.pressPosition), _dragContext, true);
    return true;
}

bool Board::OnPointerUp(const PointerEventData& eventData) {
    if (!_inputEnabled || !_inputting || eventData.pointerId != 0) return false;
    // Cleared before DragEnd, so the board no longer counts as being dragged while the confirmer
    // and the event handlers run.
    _inputting = false;
    DragEnd(true, _dragContext);
    StartIdleRoutine();
    PointerUp.Raise();
    return true;
}

void Board::DragBegin(Vec3 position, DragContext& context, bool playSound) {
    if (playSound) PlaySound(_refs.configurationData->sound.characterSelect);
    CoordinatesInt c = GetCellCoordinates(position);
    // With a mask set, a press on any cell starts from the nearest masked one.
    if (!_maskedCoordinates.empty()) c = GetClosestMaskedCoordinates(c);
    if (context.highlight) context.highlight->Destroy();
    // The bar comes before the event and the letter colours, as both take their colour from it,
    // and a revealed first cell can give it the marker's colour.
    context.highlight = CreateCellHighlight(c, false);
    ClearSelectedValues(context);
    AddSelectedValue(context, c);
    RaiseValuesSelected(context.selectedValues, context.highlight->GetColor());
    Color letters = LetterColorOn(context.highlight->GetColor());
    for (const SelectedValue& value : context.selectedValues)
        if (value.Cell) value.Cell->SetSelectedLetterColor(letters);
    FadeAll(context.selectedValues, true);
}

void Board::Drag(Vec3 position, Vec3 pressPosition, DragContext& context, bool playSound) {
    CoordinatesInt p = GetCellCoordinates(pressPosition);
    CoordinatesInt q = GetCellCoordinates(position);
    if (!_maskedCoordinates.empty()) {
        q = GetClosestMaskedCoordinates(q);
        p = GetClosestMaskedCoordinates(p);
    }
    int dx = q.x - p.x;
    int dy = q.y - p.y;
    int degrees = SnappedDegrees(dx, dy);
    int n = std::max(std::abs(dx), std::abs(dy));

    // The old run moves into a member and stays readable for the comparisons below while the
    // context is filled anew.
    _previousSelection.swap(context.selectedValues);
    const Selection& previous = _previousSelection;
    ClearSelectedValues(context);
    AddSelectedValue(context, p);
    CoordinatesInt last = p;
    if (n > 0) {
        CoordinatesInt d = DegreesToDirection8(degrees);
        for (int i = 0; i < n; ++i) {
            CoordinatesInt next = last + d;
            // A snapped run can point past the grid: in the example above, with only three rows,
            // it stops at (2,2). The bar ends there too, since it is measured to the last cell
            // added.
            if (!IsInRange(next.x, 0, Columns()) || !IsInRange(next.y, 0, Rows())) break;
            AddSelectedValue(context, next);
            last = next;
        }
    }

    // Only cells that left or joined the run get a new fade; restarting the others on every move
    // would keep their colours from settling.
    for (const SelectedValue& value : previous)
        if (value.Cell && !Contains(context.selectedValues, value)) value.Cell->GetDeselectedAnimation();
    for (const SelectedValue& value : context.selectedValues)
        if (value.Cell && !Contains(previous, value)) {
            // Set before the fade starts, because the fade heads for the colour the cell holds at
            // that moment.
            if (context.highlight) value.Cell->SetSelectedLetterColor(LetterColorOn(context.highlight->GetColor()));
            value.Cell->GetSelectedAnimation();
        }

    // Sounds when the run gets longer or shorter; swinging it to another direction at the same
    // length is silent.
    if (playSound && context.selectedValues.size() != previous.size())
        PlaySound(_refs.configurationData->sound.characterSelect);

    if (context.highlight) {
        RaiseValuesSelected(context.selectedValues, context.highlight->GetColor());
        Vec3 localPosition;
        Vec2 size;
        int angle = 0;
        GetHighlightParameters(p, last, localPosition, size, angle);
        context.highlight->UpdateHighlight(localPosition, size.x, static_cast<float>(angle));
    }
}

void Board::RaiseValuesSelected(const Selection& values, Color color) {
    // Handlers are given a copy, as one may end the drag while the event runs; a raise from inside
    // a handler makes its own.
    if (_raisingSelection) {
        Selection copy = values;
        ValuesSelected.Raise(copy, color);
        return;
    }
    // Marks the member list as in use. A nested raise that refilled it would change the selection
    // under the handlers still reading it.
    _raisingSelection = true;
    _raisedSelection.assign(values.begin(), values.end());
    ValuesSelected.Raise(_raisedSelection, color);
    _raisingSelection = false;
}

// Plays a puff forward, then backward, and destroys its copy once it is back at the start. The
// time scale is 1/outDuration, so the puff's tweens must last one second for the way out to take
// outDuration: 0.25 s gives a scale of 4. outDuration must not be zero.
void Board::PlayFoundPuff(Handle<Sequence> puff, float outDelay, float outDuration, Object* copy,
                          std::function<void()> whenIn) {
    Ref<Object> target = copy;
    Tween* tween = puff.Get();
    // Without this the tween would be killed on completion and could not be played backward.
    puff->SetAutoKill(false);
    puff->OnComplete([tween, outDelay, outDuration, whenIn = std::move(whenIn)] {
        if (whenIn) whenIn();
        tween->SetDelay(outDelay);
        tween->SetTimeScale(1 / outDuration);
        tween->PlayBackwards();
    });
    puff->OnRewind([tween, target] {
        tween->Pause();
        if (Object* object = target.Get()) object->Destroy();
    });
}

// Finds the largest scale up to the wanted one that keeps all corners on the card when they grow
// about the pivot. With a card from -100 to 100, the middle at 40 and a corner at 80, the reach is
// 40 and the room 60, so a wanted 2 becomes 1.5.
float Board::ScaleInside(const std::vector<Vec3>& corners, Vec3 pivot, const RectTransform& card,
                         float wanted) {
    const gf::Rect bounds = card.GetRect();
    const Vec3 middle = card.InverseTransformPoint(pivot);
    float scale = wanted;
    for (const Vec3& world : corners) {
        const Vec3 corner = card.InverseTransformPoint(world);
        // Per axis: middle + scale * (corner - middle) must stay within the card's span.
        const float reach[2] = {corner.x - middle.x, corner.y - middle.y};
        const float low[2] = {bounds.x - middle.x, bounds.y - middle.y};
        const float high[2] = {bounds.x + bounds.width - middle.x, bounds.y + bounds.height - middle.y};
        for (int axis = 0; axis < 2; ++axis) {
            // A corner level with the middle does not move on this axis, so it sets no limit;
            // skipping it also avoids dividing by almost zero.
            if (reach[axis] > 1e-4f) scale = std::min(scale, high[axis] / reach[axis]);
            if (reach[axis] < -1e-4f) scale = std::min(scale, low[axis] / reach[axis]);
        }
    }
    // Never shrinks: a bar that already touches or crosses the card's edge keeps its size.
    return std::max(1.0f, scale);
}

// Ends a drag. Without confirm it only cancels: the letters fade back, the bar is destroyed and
// listeners get an empty selection.
void Board::DragEnd(bool confirm, DragContext& context) {
    FadeAll(context.selectedValues, false);

    bool found = false;
    if (confirm) {
        // The confirmer reads a copy, so its list stays whole even if the context changes during
        // the call.
        Selection selection = context.selectedValues;
        try {
            found = _selectionConfirmer->ValuesSelectedConfirmed(selection);
        } catch (...) {
            // A failing answer must not leave a bar behind: treat it as a refused selection.
            LogError(Format("Board: confirming the selection failed: {0}",
                            DescribeException(std::current_exception())));
            found = false;
        }
        const ConfigurationData::Highlight& config = _refs.configurationData->highlight;
        // Puff tweens last one second, so this makes them take the configured time: 0.2 s gives a
        // scale of 5.
        float inScale = 1 / config.wordFoundPuffInDuration;
        if (found) {
            // The kept word's letters rest in the colour that reads on its bar, without a detour
            // through the grid's colour.
            if (context.highlight) {
                Color letters = LetterColorOn(context.highlight->GetColor());
                for (const SelectedValue& value : context.selectedValues) {
                    if (!value.Cell) continue;
                    // The resting colour must be set first, since the deselected fade then
                    // replaces the one started at the top of this method and heads for it.
                    value.Cell->SetRestingLetterColor(letters);
                    value.Cell->GetDeselectedAnimation();
                }
            }
            Object& overlay = _refs.overlayRectTransform->GetObject();
            float barAngle = 0;
            // The pop grows the bar and its letters about the bar's middle, as far as the card allows.
            float puffScale = 2.0f;
            if (context.highlight) {
                Highlight* barCopy = context.highlight->Clone(overlay);
                barAngle = context.highlight->Angle();
                // The bar and each letter's square grow about the bar's middle.
                std::vector<Vec3> corners;
                for (const Vec3& corner : barCopy->GetRectTransform().GetWorldCorners()) corners.push_back(corner);
                for (const SelectedValue& value : context.selectedValues)
                    if (value.Cell)
                        for (const Vec3& corner : value.Cell->GetRectTransform().GetWorldCorners())
                            corners.push_back(corner);
                // Measured while bar and letters still have their normal size, and shared by all
                // the puffs so that the letters stay lined up with the bar.
                puffScale = ScaleInside(corners, barCopy->GetRectTransform().WorldPosition(),
                                        *_refs.overlayRectTransform, puffScale);
                PlayShineAnimation();
                // The letters may be gone by the time the bar has popped (the level can end).
                std::vector<Ref<Cell>> kept;
                for (const SelectedValue& value : context.selectedValues) kept.emplace_back(value.Cell);
                Handle<Sequence> puff = barCopy->GetPuffAnimation(puffScale);
                puff->SetDelay(config.wordFoundPuffInDelay);
                puff->SetTimeScale(inScale);
                PlayFoundPuff(puff, config.wordFoundPuffOutDelay, config.wordFoundPuffOutDuration,
                              &barCopy->GetObject(), [kept] {
                                  for (const Ref<Cell>& cell : kept)
                                      if (Cell* c = cell.Get()) c->GetDeselectedAnimation();
                              });
            } else {
                PlayShineAnimation();
            }
            int count = static_cast<int>(context.selectedValues.size());
            for (int i = 0; i < count; ++i) {
                Cell* cell = context.selectedValues[i].Cell;
                if (!cell) continue;
                Cell* copy = cell->Clone(overlay);
                copy->SetColor(Color::White());
                // The index and count place the letter along the bar and the angle gives the bar's
                // direction, so the copies spread out with it.
                Handle<Sequence> puff = copy->GetPuffAnimation(i, count, barAngle, puffScale);
                puff->SetDelay(config.wordFoundPuffInDelay);
                puff->SetTimeScale(inScale);
                PlayFoundPuff(puff, config.wordFoundPuffOutDelay, config.wordFoundPuffOutDuration,
                              &copy->GetObject(), {});
            }
            // Moves on only for a found word, so a refused drag leaves the next bar the same
            // colour.
            AdvanceHighlightColor();
            if (context.highlight) {
                _highlights.push_back(context.highlight);
                // Values hold grid coordinates, while laid bars are kept in layout coordinates,
                // hence the flip back.
                if (!context.selectedValues.empty())
                    KeepBarLaid(context.highlight, FlipY(context.selectedValues.front().Coordinates),
                                FlipY(context.selectedValues.back().Coordinates));
            }
        } else {
            FadeAll(context.selectedValues, false);
        }
    }

    if (!found && context.highlight) context.highlight->Destroy();
    // Whether the bar now belongs to the laid ones or has been destroyed, this drag must not touch
    // it again. Listeners then learn from an empty selection that the drag is over.
    context.highlight = nullptr;
    ValuesSelected.Raise(Selection{}, Color::White());
    ClearSelectedValues(context);
}

void Board::ClearSelectedValues(DragContext& context) {
    context.selectedValues.clear();
}

// Takes layout coordinates but stores the flipped grid ones, which are also those the cell is
// looked up by.
void Board::AddSelectedValue(DragContext& context, CoordinatesInt coordinates) {
    CoordinatesInt g = FlipY(coordinates);
    context.selectedValues.push_back(SelectedValue{g, GetCell(g)});
}

// Rounds to the nearest multiple of 45. In the default rounding mode nearbyint sends ties to the
// even number, so a tie goes to a horizontal or vertical line and not a diagonal: 22.5 gives 0 and
// 67.5 gives 90.
int Board::SnapDegrees(float degrees) {
    float k = degrees / 45.0f;
    return 45 * static_cast<int>(std::nearbyint(static_cast<double>(k)));
}

// The result lies between -180 and 180; a step of (-1,-1) gives -135, which DegreesToDirection8
// turns into 225. Two equal cells have no direction and count as 0.
int Board::SnappedDegrees(int dx, int dy) {
    if (dx == 0 && dy == 0) return 0;
    float theta = std::atan2(static_cast<float>(dy), static_cast<float>(dx)) * kRad2Deg;
    return SnapDegrees(theta);
}

// Accepts any multiple of 45, negative ones and full turns included; anything else, such as 30,
// throws.
CoordinatesInt Board::DegreesToDirection8(int degrees) {
    while (degrees < 0) degrees += 360;
    while (degrees >= 360) degrees -= 360;
    switch (degrees) {
        case 0:
            return DirectionRight;
        case 45:
            return DirectionRightUp;
        case 90:
            return DirectionUp;
        case 135:
            return DirectionLeftUp;
        case 180:
            return DirectionLeft;
        case 225:
            return DirectionLeftDown;
        case 270:
            return DirectionDown;
        case 315:
            return DirectionRightDown;
        default:
            throw std::invalid_argument(Format("Invalid degrees {0}", degrees));
    }
}

// The bar runs between the two cells' centres plus one cell, less the padding at both ends. With
// cells of 100, padding 10 and centres 300 apart, it is 380 long and 80 thick. When both cells are
// the same, this gives the one-cell bar that CreateCellHighlight makes.
void Board::GetHighlightParameters(CoordinatesInt first, CoordinatesInt last, Vec3& localPosition, Vec2& size,
                                   int& angle) const {
    angle = SnappedDegrees(last.x - first.x, last.y - first.y);
    Vec3 a = GetCellLocalPosition(first);
    Vec3 b = GetCellLocalPosition(last);
    Vec2 cell = _refs.gridLayoutGroup->CellSize();
    float distance = (b.xy() - a.xy()).Length();
    size.x = distance + cell.x - 2 * CalculatePadding(cell.x);
    size.y = cell.y - 2 * CalculatePadding(cell.y);
    localPosition = (a + b) * 0.5f;
}

void Board::GetWordWorldPositons(CoordinatesInt first, CoordinatesInt last, Vec3& firstPosition,
                                 Vec3& lastPosition) const {
    firstPosition = GetCellWorldPosition(first);
    lastPosition = GetCellWorldPosition(last);
}

// Lists the cells of a straight line in layout coordinates: (0,2) to (3,2) gives four, and equal
// ends give one. The cells are not checked against the grid, so both ends must lie in it on one of
// the eight directions.
void Board::SetMask(CoordinatesInt first, CoordinatesInt last) {
    _maskedCoordinates.clear();
    _maskedCoordinates.push_back(first);
    int dx = last.x - first.x;
    int dy = last.y - first.y;
    int n = std::max(std::abs(dx), std::abs(dy));
    if (n >= 1) {
        CoordinatesInt d = DegreesToDirection8(SnappedDegrees(dx, dy));
        for (int i = 1; i <= n; ++i) _maskedCoordinates.push_back(first + d * i);
    }
}

// Returns the masked cell nearest in a straight line; with the mask (0,2) to (3,2), (2,0) becomes
// (2,2). On a tie the cell listed first wins, and without a mask the input comes back unchanged.
CoordinatesInt Board::GetClosestMaskedCoordinates(CoordinatesInt c) const {
    if (_maskedCoordinates.empty()) return c;
    CoordinatesInt best = _maskedCoordinates.front();
    float bestDistance = -1;
    for (CoordinatesInt m : _maskedCoordinates) {
        float dx = static_cast<float>(m.x - c.x);
        float dy = static_cast<float>(m.y - c.y);
        float distance = std::sqrt(dx * dx + dy * dy);
        if (bestDistance < 0 || distance < bestDistance) {
            best = m;
            bestDistance = distance;
        }
    }
    return best;
}

// Makes a one-cell bar at a layout coordinate. A drag's bar stays provisional until DragEnd, while
// a reveal's bar is final at once, so it uses up its colour and is recorded as laid here.
Highlight* Board::CreateCellHighlight(CoordinatesInt coordinates, bool reveal) {
    RectTransform& layer = reveal ? *_refs.revealRectTransform : *_refs.highlightsRectTransform;
    Highlight* bar = _refs.highlightTemplate(layer.GetObject());
    Color color = CurrentHighlightColor();
    if (_revealMarkers->IsCellRevealed(coordinates)) color = _revealMarkers->GetHighlightColor(coordinates);
    Vec2 cell = _refs.gridLayoutGroup->CellSize();
    bar->Initialize(GetCellLocalPosition(coordinates), cell.x - 2 * CalculatePadding(cell.x),
                    cell.y - 2 * CalculatePadding(cell.y), color);
    if (reveal) {
        AdvanceHighlightColor();
        KeepBarLaid(bar, coordinates, coordinates);
    }
    return bar;
}

// Has no end of its own: Idle is raised again after each further wait until StopIdleRoutine ends
// it.
Routine Board::IdleRoutine() {
    while (true) {
        co_await Wait(kIdleSeconds);
        Idle.Raise();
    }
}

// Stopping first restarts the wait and keeps two routines from running side by side.
void Board::StartIdleRoutine() {
    StopIdleRoutine();
    _idleRoutine = StartRoutine(IdleRoutine());
}

void Board::StopIdleRoutine() {
    if (_idleRoutine) StopRoutine(_idleRoutine);
    // Clearing the handle makes a second stop do nothing.
    _idleRoutine = {};
}

}  // namespace gf
