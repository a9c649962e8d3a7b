#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "board/board_seams.h"
#include "content/coordinates_int.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"

namespace gf {

class Board;
class BoosterButton;
class Button;
class CanvasGroup;
class RewardedAdDialogController;
class WordMap;
class Wordlist;
struct ConfigurationData;

// Marks the first letter of a word that is neither found nor revealed, on the board and in the list,
// in one palette colour. A drag that starts on a marked letter takes the marker's colour.
class RevealBooster : public Component, public IRevealMarkers {
public:
    struct Refs {
        RewardedAdDialogController* rewardedAdDialog = nullptr;
        Board* board = nullptr;
        Wordlist* wordlist = nullptr;
        const ConfigurationData* configurationData = nullptr;
        gf::Button* button = nullptr;
        BoosterButton* boosterButton = nullptr;
        CanvasGroup* canvasGroup = nullptr;  // the booster controls, not interactive while a reveal runs
    };

    static constexpr float kWaitAfterReveal = 0.2f;

    explicit RevealBooster(Refs refs) : _refs(refs) {}

    // Raised whenever the unrevealed words may have become fewer.
    Event<> InteractableChanged;
    Event<const std::string&, int, const std::string&> VirtualCurrencySpended;

    bool IsUsable() const { return !_unrevealedWords.empty(); }
    // At every level start, after the board.
    void Initialize(WordMap& wordMap);
    // Layout coordinates.
    bool IsCellRevealed(CoordinatesInt coordinates) const override;
    // Ask IsCellRevealed first; an unmarked cell gives opaque white.
    Color GetHighlightColor(CoordinatesInt coordinates) const override;
    std::string GetRandomWord();
    void OnButtonClick();
    // The reveal itself; `completed` (may be empty) runs at its end. The lightning booster runs it too.
    gf::Routine Routine(std::function<void()> completed);

    BoosterButton* Button() const { return _refs.boosterButton; }
    const std::vector<std::string>& UnrevealedWords() const { return _unrevealedWords; }
    const Refs& GetRefs() const { return _refs; }

protected:
    void Start() override;

private:
    gf::Routine RoutineFromButton();
    void SetButtonInteractable();

    Refs _refs;
    WordMap* _wordMap = nullptr;
    std::vector<std::string> _unrevealedWords;
    std::unordered_map<CoordinatesInt, Color> _highlightColors;
    Connection _spended;
};

}  // namespace gf
