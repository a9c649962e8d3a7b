#pragma once

#include <string>
#include <vector>

#include "content/coordinates_int.h"
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace gf {

class Board;
class BoosterButton;
class Button;
class CanvasGroup;
class Cell;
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
    };

    static constexpr float kDimmedAlpha = 0.35f;
    static constexpr float kFlightDuration = 1.0f;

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
