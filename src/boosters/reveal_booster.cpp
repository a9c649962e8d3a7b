/*
 * Draws a random word that is neither found nor revealed and marks its first letter on the board
 * and in the word list in one colour. Initialize fills the pool of words for the level and hooks
 * each word's found callback, so a word leaves the pool either by being found or by being drawn. A
 * click that passes the click rule starts RoutineFromButton, which locks the board and the
 * controls around Routine. Code that runs Routine itself gets no such lock and learns of the end
 * through `completed`.
 */
#include "boosters/reveal_booster.h"

#include <algorithm>

#include "board/board.h"
#include "board/cell.h"
#include "board/highlight.h"
#include "boosters/booster_button.h"
#include "boosters/booster_click_rule.h"
#include "content/configuration_data.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/log/log.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "game/word_map.h"
#include "game/wordlist.h"
#include "ui/audio.h"

namespace gf {

namespace {

constexpr Vec3 kPunch{0.5f, 0.5f, 0.5f};
constexpr float kPunchDuration = 1.0f;

// Words carry one found callback; each who cares adds to it, earlier ones run first.
void AddWasFound(Word& word, std::function<void()> action) {
    std::function<void()> before = std::move(word.WasFound);
    // The new callback owns the old one, so calls nest: after adding A, B and C, the outer call
    // runs A, then B, then C. The first link may be empty, hence the check.
    word.WasFound = [before = std::move(before), action = std::move(action)] {
        if (before) before();
        action();
    };
}

}  // namespace

void RevealBooster::Start() {
    if (_refs.boosterButton)
        _spended = _refs.boosterButton->VirtualCurrencySpended.Add(
            *this, [this](const std::string& name, int coins, const std::string& item) {
                VirtualCurrencySpended.Raise(name, coins, item);
            });
    if (_refs.button) _refs.button->onClick.Add(*this, [this] { OnButtonClick(); }).Release();
}

void RevealBooster::SetButtonInteractable() {
    if (_refs.button) _refs.button->SetInteractable(IsUsable());
}

void RevealBooster::Initialize(WordMap& wordMap) {
    _unrevealedWords.clear();
    _highlightColors.clear();
    _wordMap = &wordMap;
    Ref<RevealBooster> self(this);
    for (Word* word : wordMap.Words()) {
        std::string value = word->Value.value;
        _unrevealedWords.push_back(value);
        // The callback lives in the word and may run after this booster is gone, so it holds a Ref
        // and checks it instead of capturing `this`.
        AddWasFound(*word, [self, value] {
            RevealBooster* booster = self.Get();
            if (!booster) return;
            auto& words = booster->_unrevealedWords;
            auto it = std::find(words.begin(), words.end(), value);
            if (it != words.end()) words.erase(it);
            booster->InteractableChanged.Raise();
            booster->SetButtonInteractable();
        });
    }
    SetButtonInteractable();
}

bool RevealBooster::IsCellRevealed(CoordinatesInt coordinates) const {
    return _highlightColors.count(coordinates) > 0;
}

Color RevealBooster::GetHighlightColor(CoordinatesInt coordinates) const {
    auto it = _highlightColors.find(coordinates);
    return it == _highlightColors.end() ? Color::White() : it->second;
}

// Takes the word out of the pool as it returns it, so one entry is not drawn twice. The pool must
// not be empty: with three words the index runs from 0 to 2, with none there is no valid index.
std::string RevealBooster::GetRandomWord() {
    int count = static_cast<int>(_unrevealedWords.size());
    int index = GetEngine().GetRandom().Range(0, count - 1);
    std::string value = _unrevealedWords[static_cast<std::size_t>(index)];
    _unrevealedWords.erase(_unrevealedWords.begin() + index);
    return value;
}

void RevealBooster::OnButtonClick() {
    if (!_refs.configurationData || !ApplyBoosterClickRule(GetEngine(), *_refs.boosterButton,
                                                           _refs.rewardedAdDialog, *_refs.configurationData))
        return;
    StartRoutine(RoutineFromButton());
}

gf::Routine RevealBooster::RoutineFromButton() {
    if (_refs.board) _refs.board->SetInputEnabled(false);
    if (_refs.canvasGroup) _refs.canvasGroup->SetInteractable(false);
    co_await Routine(nullptr);
    if (_refs.canvasGroup) _refs.canvasGroup->SetInteractable(true);
    if (_refs.board) _refs.board->SetInputEnabled(true);
}

gf::Routine RevealBooster::Routine(std::function<void()> completed) {
    const ConfigurationData& config = *_refs.configurationData;
    Board& board = *_refs.board;
    if (!IsUsable()) {
        // Callers check IsUsable first; a reveal with nothing left must not draw from an empty list.
        LogError("Reveal booster: no word is left to reveal");
        if (completed) completed();
        co_return;
    }
    Audio::PlaySound(GetEngine(), config.sound.revealBooster);
    std::string value = GetRandomWord();
    // The pool is already shorter here, so the button and the listeners see the state after this
    // draw; drawing the last word turns the button off.
    SetButtonInteractable();
    InteractableChanged.Raise();

    Word* word = _wordMap ? _wordMap->Find(value) : nullptr;
    if (word && board.HasCells()) {
        CoordinatesInt f = word->Value.firstCoordinates;
        Cell* cell = board.GetCell(f);
        // The cell is looked up by the word's own coordinates, but the marker and the colour map
        // use the flipped ones, because IsCellRevealed and GetHighlightColor are asked in layout
        // coordinates.
        CoordinatesInt c = board.FlipY(f);
        Highlight* marker = board.CreateCellHighlight(c, true);
        Color color = marker->GetColor();
        _highlightColors[c] = color;
        Highlight* listMarker = _refs.wordlist ? _refs.wordlist->HighlightWord(*word, color) : nullptr;

        Ref<Cell> cellRef(cell);
        Ref<Highlight> markerRef(marker), listMarkerRef(listMarker);
        Color deselected = config.cell.deselectedColor;
        // Added after Initialize's callback, so the pool is updated first and the marks go after.
        // The list marker is null without a word list.
        AddWasFound(*word, [cellRef, markerRef, listMarkerRef, deselected] {
            if (Cell* c = cellRef.Get()) c->SetDeselectedColor(deselected);
            if (Highlight* m = markerRef.Get()) m->Destroy();
            if (Highlight* m = listMarkerRef.Get()) m->Destroy();
        });
        cell->SetDeselectedColor(board.LetterColorOn(color));
        Tweens::PunchScale(marker->GetRectTransform(), kPunch, kPunchDuration, 10, 1);
        Tweens::PunchScale(cell->GetRectTransform(), kPunch, kPunchDuration, 10, 1);
    }
    // The wait is 0.2 s against a punch of 1 s, so the routine ends while the letter is still
    // bouncing.
    co_await Wait(kWaitAfterReveal);
    if (completed) completed();
}

}  // namespace gf
