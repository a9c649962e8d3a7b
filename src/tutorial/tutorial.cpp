#include "tutorial/tutorial.h"

#include <algorithm>
#include <cstdio>

#include "boosters/booster_button.h"
#include "config/remote_config.h"
#include "content/booster_table.h"
#include "content/configuration_data.h"
#include "content/inventory_player_profile.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/log/format.h"
#include "engine/log/log.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "game/game.h"
#include "game/selected_values.h"
#include "game/tutorial_listener.h"
#include "tutorial/tutorial_collection_data.h"
#include "tutorial/tutorial_dialog.h"
#include "tutorial/tutorial_hand.h"
#include "tutorial/tutorial_records_check.h"
#include "ui/button_animator.h"
#include "ui/tutorial_blur.h"

namespace gf {

namespace {

constexpr float kGlowGrowDuration = 0.2f;
constexpr float kGlowSettleDuration = 0.25f;
constexpr float kGlowScale = 5;

// The boosters whose unlock level is `levelIndex`, the one to introduce first at the front.
std::vector<const BoosterRow*> UnlockedAt(const ConfigurationData::Booster& unlock, int levelIndex) {
    std::vector<const BoosterRow*> rows;
    for (const BoosterRow& row : kBoosterTable)
        if (unlock.*row.unlockLevel == levelIndex) rows.push_back(&row);
    std::stable_sort(rows.begin(), rows.end(), [](const BoosterRow* a, const BoosterRow* b) {
        return a->tutorialPriority < b->tutorialPriority;
    });
    return rows;
}

}  // namespace

Tutorial::Tutorial(Refs refs) : _refs(std::move(refs)) {}

Tutorial::~Tutorial() = default;

void Tutorial::Start() {
    if (_refs.game)
        _gameCompleted =
            _refs.game->Completed.Add(*this, [this](int levelIndex) { OnGameCompleted(levelIndex); });
}

void Tutorial::OnDestroy() {
    _gameCompleted.Disconnect();
    _tutorialConnections.clear();
    _handConnections.clear();
    _buttonConnection.Disconnect();
    for (auto& t : _glowTweens) t.Kill();
}

// --- Colour ---

std::string Tutorial::ColorText(gf::Color color) {
    Color32 c = ToColor32(color);
    // Eight hex digits and the terminating zero. Opaque red, for instance, gives "FF0000FF".
    char text[9];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X", c.r, c.g, c.b, c.a);
    return text;
}

void Tutorial::SetColor(gf::Color color) {
    _color = ColorText(color);
    _hasColor = true;
}

std::string Tutorial::FormatColor(const std::string& text) const {
    if (text.empty()) return text;
    // Before the first colour {0} stays as written, like any placeholder without its argument.
    return _hasColor ? Format(text, _color) : FormatList(text, {});
}

const RectTransform* Tutorial::HighlightMask() const {
    return _refs.highlightMask ? &_refs.highlightMask->GetRectTransform() : nullptr;
}

// --- Listeners ---

void Tutorial::AddListener(ITutorialListener* listener) {
    _listeners.Add(listener);
}

void Tutorial::RemoveListener(ITutorialListener* listener) {
    _listeners.Remove(listener);
}

void Tutorial::ForEachListener(const std::function<void(ITutorialListener&)>& action) {
    _listeners.ForEach(action);
}

// --- Level start ---

bool Tutorial::IsTutorialLevel(int levelIndex) const {
    return _refs.onboardingTutorials && _refs.onboardingTutorials->GetSteps(std::to_string(levelIndex));
}

Image* Tutorial::ShowHighlightImage(Booster booster, bool value) {
    BoosterButton* button = _refs.boosters[booster].boosterButton;
    return button ? button->ShowHighlightImage(value) : nullptr;
}

void Tutorial::Initialize0(int levelIndex) {
    const auto& unlock = _refs.configurationData->booster;
    for (std::size_t b = 0; b < _refs.boosters.size(); ++b) {
        BoosterRefs& booster = _refs.boosters[b];
        bool unlocked = levelIndex >= unlock.*kBoosterTable[b].unlockLevel;
        if (booster.parent) booster.parent->SetActive(unlocked);
        if (booster.animator) {
            booster.animator->Hide({}, true);
            if (unlocked) booster.animator->Show();
        }
    }

    std::string key = std::to_string(levelIndex);
    _steps = _refs.onboardingTutorials ? _refs.onboardingTutorials->GetSteps(key) : nullptr;
    if (_steps) {
        InitializeTutorial(levelIndex, "onboarding", key);
        return;
    }

    for (Booster b = 0; b < kBoosterCount; ++b) ShowHighlightImage(b, false);
    InventoryPlayerProfile inventory(GetEngine().Store());
    inventory.Load();
    const std::vector<const BoosterRow*> unlocked = UnlockedAt(unlock, levelIndex);
    if (unlocked.empty()) return;
    const BoosterRow& chosen = *unlocked.front();
    std::int32_t& count = inventory.*chosen.inventoryCount;
    count = std::max(count, RemoteConfig::Instance().Int(chosen.initialQuantityKey));
    if (BoosterButton* button = _refs.boosters[BoosterIndex(chosen)].boosterButton) {
        button->SetCount(count);
        button->UpdateView();
    }
    inventory.Save();

    const std::string boosterKey(chosen.tutorialKey);
    _steps = _refs.boosterTutorials ? _refs.boosterTutorials->GetSteps(boosterKey) : nullptr;
    if (!_steps) return;
    InitializeTutorial(levelIndex, "booster", boosterKey);
}

void Tutorial::InitializeTutorial(int levelIndex, std::string collection, std::string key) {
    _levelIndex = levelIndex;
    // One before the first step, because NextStep advances the index before it reads it.
    _stepIndex = -1;
    _collection = std::move(collection);
    _key = std::move(key);
    _refs.board->SetInputEnabled(false);
    if (_refs.canvasGroup) _refs.canvasGroup->SetInteractable(false);

    // Drops the connections of an earlier tutorial; otherwise each event would be handled twice.
    _tutorialConnections.clear();
    Game& game = *_refs.game;
    Board& board = *_refs.board;
    _tutorialConnections.push_back(
        game.WordFoundBegin.Add(*this, [this](const std::string& word) { OnWordFoundBegin(word); }));
    _tutorialConnections.push_back(
        game.WordFoundEnd.Add(*this, [this](const std::string& word) { OnWordFoundEnd(word); }));
    _tutorialConnections.push_back(board.PointerUp.Add(*this, [this] { OnBoardPointerUp(); }));
    _tutorialConnections.push_back(board.PointerDown.Add(*this, [this] { OnBoardPointerDown(); }));
    _tutorialConnections.push_back(game.SelectedValuesCreated.Add(
        *this, [this](SelectedValues* panel) { OnSelectedValuesCreated(panel); }));
}

// Second half of the start, to be called after Initialize0; without chosen steps it does nothing.
void Tutorial::Initialize1() {
    if (!_steps) return;
    Ref<Tutorial> self(this);
    _refs.tutorialBlur->Show(
        [self] {
            // The tutorial may have been terminated while the blur was appearing, so the steps are
            // checked again.
            if (Tutorial* tutorial = self.Get(); tutorial && tutorial->_steps) tutorial->NextStep();
        },
        kBlurShowDuration);
}

// --- Steps ---

const TutorialStepData* Tutorial::CurrentStep() const {
    // Null without a tutorial, before the first step and after the last one.
    if (!_steps || _stepIndex < 0 || _stepIndex >= static_cast<int>(_steps->size())) return nullptr;
    return &(*_steps)[static_cast<std::size_t>(_stepIndex)];
}

const Tutorial::BoosterRefs* Tutorial::AwaitedBooster() const {
    return _awaitedBooster < 0 ? nullptr : &_refs.boosters[static_cast<std::size_t>(_awaitedBooster)];
}

std::string Tutorial::StepProblem(const TutorialStepData& step) const {
    const ConfigurationData::Booster& levels = _refs.configurationData->booster;
    auto isLevelWord = [this](const std::string& text) {
        const Word* word = _refs.game->GetWord(text);
        return word && !word->Found;
    };
    auto isButtonShown = [&](const std::string& id) {
        auto level = TutorialRecordsCheck::UnlockLevelOf(levels, id);
        return level && _levelIndex >= *level;
    };
    std::string problem = TutorialRecordsCheck::StepProblem(step, isLevelWord, isButtonShown);
    if (problem.empty() || !step.IsWordStep() || !_refs.game->GetWord(step._word)) return problem;
    return Format("the word \"{0}\" is found already", step._word);
}

void Tutorial::NextStep() {
    if (!_steps) return;
    ++_stepIndex;
    const int count = static_cast<int>(_steps->size());

    const TutorialCollectionData* onboarding = _refs.onboardingTutorials.get();
    if (onboarding && !onboarding->IsEmpty()) {
        auto first = TutorialRecordsCheck::ParseLevelKey(onboarding->First().key);
        auto last = TutorialRecordsCheck::ParseLevelKey(onboarding->Last().key);
        if (first && _levelIndex == *first && _stepIndex == 0)
            ForEachListener([](ITutorialListener& l) { l.TutorialBegin(); });
        if (last && _levelIndex == *last && _stepIndex == count)
            ForEachListener([](ITutorialListener& l) { l.TutorialComplete(); });
    }

    if (_stepIndex >= count) {
        ResetMask();
        Ref<Tutorial> self(this);
        _refs.tutorialBlur->Hide([self] {
            if (Tutorial* tutorial = self.Get()) tutorial->OnBlurHidden();
        });
        return;
    }

    const TutorialStepData& step = (*_steps)[static_cast<std::size_t>(_stepIndex)];
    std::string problem = StepProblem(step);
    if (!problem.empty()) {
        // A designer's slip must not leave the player stuck in front of a step nobody can finish.
        LogError(Format("Tutorial: {0} tutorial \"{1}\" step {2}: {3}; the step is skipped", _collection,
                        _key, _stepIndex, problem));
        NextStep();
        return;
    }

    if (_stepIndex > 0) _refs.tutorialBlur->Show({}, kBlurShowDuration);
    Ref<Tutorial> self(this);
    auto next = [self] {
        if (Tutorial* tutorial = self.Get()) tutorial->NextStep();
    };
    if (step.IsWordStep()) {
        _hasHand = true;
        MaskWord(step._word);
        ShowDialog(
            step,
            [self] {
                Tutorial* tutorial = self.Get();
                if (tutorial && tutorial->_steps) tutorial->_refs.board->SetInputEnabled(true);
            },
            nullptr);
    } else if (step.IsTextStep()) {
        _hasHand = false;
        ResetMask();
        ShowDialog(step, nullptr, next);
    } else {
        _hasHand = false;
        StartButtonStep(BoosterIndex(*BoosterOfTutorialKey(step._button)));
        ShowDialog(step, nullptr, next);
    }
}

void Tutorial::ShowDialog(const TutorialStepData& step, std::function<void()> shown,
                          std::function<void()> hidden) {
    _refs.tutorialDialog->Show(FormatColor(step._titleText), FormatColor(step._text), step._position,
                               step._size, FormatColor(step._buttonText), std::move(shown), std::move(hidden),
                               true);
}

// --- The mask and the hand ---

void Tutorial::MaskWord(const std::string& wordValue) {
    Game& game = *_refs.game;
    Board& board = *_refs.board;
    Word* word = game.GetWord(wordValue);
    // Makes the hinted word the one the game punches, in place of a random one, until ResetMask
    // lifts the override.
    game.OverrideRandomWordToPunch(word);

    int rows = board.Rows();
    CoordinatesInt first = word->Value.firstCoordinates;
    CoordinatesInt last = word->Value.lastCoordinates;
    // The word counts its rows from the opposite end to the board calls below. With 8 rows, y = 2
    // becomes 8 - 1 - 2 = 5, and y = 0 becomes 7.
    first.y = rows - 1 - first.y;
    last.y = rows - 1 - last.y;

    Vec3 localPosition;
    Vec2 size;
    int angle = 0;
    board.GetHighlightParameters(first, last, localPosition, size, angle);
    Vec3 startWorld, endWorld;
    board.GetWordWorldPositons(first, last, startWorld, endWorld);
    board.SetMask(first, last);
    StartHandSwipe(startWorld, endWorld);

    if (Highlight* mask = _refs.highlightMask) {
        mask->Initialize(localPosition, size.x + kMaskGrowth, size.y + kMaskGrowth, gf::Color::White());
        mask->UpdateHighlight(localPosition, size.x + kMaskGrowth, static_cast<float>(angle));
    }
}

// Undoes the word override, the highlight and the board mask that MaskWord sets. The hand is not
// touched; StopHand does that.
void Tutorial::ResetMask() {
    _refs.game->OverrideRandomWordToPunch(nullptr);
    if (Highlight* mask = _refs.highlightMask) mask->Initialize({0, 0, 0}, 0, 0, gf::Color::White());
    _refs.board->ResetMask();
}

// Plays one pass of the hand as a drag on the board: the drag begins at the start point, each hand
// update moves it, and completion starts the same pass again. StopHand comes first, so a drag
// still held by a visible hand is ended before a new one begins.
Handle<Sequence> Tutorial::StartHandSwipe(Vec3 startPosition, Vec3 endPosition) {
    StopHand();
    // Kept so that a finished pass, or the player lifting a finger, can restart the same swipe.
    _handStartWorld = startPosition;
    _handEndWorld = endPosition;
    _refs.board->DragBegin(startPosition, _dragContext, false);
    TutorialHand& hand = *_refs.tutorialHand;
    hand.Rect().SetWorldPosition(startPosition);
    _handConnections.clear();
    _handConnections.push_back(
        hand.TutorialHandUpdated.Add(*this, [this](Vec3 position) { OnTutorialHandUpdated(position); }));
    _handConnections.push_back(hand.TutorialHandComplete.Add(*this, [this] { OnTutorialHandComplete(); }));
    hand.Show();
    return hand.GetSwipeAnimation(endPosition);
}

void Tutorial::StopHand() {
    TutorialHand& hand = *_refs.tutorialHand;
    // A hidden hand holds no drag, so there is nothing to end. This also lets callers stop the
    // hand without checking it first.
    if (!hand.IsVisible()) return;
    _refs.board->DragEnd(false, _dragContext);
    _handConnections.clear();
    hand.Hide();
}

void Tutorial::OnTutorialHandUpdated(Vec3 worldPosition) {
    _refs.board->Drag(worldPosition, _handStartWorld, _dragContext, false);
}

void Tutorial::OnTutorialHandComplete() {
    StartHandSwipe(_handStartWorld, _handEndWorld);
}

void Tutorial::OnBoardPointerDown() {
    // The player's own drag takes over from the demonstration, which must release the board first.
    if (_hasHand) StopHand();
}

void Tutorial::OnBoardPointerUp() {
    // The swipe resumes after an unsuccessful try. OnWordFoundBegin clears `_hasHand`, so it does
    // not resume once the word is found.
    if (_hasHand) StartHandSwipe(_handStartWorld, _handEndWorld);
}

// --- Booster buttons ---

void Tutorial::StartButtonStep(Booster booster) {
    BoosterRefs& refs = _refs.boosters[booster];
    _awaitedBooster = static_cast<int>(booster);
    if (refs.button)
        _buttonConnection =
            refs.button->onClick.Add(*this, [this, booster] { OnBoosterButtonClicked(booster); });
    if (Image* glow = ShowHighlightImage(booster, true)) {
        glow->Rect().SetLocalScale(0.0f);
        auto sequence = Tweens::NewSequence(GetEngine());
        sequence->SetTarget(glow->GetObject());
        sequence->Append(Tweens::Scale(glow->Rect(), kGlowScale, kGlowGrowDuration));
        sequence->Append(Tweens::Scale(glow->Rect(), Vec3{1, 1, 0}, kGlowSettleDuration));
        _glowTweens.push_back(sequence);
    }
    // This one button takes presses while the play screen's controls stay off.
    _buttonCanvasGroup = refs.button ? refs.button->GetObject().GetComponent<CanvasGroup>() : nullptr;
    if (_buttonCanvasGroup) {
        _buttonCanvasGroup->SetInteractable(true);
        _buttonCanvasGroup->SetIgnoreParentGroups(true);
    }
}

// Ends a button step: the glow swells once more and shrinks away, the button is returned to its
// parent groups' control, and hiding the dialog brings on the next step.
void Tutorial::OnBoosterButtonClicked(Booster booster) {
    if (Image* glow = ShowHighlightImage(booster, true)) {
        Ref<Object> glowObject(&glow->GetObject());
        auto sequence = Tweens::NewSequence(GetEngine());
        sequence->SetTarget(glow->GetObject());
        sequence->Append(Tweens::Scale(glow->Rect(), kGlowScale, kGlowGrowDuration));
        sequence->Append(Tweens::Scale(glow->Rect(), Vec3{0, 0, 0}, kGlowSettleDuration));
        // The object is switched off only after the shrink has played. The Ref covers the case
        // that it is destroyed before then.
        sequence->OnComplete([glowObject] {
            if (Object* o = glowObject.Get()) o->SetActive(false);
        });
        // Finished tweens are dropped here, so the list does not grow with each button step.
        std::erase_if(_glowTweens, [](const TweenHandle& t) { return !t.IsActive(); });
        _glowTweens.push_back(sequence);
    }
    // Disconnected before the dialog hides, so a second press during the closing animation does
    // not run this again.
    _buttonConnection.Disconnect();
    _awaitedBooster = -1;
    _refs.tutorialDialog->Hide();
    if (_buttonCanvasGroup) {
        _buttonCanvasGroup->SetInteractable(true);
        _buttonCanvasGroup->SetIgnoreParentGroups(false);
        _buttonCanvasGroup = nullptr;
    }
}

// --- Found words and the end ---

void Tutorial::OnWordFoundBegin(const std::string&) {
    // Input stays off from here until OnWordFoundEnd, while the found word is being played out.
    _refs.board->SetInputEnabled(false);
    _hasHand = false;
    _refs.tutorialBlur->Hide();
    _refs.tutorialDialog->Hide();
}

// Moves a word step on. After the level's last word the board stays closed, because the game is
// already completed.
void Tutorial::OnWordFoundEnd(const std::string&) {
    if (!_refs.game->IsCompleted()) _refs.board->SetInputEnabled(true);
    NextStep();
}

void Tutorial::OnBlurHidden() {
    // Runs first, so the tutorial's handlers and mask are gone before the player gets the controls
    // back. On a completed level the controls stay off.
    Terminate();
    if (_refs.game->IsCompleted()) return;
    _refs.board->SetInputEnabled(true);
    if (_refs.canvasGroup) _refs.canvasGroup->SetInteractable(true);
}

void Tutorial::Terminate() {
    // Makes a second call do nothing, whether the tutorial ended normally or was cut short.
    if (!_steps) return;
    _tutorialConnections.clear();
    // Cleared before the dialog is hidden below: its hidden callback may call NextStep, which then
    // returns at once instead of opening another step.
    _steps = nullptr;
    // Cut short at the level's end (its last word found during a step): what the step still shows
    // goes away with it, so no dialog, hand or glow is left over the outro and the level-complete
    // dialog. After the last step all of it is gone already.
    _hasHand = false;
    StopHand();
    ResetMask();
    _buttonConnection.Disconnect();
    if (_awaitedBooster >= 0) ShowHighlightImage(static_cast<Booster>(_awaitedBooster), false);
    _awaitedBooster = -1;
    if (_buttonCanvasGroup) {
        // Leaves the booster button under its parent groups again; otherwise it would go on taking
        // presses while the play screen's controls are off.
        _buttonCanvasGroup->SetIgnoreParentGroups(false);
        _buttonCanvasGroup = nullptr;
    }
    if (_refs.tutorialDialog->IsShown()) _refs.tutorialDialog->Hide();
    if (_refs.tutorialBlur->IsShowing()) _refs.tutorialBlur->Hide();
}

// Runs for each letter panel the game creates during a tutorial and adds an outline to it. Without
// a template, or if the template yields nothing, the panel stays as it is.
void Tutorial::OnSelectedValuesCreated(SelectedValues* panel) {
    if (!panel || !_refs.outlineTemplate) return;
    Highlight* outline = _refs.outlineTemplate(panel->GetObject());
    if (!outline) return;
    RectTransform& rect = outline->GetRectTransform();
    // Under the panel's letters, over its own card: the outline reads as a halo round the panel.
    outline->GetObject().SetAsFirstSibling();
    rect.SetLocalPosition({0, 0, 0});
    rect.SetLocalScale(1.0f);
    // Anchored to all four corners, so the outline follows the panel's size; the two offsets set
    // its margin.
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetOffsetMin(kOutlineOffsetMin);
    rect.SetOffsetMax(kOutlineOffsetMax);
}

// Connected in Start rather than with a tutorial, so the booster buttons leave the screen after
// levels without one too.
void Tutorial::OnGameCompleted(int) {
    for (BoosterRefs& booster : _refs.boosters)
        if (booster.animator) booster.animator->Hide({}, false);
}

}  // namespace gf
