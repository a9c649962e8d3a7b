#pragma once

#include <string>
#include <vector>

#include "content/coordinates_int.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/event.h"

namespace gf {

class Board;
class BoosterButton;
class Button;
class CanvasGroup;
class Cell;
class Graphic;
class RectTransform;
class RewardedAdDialogController;
class WordMap;
struct ConfigurationData;

// Blows away half of the remaining letters that belong to no word (at least one): each flies off to
// the right, spinning, growing and fading, while the letter in the grid dims but stays selectable.
class WindBooster : public Component {
public:
    struct Refs {
        RewardedAdDialogController* rewardedAdDialog = nullptr;
        Board* board = nullptr;
        const ConfigurationData* configurationData = nullptr;
        gf::Button* button = nullptr;
        BoosterButton* boosterButton = nullptr;
        RectTransform* overlayRectTransform = nullptr;  // shares the grid's geometry
        CanvasGroup* canvasGroup = nullptr;
        // Shows the collection colour (the button's own circle, tinted at every level start); the
        // blown copies take a light tint of it. Without one they stay in the letters' colour.
        const Graphic* collectionColorSource = nullptr;
    };

    static constexpr float kDimmedAlpha = 0.35f;
    static constexpr float kFlightDuration = 1.0f;
    // The copies grow as they fly, but a letter never stands taller than this many cells (turning
    // included), so the board stays readable under the gust.
    static constexpr float kMaxCopyCells = 1.5f;
    static constexpr float kGrowScale = 5.0f;  // what a small letter grows to
    static constexpr float kCopyAlpha = 0.6f;
    static constexpr float kCopyWhiteMix = 0.45f;  // how much white lightens the collection colour

    // The copies' colour for a collection colour: lighter and translucent.
    static Color CopyColor(Color collection);
    // The scale a copy grows to: kGrowScale, or less where that would make the letter (cap height
    // `capHeight`, advance `width`, both in the copy's units) taller than kMaxCopyCells cells of
    // height `cellHeight` at any angle of its turn. Never below 1.
    static float CopyScale(float capHeight, float width, float cellHeight);

    explicit WindBooster(Refs refs) : _refs(refs) {}

    Event<const std::string&, int, const std::string&> VirtualCurrencySpended;

    // At every level start: `unneededCoordinates` (grid coordinates) is this booster's own list.
    void Initialize(WordMap& wordMap, std::vector<CoordinatesInt> unneededCoordinates);
    void OnButtonClick();
    Cell* GetRandomCell();

    BoosterButton* Button() const { return _refs.boosterButton; }
    const Refs& GetRefs() const { return _refs; }
    const std::vector<CoordinatesInt>& UnneededCoordinates() const { return _unneededCoordinates; }

protected:
    void Start() override;

private:
    void Blow();

    Refs _refs;
    WordMap* _wordMap = nullptr;
    std::vector<CoordinatesInt> _unneededCoordinates;
    Connection _spended;
};

}  // namespace gf
