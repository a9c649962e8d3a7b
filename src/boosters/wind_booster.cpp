/*
 * Sends copies of half of the unneeded letters flying off the board and dims the originals.
 * Initialize hands over the level's coordinates, GetRandomCell takes them out one by one, and the
 * button stays interactive only while some are left. A click that passes the click rule calls
 * Blow, which starts one tween sequence per letter and does not wait for them; each sequence
 * destroys its own copy when it completes.
 */
#include "boosters/wind_booster.h"

#include <algorithm>
#include <cmath>

#include "board/board.h"
#include "board/cell.h"
#include "boosters/booster_button.h"
#include "boosters/booster_click_rule.h"
#include "content/configuration_data.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "ui/audio.h"

namespace gf {

namespace {
// Roboto's capitals stand 0.711 of the font size tall.
constexpr float kCapHeightPerFontSize = 0.711f;
}  // namespace

Color WindBooster::CopyColor(Color collection) {
    // Moves a channel 45% of the way to white: 0.2 becomes 0.2 + 0.8 * 0.45 = 0.56, and 1 stays 1.
    // The collection colour's own alpha is dropped.
    auto mix = [](float c) { return c + (1 - c) * kCopyWhiteMix; };
    return {mix(collection.r), mix(collection.g), mix(collection.b), kCopyAlpha};
}

float WindBooster::CopyScale(float capHeight, float width, float cellHeight) {
    // Turning, the letter's box reaches at most its diagonal in height.
    float reach = std::hypot(capHeight, width);
    // Without a measurable letter or cell there is nothing to limit by, and a zero reach would
    // divide by zero.
    if (reach <= 0 || cellHeight <= 0) return kGrowScale;
    // For a cell 10 high, a reach of 5 gives 1.5 * 10 / 5 = 3; a reach of 2 gives 7.5, cut to 5; a
    // reach of 20 gives 0.75, raised to 1.
    return std::clamp(kMaxCopyCells * cellHeight / reach, 1.0f, kGrowScale);
}

void WindBooster::Start() {
    if (_refs.boosterButton)
        _spended = _refs.boosterButton->VirtualCurrencySpended.Add(
            *this, [this](const std::string& name, int coins, const std::string& item) {
                VirtualCurrencySpended.Raise(name, coins, item);
            });
    if (_refs.button) _refs.button->onClick.Add(*this, [this] { OnButtonClick(); }).Release();
}

void WindBooster::Initialize(WordMap& wordMap, std::vector<CoordinatesInt> unneededCoordinates) {
    _wordMap = &wordMap;
    _unneededCoordinates = std::move(unneededCoordinates);
    if (_refs.button) _refs.button->SetInteractable(!_unneededCoordinates.empty());
}

// Removes the coordinate whose cell it returns, so a later draw cannot pick that entry again.
// Needs a non-empty list and a board; Blow checks both first.
Cell* WindBooster::GetRandomCell() {
    int count = static_cast<int>(_unneededCoordinates.size());
    int index = GetEngine().GetRandom().Range(0, count - 1);
    CoordinatesInt c = _unneededCoordinates[static_cast<std::size_t>(index)];
    _unneededCoordinates.erase(_unneededCoordinates.begin() + index);
    return _refs.board->GetCell(c);
}

void WindBooster::OnButtonClick() {
    if (!_refs.configurationData || !_refs.boosterButton ||
        !ApplyBoosterClickRule(GetEngine(), *_refs.boosterButton, _refs.rewardedAdDialog,
                               *_refs.configurationData))
        return;
    Blow();
}

void WindBooster::Blow() {
    Audio::PlaySound(GetEngine(), _refs.configurationData->sound.windBooster);
    if (_unneededCoordinates.empty() || !_refs.board || !_refs.board->HasCells()) return;
    Random& random = GetEngine().GetRandom();
    // Every letter of one gust shares its direction, so they fly away together.
    float rx = random.Range(0.5f, 1.0f);
    float ry = random.Range(-0.25f, 0.25f);
    // Half, rounded down, but at least one: seven letters go in gusts of 3, 2, 1 and 1.
    int count = std::max(static_cast<int>(_unneededCoordinates.size()) / 2, 1);
    Object& overlay = _refs.overlayRectTransform ? _refs.overlayRectTransform->GetObject()
                                                 : _refs.board->OverlayRectTransform().GetObject();
    for (int i = 0; i < count; ++i) {
        Cell* cell = GetRandomCell();
        if (_refs.button) _refs.button->SetInteractable(!_unneededCoordinates.empty());
        cell->SetDeselectedAlpha(kDimmedAlpha);
        cell->GetDeselectedAnimation();

        Text* copy = cell->CreateText(overlay);
        if (_refs.collectionColorSource) copy->SetColor(CopyColor(_refs.collectionColorSource->GetColor()));
        RectTransform& rect = copy->Rect();
        float capHeight = copy->FontSize() * kCapHeightPerFontSize;
        float width = copy->PreferredSize().x;
        float grow = CopyScale(capHeight, width, cell->GetRectTransform().Size().y);
        auto flight = Tweens::NewSequence(GetEngine());
        flight->SetTarget(copy->GetObject());
        // The shift is 500 to 1000 units to the right and at most 250 up or down.
        flight->Join(Tweens::MoveLocalBy(rect, {rx * 1000, ry * 1000, 0}, kFlightDuration));
        // The whole way matters: the short way to 359 degrees would be a turn of one degree
        // backwards.
        flight->Join(Tweens::RotateLocal(rect, {0, 0, 359}, kFlightDuration, RotateMode::WholeWay));
        flight->Join(Tweens::Scale(rect, grow, kFlightDuration));
        flight->Join(Tweens::Fade(*copy, 0.0f, kFlightDuration));
        Ref<Object> copyObject(&copy->GetObject());
        flight->OnComplete([copyObject] {
            if (Object* o = copyObject.Get()) o->Destroy();
        });
        if (_unneededCoordinates.empty()) break;
    }
}

}  // namespace gf
