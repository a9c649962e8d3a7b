/*
 * Takes the player through a level and on to the next one. Start obtains the level list, then
 * Initialize reads the stored index, loads that level, fills the word list and board and plays the
 * intro. Reset leads out through Terminate, RunOutro and RunDialogStep, and then starts whatever
 * index is stored by then. Levels past the packaged list come from _playOnLevels, while _readAhead
 * and _making hold a level prepared before it is needed. Callbacks that may outlive the Game hold
 * a Ref and check it before use.
 */
#include "game/game.h"

#include <algorithm>
#include <cmath>

#include "board/board.h"
#include "config/remote_config.h"
#include "content/configuration_data.h"
#include "content/level_list.h"
#include "content/player_profile.h"
#include "content/settings_player_profile.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/decode/picture_cache.h"
#include "engine/log/log.h"
#include "engine/store/key_value_store.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/game_listener.h"
#include "game/level_celebration.h"
#include "game/wordlist.h"
#include "ui/audio.h"
#include "ui/game_object_stack_controller.h"

namespace gf {

namespace {
// Shared fallbacks for seams that are not bound. The seam pointers are never null because of them,
// so calls through them need no check.
ITutorialLevelFlow kNoTutorial;
IPostGameDialog kNoPostGameDialog;
INotificationPrompt kNoNotificationPrompt;
IScreenViewReporter kNoScreenViewReporter;
IInAppUpdateView kNoInAppUpdateView;

template <class T>
T* OrDefault(T* bound, T& fallback) {
    return bound ? bound : &fallback;
}
}  // namespace

Game::Game(Refs refs)
    : _refs(std::move(refs)),
      _tutorial(&kNoTutorial),
      _postGameDialog(&kNoPostGameDialog),
      _notificationPrompt(&kNoNotificationPrompt),
      _screenViewReporter(&kNoScreenViewReporter),
      _inAppUpdateView(&kNoInAppUpdateView) {}

// A null seam puts its fallback back. The seams are kept as plain pointers, so a bound object must
// stay alive until another is bound in its place or the Game is gone. Bind before Start, which
// already reports a screen view.
void Game::BindSeams(const Seams& seams) {
    _bound = seams;
    _tutorial = OrDefault(seams.tutorial, kNoTutorial);
    _postGameDialog = OrDefault(seams.postGameDialog, kNoPostGameDialog);
    _notificationPrompt = OrDefault(seams.notificationPrompt, kNoNotificationPrompt);
    _screenViewReporter = OrDefault(seams.screenViewReporter, kNoScreenViewReporter);
    _inAppUpdateView = OrDefault(seams.inAppUpdateView, kNoInAppUpdateView);
}

Game::~Game() {
    for (auto& t : _running) t.Kill();
}

void Game::AddListener(IGameListener* listener) {
    _listeners.Add(listener);
}

void Game::RemoveListener(IGameListener* listener) {
    _listeners.Remove(listener);
}

void Game::ForEachListener(const std::function<void(IGameListener&)>& action) {
    _listeners.ForEach(action);
}

void Game::PlaySound(const std::string& clip) {
    Audio::PlaySound(GetEngine(), clip);
}

// Finished handles are dropped first, so the list does not grow with every level played. Whatever
// is still in it is killed by the destructor.
void Game::Track(TweenHandle tween) {
    std::erase_if(_running, [](const TweenHandle& t) { return !t.IsActive(); });
    _running.push_back(std::move(tween));
}

void Game::Start() {
    _screenViewReporter->ScreenView("GameCanvas");

    // A list loaded beforehand is moved out and used once; otherwise it is loaded here.
    ContentResult<std::vector<LevelData>> levels =
        _refs.levels ? std::move(*_refs.levels) : LevelList::Load(GetEngine().GetResources());
    _refs.levels.reset();
    // The level comes with its index, and LoadLevel uses it only if that index is the stored one.
    if (_refs.firstLevel) _readAhead = std::move(*_refs.firstLevel);
    _refs.firstLevel.reset();
    if (!levels) {
        ShowContentError(levels.error);
        return;
    }
    _levelData = std::move(*levels.value);
    // Built from _levelData, so it has to follow the move above.
    _playOnLevels.emplace(GetEngine().GetResources(), _levelData);
    {
        std::vector<std::string> backgrounds;
        backgrounds.reserve(_levelData.size());
        for (const LevelData& entry : _levelData) backgrounds.push_back(entry.Background());
        _backgrounds = BackgroundKeeper(std::move(backgrounds));
    }

    Board& board = *_refs.board;
    _connections.push_back(board.ValuesSelected.Add(
        *this, [this](const BoardSelection& s, Color c) { OnValuesSelected(s, c); }));
    _connections.push_back(board.Idle.Add(*this, [this] { OnBoardIdle(); }));
    StartStoredLevel();
}

// The first callback runs at the end of Initialize, while the intro is still playing, the second
// once the intro has completed. Neither runs if Initialize returns early on a content error or an
// index that does not play.
void Game::StartStoredLevel() {
    Ref<Game> self(this);
    Initialize(
        [self](int levelIndex) {
            if (Game* game = self.Get()) game->_tutorial->Initialize0(levelIndex);
        },
        [self] {
            if (Game* game = self.Get()) game->_tutorial->Initialize1();
        });
}

void Game::ShowContentError(const std::string& message) {
    // While this is set, Initialize returns at once, so neither Reset nor PlayOn can start a level
    // over the error screen.
    _contentError = message;
    LogError("The game cannot start: " + message);
    if (_refs.gameCanvas) _refs.gameCanvas->SetActive(false);
    if (_refs.errorScreen) _refs.errorScreen->SetActive(true);
}

void Game::Initialize(std::function<void(int)> initialized, std::function<void()> completed) {
    if (_contentError) return;
    int i = 0;
    {
        PlayerProfile profile(GetEngine().Store());
        profile.Load();
        i = profile.levelIndex;
    }
    // Raised before the index is checked, so listeners also hear of an index that leads to the
    // ending.
    ForEachListener([i](IGameListener& l) { l.LevelStart(i); });
    LevelStarted.Raise(i);

    if (!Plays(i)) {
        // A negative stored index cannot name a level either; it is shown like the end of the game
        // rather than read out of bounds.
        if (_refs.gameCanvas) _refs.gameCanvas->SetActive(false);
        if (_refs.completedCanvas) _refs.completedCanvas->SetActive(true);
        if (_refs.completedCanvasGroup)
            Track(Tweens::Fade(*_refs.completedCanvasGroup, 1, Config().intro.duration));
        // The first level of playing on is made while the ending shows.
        if (i == static_cast<int>(_levelData.size())) ReadLevelAhead(i);
        return;
    }

    // The handle is empty when the background changes without a fade or stays the same; the button
    // colours then switch at once. It is empty after a failure too, which is why _contentError is
    // what gets tested.
    TweenHandle crossFade = LoadLevel(i);
    if (_contentError) return;
    InitializeWordlist(i);
    InitializeBoard();

    for (Image* image : _refs.buttonImages) {
        if (!image) continue;
        if (crossFade)
            Tweens::ColorTo(*image, _color, 1.0f);
        else
            image->SetColor(_color);
    }

    PlaySound(Config().sound.boardIntro);

    auto intro = Tweens::NewSequence(GetEngine());
    if (crossFade) intro->Join(crossFade);
    if (_refs.wordlist) intro->Join(_refs.wordlist->GetIntroAnimation());
    intro->Join(_refs.board->GetIntroAnimation());
    // Scales the joined animations together: a duration of 2 gives a scale of 0.5, so the
    // one-second cross fade takes two seconds. The button colour tweens above are outside the
    // sequence and are not scaled.
    intro->SetTimeScale(1.0f / Config().intro.duration);
    intro->SetTarget(*this);
    Ref<Game> self(this);
    intro->OnComplete([self, i, completed = std::move(completed)] {
        if (completed) completed();
        // The board has settled: a quiet frame to read the next level, so its first frame reads none.
        if (Game* game = self.Get()) game->ReadLevelAhead(i + 1);
    });
    Track(intro);

    if (initialized) initialized(i);
}

// With 50 packaged levels, 49 plays, 50 shows the ending until PlayOn sets _playingOn, and 51
// plays even after a restart, when _playingOn is false again. Nothing past the list plays if the
// maker is missing or empty.
bool Game::Plays(int levelIndex) const {
    const int packaged = static_cast<int>(_levelData.size());
    if (levelIndex < 0) return false;
    if (levelIndex < packaged) return true;
    return _playOnLevels && !_playOnLevels->Empty() && (_playingOn || levelIndex > packaged);
}

// An index outside the list goes straight to _playOnLevels, which must exist by then; Initialize
// makes sure of it by asking Plays first.
LevelData Game::EntryFor(int levelIndex) const {
    if (levelIndex >= 0 && levelIndex < static_cast<int>(_levelData.size()))
        return _levelData[static_cast<std::size_t>(levelIndex)];
    return _playOnLevels->EntryFor(levelIndex);
}

// Meant to be polled: it never waits for the worker. The call that finds the level finished moves
// it from _making to _readAhead, where LoadLevel picks it up. A failed level sets _playOnFailed,
// and each later call then answers Unavailable.
Game::PlayOnState Game::PlayOnReadiness() {
    const int first = static_cast<int>(_levelData.size());
    if (_playOnFailed || !_playOnLevels || _playOnLevels->Empty()) return PlayOnState::Unavailable;
    if (_readAhead && _readAhead->first == first) return PlayOnState::Ready;
    if (!_making || _making->first != first) return PlayOnState::Unavailable;
    if (_making->second.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return PlayOnState::Making;
    // A future gives its result only once, so _making is cleared right after.
    ContentResult<Level> level = _making->second.get();
    _making.reset();
    if (!level) {
        LogError("Play on is not offered: " + level.error);
        _playOnFailed = true;
        return PlayOnState::Unavailable;
    }
    _readAhead.emplace(first, std::move(*level.value));
    return PlayOnState::Ready;
}

void Game::PlayOn() {
    if (_playingOn || PlayOnReadiness() != PlayOnState::Ready) return;
    LogInfo("Playing on past the last packaged level");
    // Has to be set before StartStoredLevel: the stored index still equals the packaged count, and
    // Plays would show the ending again.
    _playingOn = true;
    if (_refs.completedCanvasGroup) _refs.completedCanvasGroup->SetAlpha(0);
    if (_refs.completedCanvas) _refs.completedCanvas->SetActive(false);
    if (_refs.gameCanvas) _refs.gameCanvas->SetActive(true);
    StartStoredLevel();
}

// Returns the background's cross fade, or an empty handle if there is none. On failure it has
// already shown the error and leaves _level as it was.
TweenHandle Game::LoadLevel(int levelIndex) {
    const LevelData entry = EntryFor(levelIndex);
    const std::string& picture = entry.Background();
    TweenHandle result;
    // The first level has no earlier background to fade from, so its picture is set directly.
    if (_firstLevel) {
        if (_refs.backgroundImage) _refs.backgroundImage->SetSprite(picture);
        _firstLevel = false;
    } else if (_refs.backgroundImage && _refs.backgroundImage->Sprite() != picture &&
               _refs.nextBackgroundImage) {
        Image* next = _refs.nextBackgroundImage;
        Image* current = _refs.backgroundImage;
        next->SetSprite(picture);
        auto fade = Tweens::Fade(*next, 1, 1);
        // The incoming image gives its picture to the main one and turns transparent again, ready
        // for the next change to fade it in from 0.
        fade->OnComplete([next, current, picture] {
            next->SetAlpha(0);
            current->SetSprite(picture);
        });
        result = fade;
    }
    if (levelIndex < static_cast<int>(_levelData.size()))
        _backgrounds.LevelStarted(levelIndex, PictureCache::Of(GetEngine()));
    else
        _backgrounds.Keep(picture, EntryFor(levelIndex + 1).Background(), PictureCache::Of(GetEngine()));

    // A level prepared for another index is not used; the level is then obtained below.
    if (_readAhead && _readAhead->first == levelIndex) {
        _level = std::move(_readAhead->second);
        _readAhead.reset();
    } else {
        // A packaged level is read here. A level the worker has begun is waited for, since get()
        // blocks until it is done; any other is made on the spot.
        ContentResult<Level> level;
        if (levelIndex < static_cast<int>(_levelData.size()))
            level = Level::Load(GetEngine().GetResources(), entry.Level());
        else if (_making && _making->first == levelIndex)
            level = _making->second.get();  // started when the previous level's intro ended
        else
            level = _playOnLevels->Make(levelIndex);
        if (_making && _making->first == levelIndex) _making.reset();
        if (!level) {
            ShowContentError(level.error);
            return {};
        }
        _level = std::move(*level.value);
    }
    _color = entry.Color();
    _tutorial->SetColor(_color);
    return result;
}

// Packaged levels are read at once on the calling thread, and levels past the list are made by a
// worker. A level already held or being made is not started again.
void Game::ReadLevelAhead(int levelIndex) {
    const int packaged = static_cast<int>(_levelData.size());
    if (levelIndex < 0 || HasLevelReadAhead(levelIndex)) return;
    if (levelIndex >= packaged) {
        // Making a level takes a few milliseconds: a worker does it, a copy of the maker in hand.
        if (!_playOnLevels || _playOnLevels->Empty() || (_making && _making->first == levelIndex)) return;
        // The worker uses its own copy and touches no member of the Game. A future from std::async
        // waits in its destructor, so replacing an unfinished _making, or destroying the Game,
        // blocks until that worker ends.
        _making.emplace(levelIndex, std::async(std::launch::async, [maker = *_playOnLevels, levelIndex] {
                            return maker.Make(levelIndex);
                        }));
        return;
    }
    // A level that does not read is left for LoadLevel, which shows the error when it is reached.
    auto level = Level::Load(GetEngine().GetResources(), _levelData[static_cast<std::size_t>(levelIndex)].Level());
    if (level) _readAhead.emplace(levelIndex, std::move(*level.value));
}

// Rounds up and stays between 1 and count: 0.25 x 10 = 2.5 keeps 3 words, a modifier of 0 keeps 1,
// and a modifier of 2 keeps all 10. A tutorial level keeps its full list.
int Game::KeptWordCount(int count, float difficultyModifier, bool tutorialLevel) {
    if (tutorialLevel) return count;
    // The modifier is a float: 0.2f x 10 comes out a hair above 2, which must keep 2 words, not 3.
    double product = static_cast<double>(difficultyModifier) * count;
    // Only a product within a hair of a whole number is snapped to it: 2.00000003 becomes 2, while
    // 2.5 stays and is rounded up. The tolerance grows with products above 1.
    double nearest = std::round(product);
    if (std::abs(product - nearest) <= 1e-5 * std::max(1.0, std::abs(product))) product = nearest;
    // fmax/fmin also turn a broken (NaN) modifier into one word rather than an undefined cast.
    double k = std::fmin(std::fmax(std::ceil(product), 1.0), static_cast<double>(std::max(count, 1)));
    return static_cast<int>(k);
}

// Takes the first k words in the level's order; the rest do not enter the word map.
void Game::InitializeWordlist(int levelIndex) {
    _wordMap.Clear();
    _overrideRandomWord = nullptr;
    int n = static_cast<int>(_level.words.size());
    bool tutorial = _tutorial->IsTutorialLevel(levelIndex);
    // KeptWordCount answers at least 1 even for an empty level, so the outer min brings k back to
    // 0 and keeps the loop from reading past the words.
    int k = std::min(n, KeptWordCount(n, RemoteConfig::Instance().DifficultyModifier(), tutorial));
    int firstCharacter = 0;
    for (int w = 0; w < k; ++w) {
        Word word;
        word.Value = _level.words[static_cast<std::size_t>(w)];
        word.FirstCharacterIndex = firstCharacter;
        // One index is left free between words: lengths 5 and 4 put the first three words at 0, 6
        // and 11.
        firstCharacter += Wordlist::CharacterLength(word) + 1;
        _wordMap.Add(std::move(word));
    }
    if (_refs.wordlist) _refs.wordlist->Initialize(_level.theme, _color, _wordMap.ConstWords());
}

void Game::InitializeBoard() {
    _refs.board->SetCollectionColor(_color);
    _refs.board->Initialize(_level.grid, GetUnneededCoordinates());
}

// With an initial index of 3 and a frequency of 5, the prompt is due at 3, then at 7, 12 and 17,
// where d is 4, 9 and 14. Earlier levels are never due, and a frequency below 1 counts as 1, which
// makes each level from the initial one due.
bool Game::NotificationDue(int completedIndex, int initialIndex, int frequency) {
    int d = completedIndex - initialIndex;
    int f = std::max(1, frequency);
    return d == 0 || (d > 0 && d % f == f - 1);
}

void Game::Terminate(std::function<void()> completed) {
    int c = 0;
    {
        PlayerProfile profile(GetEngine().Store());
        profile.Load();
        // The stored index must already point at the next level when Terminate is called; the one
        // before it is the level just completed.
        c = profile.levelIndex - 1;
    }
    _tutorial->Terminate();
    ForEachListener([c](IGameListener& l) { l.LevelEnd(c); });

    SettingsPlayerProfile settings(GetEngine().Store());
    settings.Load();
    bool offer = settings.notificationsRequests && _notificationPrompt->ShouldPromptForPermission() &&
                 NotificationDue(c, RemoteConfig::Instance().InitialNotificationsRequestLevelIndex(),
                                 RemoteConfig::Instance().NotificationsRequestFrequency());
    Ref<Game> self(this);
    // When the prompt is offered, the outro waits until the prompt calls this, so a prompt that
    // never calls it leaves the game on the finished level.
    auto outro = [self, completed] {
        if (Game* game = self.Get()) game->RunOutro(completed);
    };
    if (offer)
        _notificationPrompt->Show(outro);
    else
        outro();
    // Played straight away, even if the prompt is holding the outro back.
    PlaySound(Config().sound.boardOutro);
}

void Game::RunOutro(std::function<void()> completed) {
    auto outro = Tweens::NewSequence(GetEngine());
    if (_refs.wordlist) outro->Join(_refs.wordlist->GetOutroAnimation());
    outro->Join(_refs.board->GetOutroAnimation());
    outro->SetTimeScale(1.0f / Config().outro.duration);
    outro->SetTarget(*this);
    Ref<Game> self(this);
    outro->OnComplete([self, completed] {
        if (Game* game = self.Get()) game->RunDialogStep(completed);
    });
    Track(outro);
}

// Clears the word list and board before the dialog appears. From here the dialog owns the
// callback, and after a Reset the next level starts only when it is called.
void Game::RunDialogStep(std::function<void()> completed) {
    // The card takes the screen from the headline, which fades as the card's panels fly in.
    if (_refs.celebration) _refs.celebration->Hide();
    if (_refs.wordlist) _refs.wordlist->Terminate();
    _refs.board->Terminate();
    _postGameDialog->Show(std::move(completed));
}

void Game::Reset() {
    // The board's celebration finishes its pass; the outro takes over from there.
    _refs.board->StopCelebration();
    Ref<Game> self(this);
    // Runs after the outro and the dialog, possibly much later, so the Game is looked up again.
    // Input is switched back on before the next level is set up.
    Terminate([self] {
        Game* game = self.Get();
        if (!game) return;
        game->_refs.board->SetInputEnabled(true);
        if (game->_refs.canvasGroup) game->_refs.canvasGroup->SetInteractable(true);
        game->StartStoredLevel();
    });
}

void Game::OnBoardIdle() {
    // The stored level, read again only when the store has changed since the last nudge.
    KeyValueStore& store = GetEngine().Store();
    // The first call has no cached index and always reads the profile.
    if (!_idleLevelIndex || _idleLevelRevision != store.ContentRevision()) {
        PlayerProfile profile(store);
        profile.Load();
        _idleLevelIndex = profile.levelIndex;
        _idleLevelRevision = store.ContentRevision();
    }
    int i = *_idleLevelIndex;
    ForEachListener([i](IGameListener& l) { l.LevelIdle(i); });
}

// Progress and end both go to the view bound at that moment, or to the fallback if there is none,
// so they may come before BindSeams.
void Game::UpdateProgress(int progress) {
    _inAppUpdateView->UpdateProgress(progress);
}

void Game::UpdateEnd(bool downloaded) {
    _inAppUpdateView->UpdateEnd(downloaded);
}

}  // namespace gf
