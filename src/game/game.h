#pragma once

#include <functional>
#include <future>
#include <memory>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "board/board_seams.h"
#include "board/selected_value.h"
#include "content/level.h"
#include "content/level_data.h"
#include "content/play_on_levels.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/listener_list.h"
#include "engine/core/ref.h"
#include "engine/tween/tween_handle.h"
#include "game/background_keeper.h"
#include "game/game_seams.h"
#include "game/selected_values.h"
#include "game/word_map.h"

namespace gf {

class Board;
class CanvasGroup;
class CoinsText;
class GameObjectStackController;
class IGameListener;
class LevelCelebration;
class Image;
class Object;
class RectTransform;
class Sequence;
class Text;
class Wordlist;
struct ConfigurationData;

// The controller of the main scene and the hub of the level lifecycle: it starts the stored level,
// judges the player's selections, runs the found-word flight and the level's end, and grants coins.
class Game : public Component, public ISelectionConfirmer {
public:
    // Scene references, set once when the scene is built.
    struct Refs {
        Image* backgroundImage = nullptr;
        Image* nextBackgroundImage = nullptr;  // above the first, transparent except while cross-fading
        Board* board = nullptr;
        LevelCelebration* celebration = nullptr;  // the burst and headline of a level's end
        Wordlist* wordlist = nullptr;
        SelectedValuesTemplate selectedValuesTemplate;
        Object* selectedValuesParent = nullptr;
        RectTransform* overlayRectTransform = nullptr;  // the found-word letters fly in this layer
        std::vector<Image*> buttonImages;               // tinted with the collection colour
        std::shared_ptr<const ConfigurationData> configurationData;
        CoinsText* coinsText = nullptr;
        Object* gameCanvas = nullptr;
        Object* completedCanvas = nullptr;
        CanvasGroup* completedCanvasGroup = nullptr;
        CanvasGroup* canvasGroup = nullptr;  // the play screen's controls
        GameObjectStackController* gameObjectStack = nullptr;
        // Shown instead of the play screen when the packaged content cannot be read; the details
        // go to the log, not to the player.
        Object* errorScreen = nullptr;
        // The level list read ahead (off the main thread), taken over at Start; read there when null.
        std::shared_ptr<ContentResult<std::vector<LevelData>>> levels;
        // A level read ahead with the list (the one stored as current when it was read), used by
        // LoadLevel when that level is the one started.
        std::shared_ptr<std::pair<int, Level>> firstLevel;
    };

    // The subsystems above the game that plug into the level's life (game_seams.h); an unbound
    // one is absent.
    struct Seams {
        ITutorialLevelFlow* tutorial = nullptr;
        IPostGameDialog* postGameDialog = nullptr;
        INotificationPrompt* notificationPrompt = nullptr;
        IScreenViewReporter* screenViewReporter = nullptr;
        IInAppUpdateView* inAppUpdateView = nullptr;
    };

    explicit Game(Refs refs);
    ~Game() override;
    // Bound once by the scene's wiring, before the scene starts.
    void BindSeams(const Seams& seams);
    // As bound: null where a seam was left to its default.
    const Seams& BoundSeams() const { return _bound; }

    Event<int> LevelStarted;
    Event<const std::string&> WordFoundBegin;
    Event<const std::string&> WordFoundEnd;
    Event<int> Completed;
    Event<SelectedValues*> SelectedValuesCreated;

    // Listeners are called in registration order; duplicates are allowed.
    void AddListener(IGameListener* listener);
    void RemoveListener(IGameListener* listener);
    void ForEachListener(const std::function<void(IGameListener&)>& action);
    std::size_t ListenerCount() const { return _listeners.Count(); }

    // --- Level lifecycle ---
    void Initialize(std::function<void(int)> initialized, std::function<void()> completed);
    void Terminate(std::function<void()> completed);
    void Reset();
    // Loads the background and the level file (the one read ahead when it is that level's);
    // returns the background cross-fade, if any.
    TweenHandle LoadLevel(int levelIndex);
    // Reads a level's file ahead of LoadLevel; nothing for a level that does not read. The game does
    // it for the next level once a level's intro has ended. Past the packaged levels, where the
    // player may play on, the level is made on a worker thread instead.
    void ReadLevelAhead(int levelIndex);
    // The ending's "Play on": generated levels follow, from the stored index on. Offered once the
    // first of them is made and keeps every rule.
    void PlayOn();
    enum class PlayOnState { Making, Ready, Unavailable };
    PlayOnState PlayOnReadiness();
    // True when level `levelIndex` is played: a packaged one, or a generated one once the player has
    // chosen to play on (an index past the ending means they did, in an earlier run).
    bool Plays(int levelIndex) const;
    // The list entry of any level that Plays, generated ones included.
    LevelData EntryFor(int levelIndex) const;
    // True when the level has been read ahead, or (a generated one) is being made.
    bool HasLevelReadAhead(int levelIndex) const {
        return (_readAhead && _readAhead->first == levelIndex) || (_making && _making->first == levelIndex);
    }
    void InitializeWordlist(int levelIndex);
    void InitializeBoard();
    void OnBoardIdle();
    void UpdateProgress(int progress);
    void UpdateEnd(bool downloaded);
    bool IsCompleted() const { return CheckComplete(); }

