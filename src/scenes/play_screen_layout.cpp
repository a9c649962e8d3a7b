#include "scenes/play_screen_layout.h"

#include <algorithm>

#include "board/board.h"
#include "engine/core/object.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/screen.h"
#include "ui/theme.h"

namespace gf {

namespace {

constexpr Vec2 kTallReference{1080, 1920};
constexpr Vec2 kWideReference{1920, 1080};
constexpr float kEdge = kTheme.paddings.screenEdge;

// Bands of the portrait column, from the top (the list's bottom and the board's bottom band leave
// room for the floating selected letters and the booster bar).
constexpr float kListTop = 280;
constexpr float kTallListBottom = 540;
constexpr float kTallBoardTop = 620;
constexpr float kTallBoardBottomBand = 280;

// The wide arrangement: a side column as wide as the three booster buttons need, the board beside it.
constexpr float kSideColumnWidth = 760;
constexpr float kColumnGap = 40;
constexpr float kWideBoardTop = 250;  // below the top bar and the gift's countdown, with room for the selected letters
constexpr float kWideBoardBottom = 40;
constexpr float kWideListBottomBand = 290;  // above the booster bar

constexpr float kBoosterBarHeight = 200;
constexpr float kBoosterBarBottom = 40;

float FitScale(Vec2 screen, Vec2 reference) {
    return std::min(screen.x / reference.x, screen.y / reference.y);
}

// Top-left placement inside the parent, measured from its top-left corner.
void PlaceFromTopLeft(RectTransform& rect, float x, float top, Vec2 size) {
    rect.SetAnchors({0, 1}, {0, 1});
    rect.SetPivot({0, 1});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition({x, -top});
}

}  // namespace

bool PlayScreenLayout::PrefersWide(Vec2 screen) {
    if (screen.x <= 0 || screen.y <= 0) return false;
    return FitScale(screen, kWideReference) > FitScale(screen, kTallReference) * 1.05f;
}

void PlayScreenLayout::Awake() {
    _screenChanged = Screen::Of(GetEngine()).changed.Add(*this, [this] { Arrange(); });
}

void PlayScreenLayout::Start() {
    if (_refs.board) _initialized = _refs.board->Initialized.Add(*this, [this] { Arrange(); });
    Arrange();
}

void PlayScreenLayout::OnDestroy() {
    _screenChanged.Disconnect();
    _initialized.Disconnect();
}

// The safe area settles a frame after the screen changes, and a grid may be built before this starts.
void PlayScreenLayout::Update(float) {
    Vec2 area = _refs.area ? _refs.area->Size() : Vec2{};
    int columns = _refs.board && _refs.board->HasCells() ? _refs.board->Columns() : 0;
    int rows = _refs.board && _refs.board->HasCells() ? _refs.board->Rows() : 0;
    if (area.x != _arrangedArea.x || area.y != _arrangedArea.y || columns != _arrangedColumns ||
        rows != _arrangedRows)
        Arrange();
}

void PlayScreenLayout::FitCanvas() {
    Vec2 screen = Screen::Of(GetEngine()).Size();
    _wide = PrefersWide(screen);
    if (!_refs.canvas || screen.x <= 0 || screen.y <= 0) return;
    Vec2 reference = _wide ? kWideReference : kTallReference;
    // Fit the limiting side, so the whole arrangement is on the screen and the other side has room
    // to spare.
    bool widthLimits = screen.x / screen.y < reference.x / reference.y;
    _refs.canvas->SetReferenceResolution(reference);
    _refs.canvas->SetMatchWidthOrHeight(widthLimits ? 0.0f : 1.0f);
    _refs.canvas->Fit(screen);
}

// The board's rectangle for the grid in the given space: square cells, the layout's margins around.
Vec2 PlayScreenLayout::BoardSize(Vec2 available) const {
    if (!_refs.board || !_refs.board->HasCells() || !_refs.grid) return available;
    float columns = static_cast<float>(_refs.board->Columns());
    float rows = static_cast<float>(_refs.board->Rows());
    RectOffset margin = _refs.grid->Padding();
    float side = std::min((available.x - static_cast<float>(margin.Horizontal())) / columns,
                          (available.y - static_cast<float>(margin.Vertical())) / rows);
    side = std::max(side, 0.0f);
    return {side * columns + static_cast<float>(margin.Horizontal()),
            side * rows + static_cast<float>(margin.Vertical())};
}

void PlayScreenLayout::Arrange() {
    FitCanvas();
    if (!_refs.area || !_refs.content || !_refs.boardArea) return;
    Vec2 area = _refs.area->Size();
    _arrangedArea = area;
    bool cells = _refs.board && _refs.board->HasCells();
    _arrangedColumns = cells ? _refs.board->Columns() : 0;
    _arrangedRows = cells ? _refs.board->Rows() : 0;

    RectTransform& content = *_refs.content;
    if (_wide) {
        content.SetAnchors({0, 0}, {0, 1});
        // Centred pivot: the list's intro and outro move it by local positions from the column's centre.
        content.SetPivot({0.5f, 0.5f});
        content.SetSizeDelta({kSideColumnWidth, 0});
        content.SetAnchoredPosition({kEdge + kSideColumnWidth / 2, 0});
        float listBottom = std::max(area.y - kWideListBottomBand, kListTop + 100);
        if (_refs.wordlist) _refs.wordlist->SetOffsetMin({_refs.wordlist->OffsetMin().x, -listBottom});

        float left = kSideColumnWidth + kColumnGap;
        Vec2 available{area.x - 2 * kEdge - left, area.y - kWideBoardTop - kWideBoardBottom};
        available = {std::max(available.x, 1.0f), std::max(available.y, 1.0f)};
        Vec2 board = BoardSize(available);
        PlaceFromTopLeft(*_refs.boardArea, left + (available.x - board.x) / 2,
                         kWideBoardTop + (available.y - board.y) / 2, board);

        if (RectTransform* bar = _refs.boosterBar) {
            bar->SetAnchors({0, 0}, {0, 0});
            bar->SetPivot({0.5f, 0});
            bar->SetSizeDelta({kSideColumnWidth, kBoosterBarHeight});
            bar->SetAnchoredPosition({kEdge + kSideColumnWidth / 2, kBoosterBarBottom});
        }
        return;
    }

    float columnWidth = std::min(area.x, kTallReference.x) - 2 * kEdge;
    content.SetAnchors({0.5f, 0}, {0.5f, 1});
    content.SetPivot({0.5f, 0.5f});
    content.SetSizeDelta({columnWidth, 0});
    content.SetAnchoredPosition({0, 0});
    if (_refs.wordlist) _refs.wordlist->SetOffsetMin({_refs.wordlist->OffsetMin().x, -kTallListBottom});

    // The board keeps the column's width (the list follows its edges); only its height is fitted,
    // so it stands centred in the band rather than at its top.
    float band = std::max(area.y - kTallBoardTop - kTallBoardBottomBand, 1.0f);
    Vec2 board = BoardSize({columnWidth, band});
    PlaceFromTopLeft(*_refs.boardArea, 0, kTallBoardTop + (band - board.y) / 2, {columnWidth, board.y});

    if (RectTransform* bar = _refs.boosterBar) {
        bar->SetAnchors({0, 0}, {1, 0});
        bar->SetPivot({0.5f, 0});
        bar->SetSizeDelta({-2 * kEdge, kBoosterBarHeight});
        bar->SetAnchoredPosition({0, kBoosterBarBottom});
    }
}

}  // namespace gf
