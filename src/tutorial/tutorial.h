#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/board_seams.h"
#include "board/highlight.h"
#include "content/booster_table.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/listener_list.h"
#include "engine/core/math.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween_handle.h"
#include "game/game_seams.h"
#include "game/tutorial_listener.h"
#include "tutorial/tutorial_step_data.h"

namespace gf {

class BoosterButton;
class Button;
class ButtonAnimator;
class CanvasGroup;
class Game;
class Image;
class ITutorialListener;
class Object;
class SelectedValues;
class TutorialBlur;
class TutorialCollectionData;
class TutorialDialog;
class TutorialHand;
struct ConfigurationData;

// Guides the player through the designers' steps: the onboarding tutorial on every level that has
// one, and a booster's tutorial on the level that booster unlocks. A step shows its dialog and then
// waits for the outlined word to be found (word step), for the glowing booster button to be pressed
// (button step) or for the dialog to be closed (text step). At every level start it also shows and
// slides in the booster buttons unlocked by then. Nothing of it is stored: a tutorial level plays
// its tutorial whenever it is started.
class Tutorial : public Component,
                 public ITutorialLevelFlow,
                 public IBoardTutorial,
                 public ITutorialListenerRegistry {
public:
    // A booster is named by its row in the booster table (content/booster_table.h).
    using Booster = std::size_t;

    // One booster's parts on the play screen.
    struct BoosterRefs {
        Object* parent = nullptr;                // shown from the booster's unlock level on
        Button* button = nullptr;                // what the player presses
        BoosterButton* boosterButton = nullptr;  // its count badge and glow
        ButtonAnimator* animator = nullptr;
    };

    struct Refs {
        std::shared_ptr<const TutorialCollectionData> onboardingTutorials;  // keyed by level index
        std::shared_ptr<const TutorialCollectionData> boosterTutorials;     // keyed by booster id
        TutorialBlur* tutorialBlur = nullptr;
        TutorialDialog* tutorialDialog = nullptr;
        TutorialHand* tutorialHand = nullptr;
        Board* board = nullptr;
        Game* game = nullptr;
        // A white bar over the taught word; its rectangle is the board's press gate.
        Highlight* highlightMask = nullptr;
        CanvasGroup* canvasGroup = nullptr;  // the play screen's controls
        const ConfigurationData* configurationData = nullptr;
        HighlightTemplate outlineTemplate;    // placed around the selected-letters panel
        std::array<BoosterRefs, kBoosterCount> boosters;  // in the booster table's order
    };

    static constexpr float kBlurShowDuration = 0.125f;
    static constexpr float kMaskGrowth = 32;
    static constexpr Vec2 kOutlineOffsetMin{-48, -16};
    static constexpr Vec2 kOutlineOffsetMax{48, 16};

    explicit Tutorial(Refs refs);
    ~Tutorial() override;

    // The level has just been built: prepares the booster buttons and picks the level's tutorial.
    void Initialize0(int levelIndex) override;
    // The level's intro has ended: starts the tutorial picked for it, if any.
    void Initialize1() override;
    // Ends the tutorial's subscriptions; the game calls it at every level end.
    void Terminate() override;
    bool IsTutorialLevel(int levelIndex) const override;
    // The colour of the next highlight bar, kept as RRGGBBAA for the dialogs' texts.
    void SetColor(gf::Color color) override;
    // The board's press gate: the mask bar's rectangle.
    const RectTransform* HighlightMask() const override;

    // Listeners are told in registration order; duplicates are allowed, removal takes the first.
    void AddListener(ITutorialListener* listener) override;
    void RemoveListener(ITutorialListener* listener) override;

    // The colour as the texts get it: eight upper-case hex digits, red, green, blue, alpha.
    static std::string ColorText(Color color);
    // `text` with {0} replaced by the colour (doubled braces stand for braces).
    std::string FormatColor(const std::string& text) const;

    // --- What the game, automated play and the tests look at ---
    bool IsRunning() const { return _steps != nullptr; }
    const std::vector<TutorialStepData>* Steps() const { return _steps; }
    int StepIndex() const { return _stepIndex; }
    int LevelIndex() const { return _levelIndex; }
    // The step being played, or null.
    const TutorialStepData* CurrentStep() const;
    bool HasHand() const { return _hasHand; }
    // The booster whose button the current step waits for, or null.
    const BoosterRefs* AwaitedBooster() const;
    const std::string& ColorHex() const { return _color; }
    const Refs& GetRefs() const { return _refs; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void InitializeTutorial(int levelIndex, std::string collection, std::string key);
    void NextStep();
    void ShowDialog(const TutorialStepData& step, std::function<void()> shown, std::function<void()> hidden);
    void MaskWord(const std::string& wordValue);
    void ResetMask();
    Handle<Sequence> StartHandSwipe(Vec3 startPosition, Vec3 endPosition);
    void StopHand();
    void StartButtonStep(Booster booster);
    void OnBoosterButtonClicked(Booster booster);
    void OnWordFoundBegin(const std::string& word);
    void OnWordFoundEnd(const std::string& word);
    void OnBoardPointerDown();
    void OnBoardPointerUp();
    void OnSelectedValuesCreated(SelectedValues* panel);
    void OnTutorialHandUpdated(Vec3 worldPosition);
    void OnTutorialHandComplete();
    void OnBlurHidden();
    void OnGameCompleted(int levelIndex);
    // Why the controller cannot play `step` on this level, or empty.
    std::string StepProblem(const TutorialStepData& step) const;
    Image* ShowHighlightImage(Booster booster, bool value);
    void ForEachListener(const std::function<void(ITutorialListener&)>& action);

    Refs _refs;
    const std::vector<TutorialStepData>* _steps = nullptr;
    int _levelIndex = 0;
    int _stepIndex = -1;
    std::string _color;
    bool _hasColor = false;
    bool _hasHand = false;
    Vec3 _handStartWorld;
    Vec3 _handEndWorld;
    Board::DragContext _dragContext;
    ListenerList<ITutorialListener> _listeners;
    CanvasGroup* _buttonCanvasGroup = nullptr;
    int _awaitedBooster = -1;
    // Which tutorial runs, for the log lines of a step that cannot be played.
    std::string _collection;
    std::string _key;

    Connection _gameCompleted;
    std::vector<Connection> _tutorialConnections;  // while a tutorial is prepared or running
    std::vector<Connection> _handConnections;
    Connection _buttonConnection;
    std::vector<TweenHandle> _glowTweens;
};

}  // namespace gf
