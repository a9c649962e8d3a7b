// The board's answer to a completed level: while the level's end waits for the last word's
// animations to play out, the letters of the found words hop in a ripple from the top-left corner
// and each word's bar swells as the ripple crosses it.
#include <algorithm>

#include "board/board.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/tween/tweens.h"

namespace gf {

namespace {

constexpr float kLetterHop = 0.22f;     // added to a letter's scale at the top of its hop
constexpr float kBarSwell = 0.08f;      // added to a bar's scale
constexpr float kHopSeconds = 0.4f;
constexpr float kDiagonalStep = 0.06f;  // between neighbouring diagonals of the ripple
constexpr float kLongestSpread = 0.6f;  // large grids ripple faster
constexpr float kPause = 0.15f;         // between two passes

}  // namespace

void Board::PlayCelebration(float delay) {
    StopCelebration();
    if (!_hasCells) return;
    _celebrating = true;
    Ref<Board> self = this;
    auto wait = Tweens::NewSequence(GetEngine());
    wait->SetTarget(GetObject());
    wait->AppendInterval(std::max(delay, 0.0f));
    wait->OnComplete([self] {
        if (Board* board = self.Get()) board->PlayCelebrationPass();
    });
    _celebration = wait;
}

void Board::StopCelebration() {
    _celebrating = false;
}

void Board::EndCelebration() {
    _celebrating = false;
    _celebration.Kill();
    _celebration.Reset();
}

void Board::PlayCelebrationPass() {
    if (!_celebrating || !_hasCells) return;
    int columns = Columns();
    int rows = Rows();
    int diagonals = columns + rows - 1;
    float step = diagonals > 1 ? std::min(kDiagonalStep, kLongestSpread / static_cast<float>(diagonals - 1))
                               : 0.0f;
    auto pass = Tweens::NewSequence(GetEngine());
    pass->SetTarget(GetObject());
    for (int i = 0; i < columns; ++i) {
        for (int j = 0; j < rows; ++j) {
            CoordinatesInt c{i, j};
            // Letters of no word stay still: the outro shrinks them away.
            if (std::find(_unneededCoordinates.begin(), _unneededCoordinates.end(), c) !=
                _unneededCoordinates.end())
                continue;
            Cell* cell = _cells[i][j];
            if (!cell) continue;
            pass->Insert(static_cast<float>(i + j) * step,
                         Tweens::PunchScale(cell->GetRectTransform(), {kLetterHop, kLetterHop, kLetterHop},
                                            kHopSeconds, 0, 0));
        }
    }
    std::erase_if(_laidBars, [](const LaidBar& laid) { return !laid.object.Get(); });
    for (const LaidBar& laid : _laidBars) {
        // Grid coordinates of the bar's middle: the ripple reaches it there.
        CoordinatesInt first = FlipY(laid.first), last = FlipY(laid.last);
        float middle = static_cast<float>(first.x + first.y + last.x + last.y) * 0.5f;
        pass->Insert(middle * step, Tweens::PunchScale(laid.bar->GetRectTransform(), {kBarSwell, kBarSwell, 0},
                                                       kHopSeconds, 0, 0));
    }
    pass->AppendInterval(kPause);
    Ref<Board> self = this;
    pass->OnComplete([self] {
        if (Board* board = self.Get()) board->PlayCelebrationPass();
    });
    _celebration = pass;
}

}  // namespace gf
