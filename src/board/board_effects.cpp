/*
 * Builds the board's whole-grid animations: growing in, leaving, sparkling and shaking. Intro and
 * outro each return one sequence that nests cell tweens, sped up so that the cells follow one
 * another while the board itself scales. The outro also loads the drag context's selection with
 * the letters that belong to words, because the sparkle burst takes its cells from there; the end
 * of a drag on a found word uses the same burst.
 */
#include <algorithm>
#include <memory>
#include <vector>

#include "board/board.h"
#include "board/sparkles.h"
#include "content/configuration_data.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"

namespace gf {

Handle<Sequence> Board::GetIntroAnimation() {
    Rect().SetLocalScale(0.0f);
    if (_refs.canvasGroup) _refs.canvasGroup->SetAlpha(1);
    auto sequence = Tweens::NewSequence(GetEngine());
    sequence->SetTarget(GetObject());
    sequence->Join(Tweens::Scale(Rect(), 1.0f, 1.0f));
    int columns = Columns();
    int rows = Rows();
    float speed = static_cast<float>(columns * rows);
    float unit = 1 / speed;
    for (int i = 0; i < columns; ++i) {
        for (int j = 0; j < rows; ++j) {
            auto grow = _cells[i][j]->GetIntroAnimation();
            // A cell's tween lasts one second, so this time scale cuts it to 1/speed, which is
            // 1/16 s on a 4 by 4 grid. There cell (0,0) starts at 0, (1,0) at 1/64 and (0,1) at
            // 0.25, so the grid fills one j after another.
            grow->SetTimeScale(speed);
            float at = unit * (static_cast<float>(i) / rows) + static_cast<float>(j) / columns;
            sequence->Insert(at, grow);
        }
    }
    return sequence;
}

Handle<Sequence> Board::GetOutroAnimation() {
    auto sequence = Tweens::NewSequence(GetEngine());
    sequence->SetTarget(GetObject());
    sequence->Join(Tweens::Scale(Rect(), 1.0f, 1.0f));
    _dragContext.selectedValues = Selection{};
    int columns = Columns();
    int rows = Rows();
    float speed = static_cast<float>(columns * rows);
    float unit = 1 / speed;
    for (int i = 0; i < columns; ++i) {
        for (int j = 0; j < rows; ++j) {
            CoordinatesInt c{i, j};
            bool unneeded = std::find(_unneededCoordinates.begin(), _unneededCoordinates.end(), c) !=
                            _unneededCoordinates.end();
            if (unneeded) {
                auto shrink = _cells[i][j]->GetOutroAnimation();
                shrink->SetTimeScale(speed);
                float at = unit * (static_cast<float>(rows - 1 - i) / rows) +
                           static_cast<float>(columns - 1 - j) / columns;
                sequence->Insert(at, shrink);
            } else {
                // Tells PlayShineAnimation which letters may sparkle; the list was emptied above
                // so that nothing from a drag is left in it.
                _dragContext.selectedValues.push_back(SelectedValue{c, _cells[i][j]});
            }
        }
    }
    // The burst is a sequence of its own, so the one-second delay set on the outro does not hold
    // it back.
    PlayShineAnimation();

    const ConfigurationData& config = *_refs.configurationData;
    auto puff = Tweens::NewSequence(GetEngine());
    puff->SetTarget(GetObject());
    puff->Join(Tweens::Scale(Rect(), 2 * config.wordlist.wordFoundScaleSize, 1.0f));
    if (_refs.canvasGroup) puff->Join(Tweens::Fade(*_refs.canvasGroup, 0.0f, 1.0f));
    Ref<Board> self = this;
    // The sound waits for the puff's own start, and the board may be gone by then, hence the Ref.
    puff->OnStart([self] {
        if (Board* board = self.Get()) board->PlaySound(board->_refs.configurationData->sound.boardPuff);
    });
    sequence->Append(puff);
    sequence->SetDelay(1);
    return sequence;
}

void Board::PlayShineAnimation() {
    Random& random = GetEngine().GetRandom();
    auto burst = Tweens::NewSequence(GetEngine());
    auto sparkles = std::make_shared<std::vector<Ref<Object>>>();
    Object& overlay = _refs.overlayRectTransform->GetObject();
    for (const SelectedValue& value : _dragContext.selectedValues) {
        // Any draw but 1 skips the letter, so a burst covers a random part of the letters and can
        // be empty.
        if (random.Range(0, 1) != 1 || !value.Cell) continue;
        int angle = random.Range(0, 359);
        float at = random.Range(0.0f, 1.0f);
        Image* sparkle = Sparkles::CreateSparkle(overlay, _refs.configurationData);
        RectTransform& rect = sparkle->GetObject().Rect();
        rect.SetWorldPosition(value.Cell->GetRandomPoint());
        rect.SetLocalEulerAngles({0, 0, static_cast<float>(angle)});
        rect.SetLocalScale(1.0f);
        Sparkles::InsertSparkle(*burst, *sparkle, at, angle, value.Cell->GetRandomSize());
        sparkles->push_back(&sparkle->GetObject());
    }
    burst->OnComplete([sparkles] {
        for (auto& sparkle : *sparkles)
            if (Object* object = sparkle.Get()) object->Destroy();
    });
    // Finished bursts are dropped on each new one, which keeps the list from growing through a
    // level.
    std::erase_if(_shineBursts, [](const TweenHandle& b) { return !b.IsActive(); });
    _shineBursts.push_back(burst);
}

void Board::PlayShakeRotationAnimation() {
    // Only z has a strength, so the board rocks within its own plane.
    Tweens::ShakeRotation(Rect(), 1.0f, {0, 0, 2.4f}, 10, 90, true);
}

void Board::PlayShakePositionAnimation() {
    Tweens::ShakePosition(Rect(), 0.2f, Vec3{25, 25, 0}, 10, 90, false, true);
}

}  // namespace gf
