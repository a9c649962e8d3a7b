/*
 * Builds, places and clears the letter grid for one level after another, and converts between
 * points and cells. A level passes through Initialize, Resize and Terminate in that order, and
 * Resize may come again whenever the container changes. Cells move from the spares into the grid
 * and back, keeping their building order, because the layout places them by that order. The bar
 * colour is an index into the level's palette, and the tutorial is told whenever Initialize or
 * AdvanceHighlightColor sets it.
 */
#include "board/board.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "board/sparkles.h"
#include "content/bar_palette.h"
#include "content/configuration_data.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/rect_transform.h"
#include "engine/log/format.h"
#include "engine/ui/grid_layout_group.h"
#include "ui/audio.h"

namespace gf {

namespace {
// A point off the grid's plane (a collapsed board) gives NaN; it lands on the first cell.
int RoundAndClamp(float f, int count) {
    if (!std::isfinite(f)) f = 0;
    // The inner max keeps the upper bound at 0 for an empty grid, since clamp needs a range that
    // is not reversed.
    return std::clamp(RoundToInt(f), 0, std::max(count - 1, 0));
}
}  // namespace

std::size_t BoardSelectedValue::GetHashCode() const {
    // The shift makes swapped coordinates differ: (1, 2) gives 1 ^ 8 = 9 and (2, 1) gives 2 ^ 4 =
    // 6. Different values can still share a hash, as (4, 0) and (0, 1) do before the cell is mixed
    // in.
    auto hash = static_cast<std::uint32_t>(Coordinates.x) ^ (static_cast<std::uint32_t>(Coordinates.y) << 2);
    std::size_t result = hash;
    if (Cell) result ^= std::hash<const gf::Cell*>{}(Cell);
    return result;
}

std::size_t Board::DragContext::GetHashCode() const {
    std::size_t result = std::hash<const Highlight*>{}(highlight);
    // Multiplying before each addition makes the hash depend on the order of the selection, as its
    // equality does.
    for (const SelectedValue& v : selectedValues) result = result * 31 + v.GetHashCode();
    return result;
}

namespace {
const IRevealMarkers kNoRevealMarkers;
IBoardTutorial kNoTutorial;
ISelectionConfirmer kNoSelectionConfirmer;
}  // namespace

Board::Board(Refs refs)
    : _refs(std::move(refs)),
      _revealMarkers(&kNoRevealMarkers),
      _tutorial(&kNoTutorial),
      _selectionConfirmer(&kNoSelectionConfirmer) {}

// The working pointers fall back to shared do-nothing objects, so they are never null and callers
// need no check. The seams as given are kept apart, for BoundSeams to report.
void Board::BindSeams(const Seams& seams) {
    _bound = seams;
    _revealMarkers = seams.revealMarkers ? seams.revealMarkers : &kNoRevealMarkers;
    _tutorial = seams.tutorial ? seams.tutorial : &kNoTutorial;
    _selectionConfirmer = seams.selectionConfirmer ? seams.selectionConfirmer : &kNoSelectionConfirmer;
}

Board::~Board() = default;

void Board::Start() {
    // At zero scale the board can't be seen until something scales it up.
    Rect().SetLocalScale(0.0f);
    StartIdleRoutine();
}

void Board::OnDestroy() {
    StopIdleRoutine();
    // The record goes with the scene; a later burst must not read it through the static.
    if (Sparkles::GetConfigurationData() == _refs.configurationData) Sparkles::SetConfiguationData(nullptr);
}

// Terminate has to run between two levels: assigning the new grid drops the old cell pointers
// without returning them to the spares. A collection colour has to be set earlier too, because the
// starting colour is drawn from the palette here.
void Board::Initialize(const Level::Grid& values, const std::vector<CoordinatesInt>& unneededCoordinates) {
    _unneededCoordinates = unneededCoordinates;

    int colors = static_cast<int>(Palette().size());
    // With fewer than two colours the upper bound would be negative, so the draw is skipped and
    // the index is 0.
    _highlightColorIndex = colors > 1 ? GetEngine().GetRandom().Range(0, colors - 2) : 0;
    TellTutorialColor();

    int columns = values.Width();
    int rows = values.Height();
    _cells.assign(columns, std::vector<Cell*>(rows, nullptr));
    Object& grid = _refs.gridRectTransform->GetObject();
    std::string name;
    std::size_t spare = 0;
    // Columns run outside and rows inside to match the grid layout, which fills column by column;
    // swapping the loops would put the letters in the wrong places.
    for (int x = 0; x < columns; ++x) {
        for (int y = 0; y < rows; ++y) {
            Cell* cell = TakeCell(grid, spare);
            // "Cell x y", built by appends: a level's first frame names up to 120 cells.
            name.assign("Cell ");
            name.append(std::to_string(x)).append(" ").append(std::to_string(y));
            cell->GetObject().SetName(name);
            cell->Initialize(values.At(x, y));
            _cells[x][y] = cell;
        }
    }
    // Removes all the entries TakeCell has passed, in one go. That includes references to
    // destroyed cells, so the count can be larger than the number of cells reused.
    _spareCells.erase(_spareCells.begin(), _spareCells.begin() + static_cast<std::ptrdiff_t>(spare));
    _hasCells = true;
    // Raised last, so handlers find the whole grid in place.
    Initialized.Raise();
}

void Board::PrepareCells(int count) {
    // Dead references go first, otherwise they would count towards the total and too few usable
    // cells would be ready.
    std::erase_if(_spareCells, [](const Ref<Cell>& cell) { return !cell.Get(); });
    Object& grid = _refs.gridRectTransform->GetObject();
    while (static_cast<int>(_spareCells.size()) < count) {
        Cell* cell = _refs.cellTemplate.instantiate(grid);
        cell->GetObject().SetActive(false);
        _spareCells.emplace_back(cell);
    }
}

// `spare` is a cursor the caller keeps across calls, starting at 0. Destroyed spares are stepped
// over, and once the list is used up a new cell is built. The list itself is left alone, for
// Initialize to trim afterwards.
Cell* Board::TakeCell(Object& grid, std::size_t& spare) {
    // The spares lie in the grid in their building order ahead of any new cell, so the layout
    // places the taken ones in the order the level lists them.
    while (spare < _spareCells.size()) {
        if (Cell* cell = _spareCells[spare++].Get()) {
            cell->GetObject().SetActive(true);
            return cell;
        }
    }
    return _refs.cellTemplate.instantiate(grid);
}

void Board::Resize(const RectTransform& containerRectTransform) {
    Vec2 container = containerRectTransform.Size();
    RectOffset margin = _refs.gridLayoutGroup->Padding();
    float cellWidth = _refs.gridLayoutGroup->CellSize().x;
    float spareW = container.x - margin.left - margin.right - cellWidth * Columns();
    // Cells are square, so the width serves for the height as well. In a 700 by 900 container with
    // margins of 20, cells of 100 and a 6 by 8 grid, both spares are 60: 30 is left free on each
    // side and all 60 at the bottom, which keeps the board at the top.
    float spareH = container.y - margin.top - margin.bottom - cellWidth * Rows();
    Rect().SetOffsetMin({spareW / 2, spareH});
    Rect().SetOffsetMax({-spareW / 2, 0});
    // The bars are laid again only after both offsets are set, and handlers of Resized run once
    // the bars are in place.
    LayBarsOut();
    Resized.Raise(Rect());
}

void Board::Terminate() {
    _refs.gridLayoutGroup->SetCellSize({0, 0});
    _refs.gridLayoutGroup->SetConstraintCount(0);
    // The level took its cells from the front of the spares (and built any more after them), so
    // they go back ahead of those it left: the spares stay in the grid's order.
    std::vector<Ref<Cell>> spares;
    // The grid's size has to be read before _cells is cleared, because Columns and Rows are taken
    // from it.
    spares.reserve(_spareCells.size() + static_cast<std::size_t>(Columns() * Rows()));
    for (auto& column : _cells)
        for (Cell* cell : column)
            if (cell) {
                cell->Retire();
                spares.emplace_back(cell);
            }
    spares.insert(spares.end(), _spareCells.begin(), _spareCells.end());
    _spareCells = std::move(spares);
    _cells.clear();
    _hasCells = false;
    for (Highlight* highlight : _highlights) highlight->Destroy();
    _highlights.clear();
    // These records hold plain pointers to the bars just destroyed.
    _laidBars.clear();
    // The outro leaves the word cells in the selection; they are gone now.
    _dragContext.selectedValues.clear();
    // Sparkles of the last word and of the outro outlast the outro by up to two seconds; they must
    // not glitter over the next level's letters.
    for (TweenHandle& burst : _shineBursts) burst.Kill();
    _shineBursts.clear();
    EndCelebration();
    if (_refs.overlayRectTransform)
        for (auto& child : _refs.overlayRectTransform->GetObject().Children()) child->Destroy();
}

void Board::KeepBarLaid(Highlight* bar, CoordinatesInt first, CoordinatesInt last) {
    if (bar) _laidBars.push_back({&bar->GetObject(), bar, first, last});
}

void Board::LayBarsOut() {
    // The bar pointer may be used only while its object lives, so records of destroyed bars are
    // dropped before the loop.
    std::erase_if(_laidBars, [](const LaidBar& laid) { return !laid.object.Get(); });
    for (const LaidBar& laid : _laidBars) {
        Vec3 localPosition;
        Vec2 size;
        int angle = 0;
        GetHighlightParameters(laid.first, laid.last, localPosition, size, angle);
        laid.bar->UpdateHighlight(localPosition, size.x, static_cast<float>(angle));
        laid.bar->SetHeight(size.y);
    }
}

Cell* Board::GetCell(CoordinatesInt coordinates) const {
    // Before Initialize and after Terminate the grid has no columns, so any coordinates throw.
    if (!IsInRange(coordinates.x, 0, Columns()) || !IsInRange(coordinates.y, 0, Rows()))
        throw std::out_of_range(Format("Cell ({0}, {1}) is outside the grid", coordinates.x, coordinates.y));
    return _cells[coordinates.x][coordinates.y];
}

// The reverse of GetCellLocalPosition, rounded to the nearest cell. With a grid 640 wide, margins
// of 20 and cells of 100, a local x of 10 gives (10 + 320 - 50 - 20) / 100 = 2.6, so column 3.
// Points beyond the edge go to the outermost cell.
CoordinatesInt Board::GetCellCoordinates(Vec3 position) const {
    const RectTransform& grid = *_refs.gridRectTransform;
    Vec2 local = grid.ScreenPointToLocalPoint(position.xy());
    Vec2 gridSize = grid.Size();
    Vec2 cellSize = _refs.gridLayoutGroup->CellSize();
    RectOffset margin = _refs.gridLayoutGroup->Padding();
    // The cell size is zero from Terminate until the next level is sized, and dividing by it must
    // be avoided.
    if (cellSize.x <= 0 || cellSize.y <= 0) return {0, 0};
    float fx = (local.x + gridSize.x / 2 - cellSize.x / 2 - margin.left) / cellSize.x;
    float fy = (local.y + gridSize.y / 2 - cellSize.y / 2 - margin.bottom) / cellSize.y;
    return {RoundAndClamp(fx, Columns()), RoundAndClamp(fy, Rows())};
}

Vec3 Board::GetCellLocalPosition(CoordinatesInt coordinates) const {
    Vec2 gridSize = _refs.gridRectTransform->Size();
    Vec2 cellSize = _refs.gridLayoutGroup->CellSize();
    RectOffset margin = _refs.gridLayoutGroup->Padding();
    // Measured from the grid's centre to the cell's centre. In a grid 640 wide with margins of 20
    // and cells of 100, column 2 lies at 200 + 20 - 320 + 50 = -50.
    return {cellSize.x * coordinates.x + margin.left - gridSize.x / 2 + cellSize.x / 2,
            cellSize.y * coordinates.y + margin.bottom - gridSize.y / 2 + cellSize.y / 2, 0};
}

Vec3 Board::GetCellWorldPosition(CoordinatesInt coordinates) const {
    return _refs.gridRectTransform->TransformPoint(GetCellLocalPosition(coordinates));
}

void Board::SetCollectionColor(Color collection) {
    _palette = bar_palette::ColorsFor(_refs.configurationData->highlight.colors, collection);
    _hasPalette = true;
}

const std::vector<Color>& Board::Palette() const {
    // A flag decides, not the palette's size, so a collection palette is used even if it is empty.
    return _hasPalette ? _palette : _refs.configurationData->highlight.colors;
}

Color Board::LetterColorOn(Color bar) const {
    const ConfigurationData::Cell& cell = _refs.configurationData->cell;
    return bar_palette::LetterColorOn(bar, cell.selectedColor, cell.deselectedColor);
}

Color Board::CurrentHighlightColor() const {
    const auto& colors = Palette();
    if (colors.empty()) return Color::White();
    // The index may have been drawn for a longer palette, so it is wrapped here as well.
    return colors[static_cast<std::size_t>(_highlightColorIndex) % colors.size()];
}

void Board::AdvanceHighlightColor() {
    int colors = static_cast<int>(Palette().size());
    // After the last colour comes the first again: with 5 colours, index 4 is followed by 0.
    _highlightColorIndex = colors > 0 ? (_highlightColorIndex + 1) % colors : 0;
    TellTutorialColor();
}

void Board::TellTutorialColor() const {
    _tutorial->SetColor(CurrentHighlightColor());
}

void Board::PlaySound(const std::string& clip) const {
    Audio::PlaySound(GetEngine(), clip);
}

}  // namespace gf
