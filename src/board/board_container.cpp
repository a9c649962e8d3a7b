/*
 * Keeps the board's cells square and as large as the container allows. FitCells runs when the
 * board announces its cells and again whenever the container's size changes, so either may come
 * first.
 */
#include "board/board_container.h"

#include <algorithm>

#include "board/board.h"
#include "engine/core/object.h"
#include "engine/ui/grid_layout_group.h"

namespace gf {

void BoardContainer::Start() {
    _initialized = _refs.board->Initialized.Add(*this, [this] { FitCells(); });
    if (_refs.selectedCharactersRectTransform)
        _refs.selectedCharactersRectTransform->SetLocalPosition(
            {0, static_cast<float>(_refs.selectedCharactersOffsetY), 0});
}

void BoardContainer::OnRectSizeChanged() {
    FitCells();
}

void BoardContainer::OnDestroy() {
    _initialized.Disconnect();
}

void BoardContainer::FitCells() {
    Board& board = *_refs.board;
    // Without cells the divisions below would be by zero; the Initialized event brings the call
    // back later.
    if (!board.HasCells()) return;
    int columns = board.Columns();
    int rows = board.Rows();
    Vec2 size = Rect().Size();
    RectOffset margin = _refs.gridLayoutGroup->Padding();
    // The tighter direction decides: 540 x 640 with margins of 20 and a 5 x 5 grid gives min(100,
    // 120) = 100.
    float side =
        std::min((size.x - static_cast<float>(margin.left + margin.right)) / static_cast<float>(columns),
                 (size.y - static_cast<float>(margin.top + margin.bottom)) / static_cast<float>(rows));
    _refs.gridLayoutGroup->SetCellSize({side, side});
    _refs.gridLayoutGroup->SetConstraintCount(columns);
    board.Resize(Rect());
    // Place the cells now, so copies and positions read right in this very frame.
    _refs.gridLayoutGroup->RebuildLayout();
}

}  // namespace gf
