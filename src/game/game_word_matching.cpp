// Word matching and the found-word flight of the game controller.
#include <algorithm>

#include "board/board.h"
#include "board/cell.h"
#include "content/configuration_data.h"
#include "content/content_limits.h"
#include "content/player_profile.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/shadow.h"
#include "engine/ui/text.h"
#include "game/game.h"
#include "game/game_listener.h"
#include "game/level_celebration.h"
#include "game/wordlist.h"
#include "ui/theme.h"

namespace gf {

// Reads the letters from the level's grid in selection order, so the same cells dragged backwards
// give the reversed text. Coordinates outside the grid add nothing, which can leave the text
// shorter than the selection.
std::string Game::GetSelectedValuesText(const BoardSelection& selection) const {
    std::string text;
    for (const auto& v : selection)
        if (_level.grid.Contains(v.Coordinates)) text += _level.grid.At(v.Coordinates);
    return text;
}

// Keeps one panel for the drag under way: the first non-empty text creates it, later ones restyle
// it, and an empty text destroys it.
void Game::OnValuesSelected(const BoardSelection& selection, Color color) {
    std::string text = GetSelectedValuesText(selection);
    SelectedValues* panel = _selectedValues.Get();
    if (!text.empty()) {
        if (!panel && _refs.selectedValuesTemplate && _refs.selectedValuesParent) {
            panel = _refs.selectedValuesTemplate(*_refs.selectedValuesParent);
            _selectedValues = panel;
            SelectedValuesCreated.Raise(panel);
        }
        if (panel) {
            panel->SetColor(color);
            panel->SetText(text);
        }
    } else if (panel) {
        panel->GetObject().Destroy();
        _selectedValues.Reset();
    }
}

// Ties a text match to the word's own place in the grid, so the same letters elsewhere fail. A
// word of 4 characters from (0,0) to (3,0) accepts 4 cells dragged either way between those ends;
// the cells in between are not looked at here.
bool Game::CheckWord(int wordLength, CoordinatesInt first, CoordinatesInt last,
                     const BoardSelection& selection) {
    if (selection.empty() || static_cast<int>(selection.size()) != wordLength) return false;
    CoordinatesInt s = selection.front().Coordinates;
    CoordinatesInt e = selection.back().Coordinates;
    return (s == first && e == last) || (s == last && e == first);
}

bool Game::OnValuesSelectedConfirmed(const BoardSelection& selection) {
    std::string text = GetSelectedValuesText(selection);
    bool reverse = false;
    Word* word = _wordMap.Find(text);
    BoardSelection ordered = selection;
    if (!word) {
        std::reverse(ordered.begin(), ordered.end());
        word = _wordMap.Find(GetSelectedValuesText(ordered));
        if (!word) {
            OnWrongWord(selection);
            return false;
        }
        reverse = true;
    }
    const Level::Word& value = word->Value;
    if (word->Found || !CheckWord(Wordlist::CharacterLength(*word), value.firstCoordinates,
                                  value.lastCoordinates, selection)) {
        OnWrongWord(selection);
        return false;
    }
    if (!reverse) ordered = selection;

    int levelIndex = 0;
    {
        PlayerProfile profile(GetEngine().Store());
        profile.Load();
        levelIndex = profile.levelIndex;
    }
    std::string readText = GetSelectedValuesText(ordered);
    int wordIndex = static_cast<int>(_wordMap.Count()) - GetRemainingWords();
    ForEachListener([&](IGameListener& l) { l.LevelMove(levelIndex, readText, true, reverse, wordIndex); });

    Handle<Sequence> found = GetWordFoundAnimation(*word, ordered);
    Ref<SelectedValues> panel = _selectedValues;

    word->Found = true;
    if (word->WasFound) {
        auto wasFound = std::move(word->WasFound);
        word->WasFound = nullptr;
        wasFound();
    }
    std::string wordText = value.value;
    WordFoundBegin.Raise(wordText);

    bool complete = CheckComplete();
    if (complete) {
        _refs.board->SetInputEnabled(false);
        if (_refs.canvasGroup) _refs.canvasGroup->SetInteractable(false);
        Completed.Raise(levelIndex);
        // At once, while the last word still flies: the burst, the headline and the chime.
        if (_refs.celebration) _refs.celebration->Play(levelIndex + 1, _color, _refs.board->Palette());
        PlaySound(Config().sound.levelCelebration);
        // The level's end waits for the found word's flight; meanwhile the board celebrates,
        // from the moment the last word's letters land in the list.
        _refs.board->PlayCelebration(Config().board.wordFoundDuration);
    }

    auto both = Tweens::NewSequence(GetEngine());
    if (SelectedValues* p = panel.Get()) {
        if (complete) {
            // The level's end does not wait for the last panel's sparkles (up to 2.5 s): they play on
            // over the celebration and the outro, and the panel goes when they end.
            TweenHandle sparkles = p->GetCorrectAnimation();
            sparkles->OnComplete([panel] {
                if (SelectedValues* done = panel.Get()) done->GetObject().Destroy();
            });
            panel.Reset();
        } else {
            both->Join(p->GetCorrectAnimation());
        }
    }
    both->Join(found);
    both->SetTarget(*this);
    Ref<Game> self(this);
    both->OnComplete([self, panel, wordText, complete] {
        if (Game* game = self.Get()) game->FinishFoundWord(panel, wordText, complete);
    });
    Track(both);

    _selectedValues.Reset();
    return true;
}

void Game::FinishFoundWord(Ref<SelectedValues> panel, std::string text, bool complete) {
    if (SelectedValues* p = panel.Get()) p->GetObject().Destroy();
    WordFoundEnd.Raise(text);
    if (!complete) return;
    {
        PlayerProfile profile(GetEngine().Store());
        profile.Load();
        // The last index a player can reach stays the last: counting on would write one the next
        // start cannot read.
        if (profile.levelIndex < content_limits::kMaxLevelIndex) profile.levelIndex += 1;
        profile.Save();
    }
    auto ending = Tweens::NewSequence(GetEngine());
    Ref<Game> self(this);
    ending->AppendInterval(0.25f);
    ending->AppendCallback([self] {
        if (Game* game = self.Get()) game->PlaySound(game->Config().sound.boardComplete);
    });
    ending->AppendInterval(0.25f);
    ending->AppendCallback([self] {
        if (Game* game = self.Get()) game->Reset();
    });
    ending->SetTarget(*this);
    Track(ending);
}

void Game::OnWrongWord(const BoardSelection& selection) {
    int levelIndex = 0;
    {
        PlayerProfile profile(GetEngine().Store());
        profile.Load();
        levelIndex = profile.levelIndex;
    }
    std::string text = GetSelectedValuesText(selection);
    ForEachListener([&](IGameListener& l) { l.LevelMove(levelIndex, text, false, false, -1); });

    if (SelectedValues* p = _selectedValues.Get()) {
        Ref<SelectedValues> panel(p);
        // The bar's colour would read as a success: the refused pill turns a quiet warm colour.
        p->SetColor(kTheme.colors.wrongWord);
        auto shake = p->GetShakeAnimation();
        shake->OnComplete([panel] {
            SelectedValues* shaken = panel.Get();
            if (!shaken) return;
            auto fade = shaken->GetFadeAnimation();
            fade->OnComplete([panel] {
                if (SelectedValues* faded = panel.Get()) faded->GetObject().Destroy();
            });
        });
    }
    _selectedValues.Reset();
    PlaySound(Config().sound.wordError);
}

namespace {

constexpr Color kFlyingLetterShadow{0.08f, 0.09f, 0.16f, 0.55f};

// In the grid's slate and without a shadow, a flying letter (and its bounce) reads as one more
// letter of the grid's rows; white over a soft dark shadow sets it apart as it crosses them.
// On its way it takes the list's own colour and drops the shadow, so the word lands as dark as
// the list's text, never white on the light card. Returns the change of colour, to be joined to
// the flight.
Handle<Sequence> StyleFlyingLetter(Engine& engine, Text& letter, Color landing, float flight) {
    letter.SetColor(Color{1, 1, 1, 1});
    auto* shadow = letter.GetObject().AddComponent<Shadow>();
    shadow->SetEffectColor(kFlyingLetterShadow);
    shadow->SetEffectDistance({3, -5});
    auto sequence = Tweens::NewSequence(engine);
    sequence->Join(Tweens::ColorTo(letter, landing, flight));
    sequence->Join(Tweens::To<float>(
        *shadow, [shadow] { return shadow->EffectColor().a; },
        [shadow](const float& a) { shadow->SetEffectColor(kFlyingLetterShadow.WithAlpha(a)); }, 0.0f, flight));
    return sequence;
}

}  // namespace

Handle<Sequence> Game::GetWordFoundAnimation(Word& word, const BoardSelection& selection) {
    PlaySound(Config().sound.wordSuccess);
    Engine& engine = GetEngine();
    auto move = Tweens::NewSequence(engine);
    auto scale = Tweens::NewSequence(engine);
    auto fade = Tweens::NewSequence(engine);
    auto copies = std::make_shared<std::vector<Ref<Object>>>();
    int n = Wordlist::CharacterLength(word);
    Object& overlay = _refs.overlayRectTransform->GetObject();
    for (std::size_t i = 0; i < selection.size(); ++i) {
        Cell* cell = selection[i].Cell;
        if (!cell) continue;
        Vec3 target =
            _refs.wordlist
                ? _refs.wordlist->GetCharacterWorldPosition(word.FirstCharacterIndex + static_cast<int>(i))
                : Vec3{};
        Text* copy = cell->CreateText(overlay);
        // The overlay does not share the grid's space, so the cell's local position alone would put
        // the copy elsewhere; it must start over its cell.
        copy->GetObject().Rect().SetWorldPosition(cell->GetRectTransform().WorldPosition());
        Color landing = _refs.wordlist ? _refs.wordlist->GetText().GetColor() : Config().cell.deselectedColor;
        landing.a = 1;
        move->Join(StyleFlyingLetter(engine, *copy, landing, Config().board.wordFoundDuration));
        copies->push_back(Ref<Object>(&copy->GetObject()));
        float fontSize = _refs.wordlist ? _refs.wordlist->FontSize() : copy->FontSize();
        move->Join(cell->GetMoveSizeAnimation(*copy, target, fontSize));
        scale->Join(cell->GetScaleAnimation(*copy, static_cast<int>(i), n));
        fade->Join(cell->GetFadeAnimation(*copy));
    }
    Ref<Game> self(this);
    const Word* wordPtr = &word;
    auto result = Tweens::NewSequence(engine);
    result->Append(move);
    result->AppendCallback([self, wordPtr] {
        if (Game* game = self.Get(); game && game->_refs.wordlist)
            game->_refs.wordlist->SetWordAlpha(*wordPtr, 0);
    });
    result->Append(scale);
    result->AppendCallback([self, wordPtr, copies] {
        if (Game* game = self.Get(); game && game->_refs.wordlist) {
            game->_refs.wordlist->SetWordColor(*wordPtr, Color{0, 0, 0, 1});
            game->_refs.wordlist->SetWordAlpha(*wordPtr, game->Config().wordlist.wordFoundAlpha);
        }
        for (auto& c : *copies)
            if (Object* o = c.Get()) o->Destroy();
    });
    result->Append(fade);
    result->SetTarget(*this);
    return result;
}

bool Game::CheckComplete() const {
    return std::all_of(_wordMap.begin(), _wordMap.end(), [](const auto& w) { return w->Found; });
}

int Game::GetRemainingWords() const {
    return static_cast<int>(
        std::count_if(_wordMap.begin(), _wordMap.end(), [](const auto& w) { return !w->Found; }));
}

Word* Game::GetRandomUnfoundWord() {
    // The index-th unfound word in map order, counted twice rather than gathered into a list.
    int unfound = GetRemainingWords();
    if (unfound == 0) return nullptr;
    int index = GetEngine().GetRandom().Range(0, unfound - 1);
    // The index drops only on unfound words, as && skips the decrement for found ones. With found,
    // unfound, found, unfound and index 1, the first unfound word lowers it to 0 and the second is
    // returned.
    for (const auto& w : _wordMap)
        if (!w->Found && index-- == 0) return w.get();
    return nullptr;
}

// An override word is used even when it has been found already; with no override and no unfound
// word left, nothing happens.
void Game::PunchRandomUnfoundWord() {
    Word* word = _overrideRandomWord ? _overrideRandomWord : GetRandomUnfoundWord();
    if (!word) return;
    if (_refs.wordlist) _refs.wordlist->PunchWord(*word);
    if (_refs.board->HasCells() && _level.grid.Contains(word->Value.firstCoordinates))
        if (Cell* cell = _refs.board->GetCell(word->Value.firstCoordinates))
            Tweens::PunchScale(cell->GetRectTransform(), {1.2f, 1.2f, 1.2f}, 0.2f, 0, 0);
}

std::vector<CoordinatesInt> Game::GetWordCoordinates(const Word& word) {
    return word.Value.GetCells();
}

bool Game::Contains(const std::vector<CoordinatesInt>& list, CoordinatesInt coordinates) {
    return std::find(list.begin(), list.end(), coordinates) != list.end();
}

// Lists the squares in the order first met, a shared one once: two 4-letter words crossing in one
// square give 7.
std::vector<CoordinatesInt> Game::GetNeededCoordinates() const {
    std::vector<CoordinatesInt> needed;
    for (const auto& w : _wordMap)
        for (CoordinatesInt c : GetWordCoordinates(*w))
            if (!Contains(needed, c)) needed.push_back(c);
    return needed;
}

std::vector<CoordinatesInt> Game::GetUnneededCoordinates() const {
    // A mark per grid square rather than a search of the needed list for each: a level's first
    // frame asks this of up to 120 squares.
    const int width = _level.grid.Width();
    const int height = _level.grid.Height();
    std::vector<char> needed(static_cast<std::size_t>(std::max(width, 0) * std::max(height, 0)), 0);
    // The bounds check keeps marks on their own square: with height 5, (1,5) would map to 1 * 5 +
    // 5 = 10, which is the index of (2,0).
    for (const auto& w : _wordMap)
        for (CoordinatesInt c : GetWordCoordinates(*w))
            if (c.x >= 0 && c.x < width && c.y >= 0 && c.y < height)
                needed[static_cast<std::size_t>(c.x * height + c.y)] = 1;
    std::vector<CoordinatesInt> unneeded;
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            if (!needed[static_cast<std::size_t>(x * height + y)]) unneeded.push_back({x, y});
    return unneeded;
}

}  // namespace gf