    // True after level `completedIndex` when the notification prompt is due (first at
    // `initialIndex`, then every `frequency` levels; a frequency below 1 acts as 1).
    static bool NotificationDue(int completedIndex, int initialIndex, int frequency);
    // The number of words kept from `count` under the difficulty modifier.
    static int KeptWordCount(int count, float difficultyModifier, bool tutorialLevel);

    // --- Word matching ---
    std::string GetSelectedValuesText(const BoardSelection& selection) const;
    void OnValuesSelected(const BoardSelection& selection, Color color);
    bool OnValuesSelectedConfirmed(const BoardSelection& selection);
    // The board's word check (bound in the scene's wiring).
    bool ValuesSelectedConfirmed(const BoardSelection& selection) override {
        return OnValuesSelectedConfirmed(selection);
    }
    static bool CheckWord(int wordLength, CoordinatesInt firstCoordinates, CoordinatesInt lastCoordinates,
                          const BoardSelection& selection);
    void OnWrongWord(const BoardSelection& selection);
    Handle<Sequence> GetWordFoundAnimation(Word& word, const BoardSelection& selection);
    bool CheckComplete() const;
    int GetRemainingWords() const;
    Word* GetWord(const std::string& text) { return _wordMap.Find(text); }
    Word* GetRandomUnfoundWord();
    void OverrideRandomWordToPunch(Word* word) { _overrideRandomWord = word; }
    void PunchRandomUnfoundWord();
    static std::vector<CoordinatesInt> GetWordCoordinates(const Word& word);
    std::vector<CoordinatesInt> GetNeededCoordinates() const;
    std::vector<CoordinatesInt> GetUnneededCoordinates() const;
    static bool Contains(const std::vector<CoordinatesInt>& list, CoordinatesInt coordinates);

    // --- Coins ---
    void GiveCoins(int coins);
    // GiveCoins in two halves, for a grant that must be stored at once but shown later: the balance
    // and the listeners now, the sound and the counter when the player sees the coins arrive.
    void CreditCoins(int coins);
    void PresentCoins();
    void SpendCoins(const std::string& name, int coins, const std::string& itemName);

    // --- Read access for the scene, the boosters, the tutorial and automated play ---
    const WordMap& GetWordMap() const { return _wordMap; }
    WordMap& GetWordMap() { return _wordMap; }
    const Level& CurrentLevel() const { return _level; }
    const std::vector<LevelData>& GetLevelData() const { return _levelData; }
    Color CurrentColor() const { return _color; }
    SelectedValues* CurrentSelectedValues() const { return _selectedValues.Get(); }
    bool ShowsError() const { return _contentError.has_value(); }
    const Refs& GetRefs() const { return _refs; }

protected:
    void Start() override;

private:
    // Initialize with the tutorial's two level callbacks.
    void StartStoredLevel();
    void ShowContentError(const std::string& message);
    void RunOutro(std::function<void()> completed);
    void RunDialogStep(std::function<void()> completed);
    void FinishFoundWord(Ref<SelectedValues> panel, std::string text, bool complete);
    void PlaySound(const std::string& clip);
    // Keeps a sequence to be killed with the game; finished ones are dropped as new ones come.
    void Track(TweenHandle tween);
    const ConfigurationData& Config() const { return *_refs.configurationData; }

    Refs _refs;
    Seams _bound;
    ITutorialLevelFlow* _tutorial;
    IPostGameDialog* _postGameDialog;
    INotificationPrompt* _notificationPrompt;
    IScreenViewReporter* _screenViewReporter;
    IInAppUpdateView* _inAppUpdateView;
    std::vector<LevelData> _levelData;
    std::optional<PlayOnLevels> _playOnLevels;
    bool _playingOn = false;
    // A generated level being made on a worker thread.
    std::optional<std::pair<int, std::future<ContentResult<Level>>>> _making;
    bool _playOnFailed = false;
    BackgroundKeeper _backgrounds{{}};
    Level _level;
    // The next level, read once the current one's intro has ended.
    std::optional<std::pair<int, Level>> _readAhead;
    WordMap _wordMap;
    Color _color = Color::White();
    Ref<SelectedValues> _selectedValues;
    bool _firstLevel = true;
    Word* _overrideRandomWord = nullptr;
    ListenerList<IGameListener> _listeners;
    // The stored level index as the last idle nudge read it, and the store's revision then.
    std::optional<int> _idleLevelIndex;
    std::uint64_t _idleLevelRevision = 0;
    std::optional<std::string> _contentError;
    std::vector<Connection> _connections;
    std::vector<TweenHandle> _running;  // sequences that must not outlive the game
};

}  // namespace gf
