#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/frame_driver.h"
#include "app/frame_time_stats.h"
#include "app/open_elsewhere_screen.h"
#include "content/coordinates_int.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace gf {
class FreeGiftDialog;
class Game;
class LocalAdCard;
class LocalAdvertisingService;
class NotificationsDialog;
class Object;
class RewardedAdDialogController;
class Scene;
class Tutorial;
}  // namespace gf

namespace gf::app {

// Plays the game through the real input path, like a person: it looks at the board, thinks a
// moment, then presses on the first or last letter of a word it has not found yet and drags to
// the other end with a slightly unsteady hand; now and then it tries a wrong line or a booster, and
// it watches an offered advertisement to its end. While a tutorial runs it does what each step asks:
// it reads the dialog and taps its button, drags the outlined word, taps the glowing booster button.
// It waits for animations between moves and stops after the
// given number of completed levels with a one-line summary on stdout.
class AutoplayDriver final : public FrameDriver {
public:
    struct Summary {
        int levels = 0;
        int words = 0;
        int wrongMoves = 0;
        int boosters = 0;       // booster buttons pressed
        int adsWatched = 0;     // advertisements watched to their reward
        int gifts = 0;          // free gifts collected
        int tutorialSteps = 0;  // tutorial dialogs' and booster buttons tapped, outlined words dragged
        std::uint64_t frames = 0;
        double gameSeconds = 0;
        double cpuMedianMs = 0, cpuP99Ms = 0, cpuMaxMs = 0;
        // The busiest frame once the first level has started: start-up's frames (building the main
        // scene, starting the game) are left out, their cost is start-up's.
        double cpuMaxInPlayMs = 0;
        bool stuck = false;
        bool ending = false;  // the run reached the all-levels-done screen (and played on, if offered)
        std::string Line() const;
    };

    AutoplayDriver(int levels, std::uint64_t seed);
    ~AutoplayDriver() override;

    void BeforeFrame(Engine& engine, double frameTime) override;
    void AfterFrame(Engine& engine, double cpuSeconds) override;
    bool WantsExit() const override { return _done; }
    // A run that got stuck (or hit the content error screen) fails, so scripts and CI notice.
    int ExitCode() const override {
        if (_openElsewhere) return kExitOpenElsewhere;
        return _done && _summary.stuck ? 1 : 0;
    }
    const Summary& Result() const { return _summary; }

private:
    struct Listener;
    struct Step {
        double at;
        int kind;  // 0 down, 1 drag, 2 up
        Vec2 position;
    };

    Game* FindGame(Engine& engine);
    // Watches an offered advertisement: taps the offer's button, then the card's close control once
    // the reward is in. True while an offer or an advertisement is on screen.
    bool HandleOffer(Engine& engine, double now);
    // Answers the notification dialog and the system's prompt, takes an offered update and
    // installs a downloaded one. True while one of them needs the player.
    bool HandleServices(Engine& engine, double now);
    bool TryUpdateButton(Game& game, double now);
    // On the content error screen: presses "Try again" once and fails the run if the error stays.
    void HandleContentError(Game& game, double now);
    // On the all-levels-done screen: once it has faded in, reports its totals and ends the run.
    void HandleEnding(Game& game, double now);
    void SendPlannedPointers(Engine& engine, double now);
    bool TapWhenFree(Object* target, double now);
    // Collects a ready free gift: the play screen's gift button, the gift, then OK. True while the
    // dialog is on screen or a tap on the button is planned.
    bool HandleFreeGift(Engine& engine, Game& game, double now);
    // Now and then presses a booster that stock or coins pay for, or that offers an advertisement.
    bool TryBooster(Game& game, double now);
    void PlanTap(Vec2 position, double now);
    Tutorial* FindTutorial(Engine& engine);
    // True while the tutorial holds the turn: a step's tap or drag is planned, or it is waited for.
    bool FollowTutorial(Tutorial& tutorial, Game& game, double now);
    bool BoardReady(Game& game) const;
    bool ReadyForMove(Game& game, double now);
    void PlanMove(Game& game, double now);
    void PlanDrag(Game& game, CoordinatesInt from, CoordinatesInt to, double now);
    Vec2 CellScreen(Game& game, CoordinatesInt grid);
    void Finish(bool stuck);
    double Uniform(double lo, double hi);

    int _targetLevels;
    std::mt19937_64 _random;
    Ref<Game> _game;
    Ref<Tutorial> _tutorial;
    Ref<NotificationsDialog> _notificationsDialog;
    Ref<FreeGiftDialog> _freeGiftDialog;
    Ref<LocalAdvertisingService> _ads;
    Ref<LocalAdCard> _adCard;
    const Scene* _offerDialogScene = nullptr;
    std::vector<Ref<RewardedAdDialogController>> _offerDialogs;
    bool _lookedForTutorial = false;
    std::unique_ptr<Listener> _listener;
    std::vector<Connection> _connections;
    std::vector<Step> _plan;
    std::size_t _next = 0;
    double _earliestMove = 0;
    double _lastProgress = 0;
    double _now = 0;
    int _completedSeen = 0;
    double _nextGiftTry = 0;
    bool _handedOver = true;  // the last completed level's dialog has started the next level
    int _endedSeen = 0;
    int _startIndex = -1;
    std::vector<std::string> _boostersUsed;
    bool _done = false;
    bool _openElsewhere = false;  // another Glyphfield plays on the data folder
    bool _updatePressed = false;
    // The content error screen's "Try again" is pressed once; the run fails if the error stays.
    double _errorRetriedAt = -1;
    bool _endingLogged = false;
    double _playOnPressedAt = -1;
    FrameTimeStats _cpu;
    // The number of the first frame after the first level start (frames counted from 0), and the
    // longest frame from there on.
    std::optional<std::uint64_t> _firstPlayFrame;
    double _maxInPlaySeconds = 0;
    Summary _summary;
};

}  // namespace gf::app
