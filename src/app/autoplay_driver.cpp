/*
 * Plays the game by itself: before a frame it looks at what the scene shows and queues the pointer
 * events a finger would make. BeforeFrame hands the frame to one handler, with screens that cover
 * the board ahead of the board itself. Handlers fill _plan with timed steps, and
 * SendPlannedPointers releases them as they fall due; _next and _earliestMove tell when the driver
 * is free to plan again. The game's callbacks feed back words, levels and progress, from which
 * BeforeFrame sees that the run is complete or stuck. AfterFrame gathers CPU times and Finish
 * prints the summary.
 */
#include "app/autoplay_driver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ads/rewarded_ad_controller.h"
#include "board/board.h"
#include "boosters/booster_button.h"
#include "boosters/lightning_booster.h"
#include "boosters/reveal_booster.h"
#include "boosters/wind_booster.h"
#include "content/free_gift_player_profile.h"
#include "content/player_profile.h"
#include "engine/animator/animator.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/log/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "game/game.h"
#include "game/game_listener.h"
#include "local_services/local_ad_card.h"
#include "local_services/local_advertising_service.h"
#include "local_services/local_app_update_service.h"
#include "local_services/local_notification_permission_service.h"
#include "progression/free_gift_dialog.h"
#include "progression/rewarded_ad_dialog_controller.h"
#include "scenes/ending_screen.h"
#include "services/in_app_update_bar.h"
#include "services/notifications_dialog.h"
#include "tutorial/tutorial.h"
#include "tutorial/tutorial_dialog.h"

namespace gf::app {

namespace {
// Measured in frame time since _lastProgress, which found words, level starts and several of the
// handlers renew.
constexpr double kStuckAfterSeconds = 90;
constexpr double kWrongMoveChance = 0.12;
constexpr double kBoosterChance = 0.18;
constexpr double kAllowChance = 0.7;
constexpr const char* kBoosterButtons[] = {"BoosterBar/RevealButtonSlot/RevealButton",
                                           "BoosterBar/WindButtonSlot/WindButton",
                                           "BoosterBar/LightningButtonSlot/LightningButton"};

// The callback has no way to end the visit, so the test on `found` keeps the first match from
// being replaced by later ones.
template <class T>
T* FindActive(Scene& scene) {
    T* found = nullptr;
    scene.VisitActive([&](Object& o) {
        if (!found) found = o.GetComponent<T>();
    });
    return found;
}

// The first T at or below `object`, shown or not.
template <class T>
T* FindAny(Object& object) {
    // Depth first, the object itself before its children, so a match higher up a branch wins over
    // those below it.
    if (auto* t = object.GetComponent<T>()) return t;
    for (const auto& child : object.Children())
        if (auto* t = FindAny<T>(*child)) return t;
    return nullptr;
}

// What `ref` names while it is alive and its object is shown.
template <class T>
T* IfShown(const Ref<T>& ref) {
    T* t = ref.Get();
    return t && t->GetObject().ActiveInHierarchy() ? t : nullptr;
}

// Every offer dialog under `object`, shown or not.
void CollectOfferDialogs(Object& object, std::vector<Ref<RewardedAdDialogController>>& into) {
    if (auto* dialog = object.GetComponent<RewardedAdDialogController>()) into.emplace_back(dialog);
    for (const auto& child : object.Children()) CollectOfferDialogs(*child, into);
}

// The offer dialog a booster button opens when it cannot be paid for.
RewardedAdDialogController* OfferOf(Object& button) {
    // Each booster type keeps the dialog in its own refs, so the types are tried in turn. Null
    // means the button has no offer, and TryBooster then goes by CanUse alone.
    if (auto* reveal = button.GetComponent<RevealBooster>()) return reveal->GetRefs().rewardedAdDialog;
    if (auto* wind = button.GetComponent<WindBooster>()) return wind->GetRefs().rewardedAdDialog;
    if (auto* lightning = button.GetComponent<LightningBooster>())
        return lightning->GetRefs().rewardedAdDialog;
    return nullptr;
}

// Somewhere near the middle of a rectangle, whatever its pivot.
Vec2 Centre(const RectTransform& rect) {
    // Corners 0 and 2 are used as the ends of a diagonal: (10, 20) and (50, 40) give (30, 30).
    auto corners = rect.GetWorldCorners();
    return ((corners[0] + corners[2]) * 0.5f).xy();
}

// Loads a fresh profile from the store at each call, so it tells what has been saved and not what
// the running game holds. BeforeFrame asks for it last when testing for the end of the run, which
// keeps the load out of ordinary frames.
int StoredLevelIndex(Engine& engine) {
    PlayerProfile profile(engine.Store());
    profile.Load();
    return profile.levelIndex;
}
}  // namespace

// Turns the game's events into the driver's counts and flags. The events carry no time, so
// progress is stamped with _now, the time of the latest BeforeFrame. It refers back to the driver
// that owns it and must not outlive it.
struct AutoplayDriver::Listener : IGameListener {
    AutoplayDriver& owner;
    explicit Listener(AutoplayDriver& o) : owner(o) {}
    void LevelStart(int) override {
        // This frame has not been counted yet; play begins with the next one.
        if (!owner._firstPlayFrame) owner._firstPlayFrame = owner._cpu.Count() + 1;
        owner._lastProgress = owner._now;
        owner._handedOver = true;
        // Look for the tutorial again at every level: after a restart in place the new scene's
        // tutorial may not have been active yet when it was first looked for.
        owner._lookedForTutorial = false;
    }
    // Counted apart from Completed, as the run ends only when both counts have reached the target.
    void LevelEnd(int) override { ++owner._endedSeen; }
    void LevelMove(int, const std::string&, bool correct, bool, int) override {
        if (correct) {
            ++owner._summary.words;
            owner._lastProgress = owner._now;
        } else {
            ++owner._summary.wrongMoves;
        }
    }
    void LevelIdle(int) override {}
    void EarnVirtualCurrency(const std::string&, int) override {}
    void SpendVirtualCurrency(const std::string&, int, const std::string&) override {}
};

// A text longer than the buffer would be cut off and still terminated, so new fields call for a
// look at its size. The format's arguments must keep the order of the text.
std::string AutoplayDriver::Summary::Line() const {
    char buf[384];
    std::snprintf(buf, sizeof buf,
                  "autoplay%s%s: levels %d, words %d, wrong moves %d, boosters %d, ads watched %d, gifts %d, "
                  "tutorial steps %d, "
                  "frames %llu, game time %.1f s, frame cpu median %.2f ms, p99 %.2f ms, max %.2f ms, max in "
                  "play %.2f ms",
                  stuck ? " (stuck)" : "", ending ? " (ending reached)" : "", levels, words, wrongMoves,
                  boosters, adsWatched, gifts, tutorialSteps, static_cast<unsigned long long>(frames),
                  gameSeconds, cpuMedianMs, cpuP99Ms, cpuMaxMs, cpuMaxInPlayMs);
    return buf;
}

// A level count below 1 is raised to 1, so 0 or -3 plays one level. The seed fixes the sequence of
// random numbers, while the frames decide how many are drawn and for what.
AutoplayDriver::AutoplayDriver(int levels, std::uint64_t seed)
    : _targetLevels(std::max(levels, 1)), _random(seed) {}

// The game was given a bare pointer to the listener, so it has to let go of it before the listener
// is destroyed with the driver. A game that is already gone leaves nothing to undo.
AutoplayDriver::~AutoplayDriver() {
    if (Game* game = _game.Get()) game->RemoveListener(_listener.get());
}

// Rounding can return `hi` itself, so callers that pick from a list also take the index modulo its
// size: of three entries, 2.7 picks index 2 and 3.0 wraps to 0.
double AutoplayDriver::Uniform(double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(_random);
}

// Returns the known game while it is alive; otherwise takes the first active one and attaches the
// driver to it anew. The previous listener is replaced only after the reference to its game has
// gone null. Returns null while the scene has no active game, and BeforeFrame then waits.
Game* AutoplayDriver::FindGame(Engine& engine) {
    if (Game* game = _game.Get()) return game;
    Game* found = nullptr;
    engine.ActiveScene().VisitActive([&](Object& o) {
        if (!found) found = o.GetComponent<Game>();
    });
    if (!found) return nullptr;
    // A new game after a restart in place comes with a tutorial of its own, and a drag planned on
    // the old board would land on the new one at the old positions.
    _lookedForTutorial = false;
    _plan.clear();
    _next = 0;
    _game = found;
    // The dialogs are built with the game's scene and the advertising service with the persistent
    // one at start: looking them up once per game spares walks of the scenes every frame.
    _notificationsDialog = FindAny<NotificationsDialog>(engine.ActiveScene().Root());
    _freeGiftDialog = FindAny<FreeGiftDialog>(engine.ActiveScene().Root());
    _ads = FindAny<LocalAdvertisingService>(engine.PersistentScene().Root());
    _listener = std::make_unique<Listener>(*this);
    found->AddListener(_listener.get());
    // Clearing _handedOver holds back the end of the run until LevelStart sets it again, so the
    // last level's completion dialog is still played through.
    _connections.push_back(found->Completed.Add(*found, [this](int) {
        ++_completedSeen;
        _handedOver = false;
    }));
    // The time spent loading or rebuilding the scene does not count towards being stuck.
    _lastProgress = _now;
    return found;
}

// Word and grid coordinates go through FlipY before the board is asked for a cell. The x and y of
// the world position serve directly as the pointer position.
Vec2 AutoplayDriver::CellScreen(Game& game, CoordinatesInt grid) {
    Board& board = *game.GetRefs().board;
    return board.GetCellWorldPosition(board.FlipY(grid)).xy();
}

// Replaces the whole plan with a press and a release at one spot. Made at 10 s, it presses at 10,
// releases between 10.06 and 10.14 and lets the next action start between 10.4 and 10.9. Callers
// check first that no plan is running, since dropping one midway could lose its release.
void AutoplayDriver::PlanTap(Vec2 position, double now) {
    _plan.clear();
    _next = 0;
    _plan.push_back({now, 0, position});
    _plan.push_back({now + Uniform(0.06, 0.14), 2, position});
    _earliestMove = now + Uniform(0.4, 0.9);
}

// Returns true for as long as an advertisement or an offer dialog is up, even when nothing is
// tapped, so the later handlers leave the board beneath it alone.
bool AutoplayDriver::HandleOffer(Engine& engine, double now) {
    // The card the local advertising service shows, kept until it is gone from the scene.
    if (LocalAdvertisingService* ads = _ads.Get())
        if (LocalAdCard* shown = ads->ShownCard()) _adCard = shown;
    if (auto* card = IfShown(_adCard)) {
        _lastProgress = now;  // watching is not being stuck, however long the advertisement
        // The card is closed only once its reward has been earned.
        if (card->Rewarded() && _next >= _plan.size() && now >= _earliestMove) {
            if (Object* close = card->GetObject().Find("Close"); close && close->ActiveInHierarchy()) {
                ++_summary.adsWatched;
                PlanTap(close->Rect().WorldPosition().xy(), now);
            }
        }
        return true;
    }
    // The dialogs are built with the scene; looking them up once spares a walk of the whole scene
    // every frame.
    bool gone =
        std::any_of(_offerDialogs.begin(), _offerDialogs.end(), [](const auto& d) { return !d.Get(); });
    // The address alone does not tell a rebuilt scene from the old one, so a dead reference also
    // forces a new search. A scene without offer dialogs leaves the list empty, which does not
    // count as gone and is not searched again.
    if (_offerDialogScene != &engine.ActiveScene() || gone) {
        _offerDialogScene = &engine.ActiveScene();
        _offerDialogs.clear();
        CollectOfferDialogs(engine.ActiveScene().Root(), _offerDialogs);
    }
    RewardedAdDialogController* dialog = nullptr;
    for (const auto& offer : _offerDialogs) {
        RewardedAdDialogController* candidate = offer.Get();
        if (candidate && candidate->GetObject().ActiveInHierarchy()) {
            dialog = candidate;
            break;
        }
    }
    if (!dialog) return false;
    // The button moves while its dialog scales up, so its position is read only near full scale.
    // Until then the frame is still claimed.
    if (dialog->IsShown() && dialog->Rect().LocalScale().x > 0.999f && _next >= _plan.size() &&
        now >= _earliestMove && dialog->GetRefs().button)
        PlanTap(dialog->GetRefs().button->Rect().WorldPosition().xy(), now);
    return true;
}

// Taps the target if it is shown and the driver is free, and counts that as progress. A null
// target is accepted, so the result of Find can be passed straight in.
bool AutoplayDriver::TapWhenFree(Object* target, double now) {
    if (!target || !target->ActiveInHierarchy() || _next < _plan.size() || now < _earliestMove) return false;
    _lastProgress = now;
    PlanTap(target->Rect().WorldPosition().xy(), now);
    return true;
}

// Handles the permission prompt, the store and the notifications dialog, in that order. The casts
// succeed only for the local services, whose screens are objects the driver can tap; with other
// implementations those steps are skipped. True means one of the screens is up and the frame is
// taken, whether or not a tap was planned.
bool AutoplayDriver::HandleServices(Engine& engine, double now) {
    // The system's permission prompt: mostly allowed, sometimes declined, as players do.
    if (auto* permission = dynamic_cast<LocalNotificationPermissionService*>(
            engine.FindSystem<INotificationPermissionService>());
        permission && permission->Prompt()) {
        // TapWhenFree makes the same test, but testing here first keeps waiting frames from
        // drawing random numbers.
        if (_next >= _plan.size() && now >= _earliestMove)
            TapWhenFree(
                permission->Prompt()->Find(Uniform(0, 1) < kAllowChance ? "Card/Allow" : "Card/DontAllow"),
                now);
        return true;
    }
    // The store: an immediate update is taken; its installing screen is waited out.
    if (auto* store = dynamic_cast<LocalAppUpdateService*>(engine.FindSystem<IAppUpdateService>());
        store && store->StoreScreen()) {
        TapWhenFree(store->StoreScreen()->Find("Page/UpdateButton"), now);
        // Renewed every frame, so a long installation is not taken for being stuck.
        _lastProgress = now;
        return true;
    }
    if (auto* dialog = IfShown(_notificationsDialog)) {
        Object* card = dialog->GetObject().Find("NotificationsDialog");
        // The answer is drawn on each frame the dialog is fully open, but only the draw of the
        // frame in which the tap is accepted has an effect.
        if (dialog->IsOpen() && card && card->Rect().LocalScale().x > 0.999f)
            TapWhenFree(card->Find(Uniform(0, 1) < kAllowChance ? "YesButton" : "NoButton"), now);
        return true;
    }
    return false;
}

// _updatePressed is set with the tap and limits the driver to a single press. Relies on the caller
// having checked ReadyForMove, as PlanTap replaces the current plan.
bool AutoplayDriver::TryUpdateButton(Game& game, double now) {
    // A downloaded update is installed as soon as its button shows, between two moves.
    Object* canvas = game.GetRefs().gameCanvas;
    Object* button = canvas ? canvas->Find("InAppUpdateBar/Button") : nullptr;
    if (!button || !button->ActiveInHierarchy() || _updatePressed) return false;
    _updatePressed = true;
    PlanTap(button->Rect().WorldPosition().xy(), now);
    return true;
}

// Works in two stages: with the dialog shown it taps through it, otherwise it looks for a gift to
// collect and opens the dialog. The dialog's object has to be active for both; IsShown tells the
// stages apart. Returning true keeps the frame from the tutorial and the board.
bool AutoplayDriver::HandleFreeGift(Engine& engine, Game& game, double now) {
    auto* dialog = IfShown(_freeGiftDialog);
    if (!dialog) return false;
    bool busy = _next < _plan.size() || now < _earliestMove;
    if (dialog->IsShown()) {
        if (busy) return true;
        const auto& refs = dialog->GetRefs();
        // The dialog's own button goes first whenever it is active. Otherwise the gift is tapped,
        // but only in the named animator state, and that tap is what the gift count records.
        if (refs.button && refs.button->ActiveInHierarchy()) {
            PlanTap(refs.button->Rect().WorldPosition().xy(), now);
        } else if (refs.giftButton && refs.giftButton->IsInteractable() &&
                   refs.dialogAnimator->GetCurrentStateInfo().IsName("Dialog Show Animation")) {
            ++_summary.gifts;
            _lastProgress = now;
            PlanTap(refs.giftButton->Rect().WorldPosition().xy(), now);
        }
        return true;
    }
    // A ready gift is collected between moves, from the play screen's gift button.
    if (busy || now < _nextGiftTry || !ReadyForMove(game, now)) return false;
    // Loaded from the store only after the cheap tests above have passed. A gift is ready when no
    // time remains and the record has a non-empty id; either one alone is not enough.
    FreeGiftPlayerProfile record(engine.Store());
    record.Load();
    if (record.GetRemainingTime().count() > 0 || !record._id || record._id->empty()) return false;
    Object* canvas = game.GetRefs().gameCanvas;
    Object* button = canvas ? canvas->Find("FreeGiftButton") : nullptr;
    auto* click = button ? button->GetComponent<Button>() : nullptr;
    if (!click || !click->IsInteractable()) return false;
    // A tap the play screen does not take (the tutorial holds the controls) is tried again later.
    _nextGiftTry = now + 10;
    PlanTap(button->Rect().WorldPosition().xy(), now);
    return true;
}

// The chance is rolled once per turn, before the buttons are looked at. A false result passes the
// turn on to PlanMove, so the roll is not repeated frame after frame while a word is there to
// drag.
bool AutoplayDriver::TryBooster(Game& game, double now) {
    Object* canvas = game.GetRefs().gameCanvas;
    if (!canvas || Uniform(0, 1) >= kBoosterChance) return false;
    std::vector<Object*> candidates, unused;
    for (const char* path : kBoosterButtons) {
        Object* object = canvas->Find(path);
        auto* button = object ? object->GetComponent<Button>() : nullptr;
        auto* booster = object ? object->GetComponent<BoosterButton>() : nullptr;
        if (!button || !booster || !button->IsInteractable()) continue;
        RewardedAdDialogController* offer = OfferOf(*object);
        // A booster that cannot be paid for is still worth pressing when its offer has an
        // advertisement to show; HandleOffer then deals with the dialog it opens.
        bool offered = offer && offer->RewardedAd() && offer->RewardedAd()->CanShow();
        if (!booster->CanUse() && !offered) continue;
        candidates.push_back(object);
        if (std::find(_boostersUsed.begin(), _boostersUsed.end(), booster->Id()) == _boostersUsed.end())
            unused.push_back(object);
    }
    // Each booster gets its turn before any is pressed a second time.
    std::vector<Object*>& pick = unused.empty() ? candidates : unused;
    if (pick.empty()) return false;
    Object* chosen =
        pick[static_cast<std::size_t>(Uniform(0, static_cast<double>(pick.size()))) % pick.size()];
    // Ids may be entered more than once, as the list is only searched. With all three usable and
    // one used, the choice is between the other two; when no usable booster is left unused, it is
    // among all candidates.
    _boostersUsed.push_back(chosen->GetComponent<BoosterButton>()->Id());
    ++_summary.boosters;
    PlanTap(chosen->Rect().WorldPosition().xy(), now);
    return true;
}

// Looks at the board alone, not at the plan or the current selection. FollowTutorial depends on
// that, since the tutorial's demonstration may hold a selection while a press is wanted.
bool AutoplayDriver::BoardReady(Game& game) const {
    Board& board = *game.GetRefs().board;
    if (!board.HasCells() || !board.InputEnabled() || board.Inputting()) return false;
    if (board.GetObject().Rect().LocalScale().x < 0.999f) return false;  // the intro is still running
    // Letters of the last word still flying into the list.
    if (game.GetRefs().overlayRectTransform &&
        game.GetRefs().overlayRectTransform->GetObject().ChildCount() > 0)
        return false;
    return true;
}

// Adds to BoardReady that the last plan is fully sent, its pause is over and no letters are
// selected.
bool AutoplayDriver::ReadyForMove(Game& game, double now) {
    if (_next < _plan.size() || now < _earliestMove) return false;
    return BoardReady(game) && !game.CurrentSelectedValues();
}

// The flag limits the search to one per level, so a level without a tutorial does not cost a walk
// of the scene every frame. LevelStart and FindGame clear it.
Tutorial* AutoplayDriver::FindTutorial(Engine& engine) {
    if (Tutorial* tutorial = _tutorial.Get()) return tutorial;
    if (_lookedForTutorial) return nullptr;
    _lookedForTutorial = true;
    _tutorial = FindActive<Tutorial>(engine.ActiveScene());
    return _tutorial.Get();
}

// Returns true throughout a running tutorial, even when there is nothing to tap yet, which keeps
// PlanMove from dragging words of its own choice. An active dialog button goes before an awaited
// booster, and that before a word step.
bool AutoplayDriver::FollowTutorial(Tutorial& tutorial, Game& game, double now) {
    if (!tutorial.IsRunning()) return false;
    if (_next < _plan.size() || now < _earliestMove) return true;
    TutorialDialog* dialog = tutorial.GetRefs().tutorialDialog;
    // A dialog is read once it has scaled in.
    bool dialogOpen = dialog && dialog->IsShown() && dialog->Rect().LocalScale().x > 0.999f;
    Button* dialogButton = dialog ? dialog->GetRefs().button : nullptr;
    if (dialogOpen && dialogButton && dialogButton->GetObject().ActiveInHierarchy()) {
        PlanTap(Centre(dialogButton->Rect()), now);
        ++_summary.tutorialSteps;
        return true;
    }
    if (const Tutorial::BoosterRefs* booster = tutorial.AwaitedBooster(); booster && dialogOpen) {
        // Once the button has slid in and is the one that takes presses.
        if (booster->button && booster->button->IsInteractable() &&
            booster->button->Rect().LocalPosition().y > -1.0f) {
            PlanTap(Centre(booster->button->Rect()), now);
            ++_summary.tutorialSteps;
        }
        return true;
    }
    const TutorialStepData* step = tutorial.CurrentStep();
    // The hand's demonstration keeps a selection on the board; a press takes the board over.
    if (step && step->IsWordStep() && BoardReady(game)) {
        // If the step's word is unknown or already found, nothing is planned and the driver waits
        // for the tutorial to move on.
        if (const Word* word = game.GetWord(step->_word); word && !word->Found) {
            CoordinatesInt first = word->Value.firstCoordinates, last = word->Value.lastCoordinates;
            if (Uniform(0, 1) < 0.5) std::swap(first, last);
            PlanDrag(game, first, last, now);
            ++_summary.tutorialSteps;
        }
    }
    return true;
}

// Plans a press on one cell, a run of drag steps and a release on another, slightly off the cell
// centres. Both ends are grid coordinates and must lie on the board.
void AutoplayDriver::PlanDrag(Game& game, CoordinatesInt from, CoordinatesInt to, double now) {
    Board& board = *game.GetRefs().board;
    float cell =
        board.Columns() > 0 ? board.GridRectTransform().Size().x / static_cast<float>(board.Columns()) : 50;
    // Brings the cell size to world units, so the jitter scales with the board: a grid 600 wide
    // with 6 columns gives 100, and at scale 0.5 a cell is 50. A jitter of 0.12 is then at most 6
    // units along each axis.
    cell *= board.GetObject().Rect().LossyScale().x;
    auto jitter = [&](double amount) {
        return Vec2{static_cast<float>(Uniform(-amount, amount)) * cell,
                    static_cast<float>(Uniform(-amount, amount)) * cell};
    };
    Vec2 a = CellScreen(game, from) + jitter(0.12);
    Vec2 b = CellScreen(game, to);
    _plan.clear();
    _next = 0;
    double t = now;
    _plan.push_back({t, 0, a});
    // Cutting off the fraction gives 6 to 12 steps.
    int steps = static_cast<int>(Uniform(6, 13));
    double duration = Uniform(0.22, 0.55);
    for (int i = 1; i <= steps; ++i) {
        float f = static_cast<float>(i) / static_cast<float>(steps);
        // Ease out: a hand moves fast first and settles on the last letter.
        float eased = 1 - (1 - f) * (1 - f);
        t += duration / steps;
        // The last step strays less than the others: 0.1 of a cell from the centre stays well
        // inside the target, whose edge is 0.5 away.
        _plan.push_back({t, 1, Lerp(a, b, eased) + jitter(i == steps ? 0.1 : 0.18)});
    }
    t += Uniform(0.04, 0.12);
    // Released exactly where the last drag step ended, so letting go does not move the pointer.
    _plan.push_back({t, 2, _plan.back().position});
    // Counted from the release, whereas PlanTap counts its pause from the press.
    _earliestMove = t + Uniform(0.35, 1.0);
}

// Drags a random unfound word or, now and then, a deliberately wrong line. With every word found
// it plans nothing, as the level is about to end.
void AutoplayDriver::PlanMove(Game& game, double now) {
    std::vector<Word*> unfound;
    for (Word* w : game.GetWordMap().Words())
        if (!w->Found) unfound.push_back(w);
    if (unfound.empty()) return;
    const Level::Grid& grid = game.CurrentLevel().grid;

    if (Uniform(0, 1) < kWrongMoveChance) {
        // A line that is no unfound word: from a random cell a couple of letters in some direction.
        static constexpr CoordinatesInt kDirections[] = {{1, 0},  {1, 1},   {0, 1},  {-1, 1},
                                                         {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
        for (int attempt = 0; attempt < 20; ++attempt) {
            CoordinatesInt from{static_cast<int>(Uniform(0, grid.Width())),
                                static_cast<int>(Uniform(0, grid.Height()))};
            CoordinatesInt d = kDirections[static_cast<int>(Uniform(0, 8)) % 8];
            // Gives 1 to 3 steps, so the line covers 2 to 4 letters. From (2, 3) in direction (1,
            // -1), length 2 ends at (4, 1) and covers three cells.
            int length = static_cast<int>(Uniform(1, 4));
            CoordinatesInt to{from.x + d.x * length, from.y + d.y * length};
            if (!grid.Contains(from) || !grid.Contains(to)) continue;
            std::string text, reversed;
            for (int k = 0; k <= length; ++k) text += grid.At(from.x + d.x * k, from.y + d.y * k);
            for (int k = length; k >= 0; --k) reversed += grid.At(from.x + d.x * k, from.y + d.y * k);
            // The text is looked up in both directions, because a word may be dragged from either
            // end.
            const Word* hit = game.GetWordMap().Find(text);
            if (!hit) hit = game.GetWordMap().Find(reversed);
            // A line that spells a word still to be found would be a right move, so another is
            // tried. One that hits an already found word is kept. After 20 failed attempts the
            // code below drags a real word instead.
            if (hit && !hit->Found) continue;
            PlanDrag(game, from, to, now);
            return;
        }
    }
    Word* word =
        unfound[static_cast<std::size_t>(Uniform(0, static_cast<double>(unfound.size()))) % unfound.size()];
    CoordinatesInt first = word->Value.firstCoordinates, last = word->Value.lastCoordinates;
    if (Uniform(0, 1) < 0.5) std::swap(first, last);
    PlanDrag(game, first, last, now);
}

// Stores the time first, because the listener stamps progress with it. In normal play the due
// steps are sent before the handlers run, so a plan made in this frame starts with the next one.
void AutoplayDriver::BeforeFrame(Engine& engine, double frameTime) {
    _now = frameTime;
    _summary.gameSeconds = frameTime;
    if (_done) return;
    if (engine.ActiveScene().Name() == kOpenElsewhereSceneName) {
        LogInfo("autoplay: the data folder is open in another Glyphfield; there is nothing to play");
        _openElsewhere = true;
        // Ends the run without Finish, so no summary line is printed.
        _done = true;
        return;
    }
    Game* game = FindGame(engine);
    if (!game) return;
    if (game->ShowsError()) {
        HandleContentError(*game, frameTime);
        // Sent after the handler here, so a press on the retry button goes out in this same frame.
        SendPlannedPointers(engine, frameTime);
        return;
    }
    // Negative means not read yet. Taken once, as the base for the end of the run: starting at
    // stored index 4 with 3 levels wanted, the store must have reached 7.
    if (_startIndex < 0) _startIndex = StoredLevelIndex(engine);
    if (game->GetRefs().completedCanvas && game->GetRefs().completedCanvas->ActiveSelf()) {
        // No packaged level is left: the ending, then "Play on" where it is offered.
        SendPlannedPointers(engine, frameTime);
        HandleEnding(*game, frameTime);
        return;
    }
    // Done once the last wanted level has ended (its completion stored and reported) and its
    // level-complete dialog has handed over to the next level.
    if (_completedSeen >= _targetLevels && _endedSeen >= _targetLevels &&
        StoredLevelIndex(engine) >= _startIndex + _targetLevels && _handedOver) {
        _summary.levels = _completedSeen;
        Finish(false);
        return;
    }
    if (frameTime - _lastProgress > kStuckAfterSeconds) {
        _summary.levels = _completedSeen;
        Finish(true);
        return;
    }
    SendPlannedPointers(engine, frameTime);
    if (HandleServices(engine, frameTime)) return;
    if (HandleOffer(engine, frameTime)) return;
    if (HandleFreeGift(engine, *game, frameTime)) return;
    // With enough levels completed no more moves are made, but the screens handled above are still
    // answered, so none of them blocks the handover to the next level.
    if (_completedSeen >= _targetLevels) return;
    if (Tutorial* tutorial = FindTutorial(engine); tutorial && FollowTutorial(*tutorial, *game, frameTime))
        return;
    // The tests run from left to right and stop at the first that plans something, so a turn goes
    // to the update button, a booster or a word, and never to two of them.
    if (ReadyForMove(*game, frameTime) && !TryUpdateButton(*game, frameTime) && !TryBooster(*game, frameTime))
        PlanMove(*game, frameTime);
}

// Sends every step that has fallen due, oldest first, which relies on the plan being in order of
// time. After a slow frame several go out together: with steps 0.03 s apart, a frame of 0.1 s
// releases three or four.
void AutoplayDriver::SendPlannedPointers(Engine& engine, double now) {
    auto& events = EventSystem::Of(engine);
    while (_next < _plan.size() && _plan[_next].at <= now) {
        const Step& s = _plan[_next++];
        // Kinds in a plan are 0 for press, 1 for drag and 2 for release.
        auto kind = s.kind == 0   ? PointerEventKind::Down
                    : s.kind == 1 ? PointerEventKind::Drag
                                  : PointerEventKind::Up;
        events.QueuePointer(kind, 0, s.position);
    }
}

// Allows one retry per run. Pressed at 12 s, it waits until 13 s; if the error screen still shows
// then, the run ends as stuck. A missing or hidden button ends it at once, and so does a second
// error later on, as _errorRetriedAt is not reset here.
void AutoplayDriver::HandleContentError(Game& game, double now) {
    // A reload builds the scene anew: give it a second to read the files again.
    constexpr double kRetrySeconds = 1.0;
    if (_errorRetriedAt < 0) {
        Object* screen = game.GetRefs().errorScreen;
        Object* button = screen ? screen->Find("Card/TryAgain") : nullptr;
        if (button && button->ActiveInHierarchy()) {
            LogInfo("autoplay: the content error screen shows; pressing Try again");
            _errorRetriedAt = now;
            _lastProgress = now;
            PlanTap(button->Rect().WorldPosition().xy(), now);
            return;
        }
    } else if (now - _errorRetriedAt < kRetrySeconds) {
        return;
    }
    LogError("autoplay: the game shows its content error screen");
    Finish(true);
}

// Waits for the ending to fade in, logs its totals once, then either presses Play on or finishes.
// BeforeFrame returns before its stuck check while this screen is up, so each wait here depends on
// the game changing state.
void AutoplayDriver::HandleEnding(Game& game, double now) {
    const auto& refs = game.GetRefs();
    if (refs.completedCanvasGroup && refs.completedCanvasGroup->Alpha() < 1) return;  // still fading in
    _summary.ending = true;
    if (!_endingLogged) {
        _endingLogged = true;
        if (auto* ending = refs.completedCanvas->GetComponent<EndingScreen>()) {
            const EndingTotals& t = ending->Shown();
            auto total = [](const std::optional<std::int32_t>& v) {
                return v ? std::to_string(*v) : std::string("(left out)");
            };
            std::string line = "autoplay: the ending shows levels finished ";
            line.append(total(t.levelsFinished)).append(", XP level ").append(total(t.xpLevel));
            line.append(", rank ").append(t.rankTitle).append(", coins ").append(std::to_string(t.coins));
            LogInfo(line);
        }
    }
    const Game::PlayOnState playOn = game.PlayOnReadiness();
    if (playOn == Game::PlayOnState::Making) {
        // Keeps the time spent waiting here from counting as stuck once play goes on.
        _lastProgress = now;
        return;
    }
    Object* button = refs.completedCanvas->Find("Card/PlayOn");
    if (playOn == Game::PlayOnState::Ready && button && button->ActiveInHierarchy() && _completedSeen < _targetLevels) {
        // One tap; the button takes it in the frame its release is sent.
        if (_playOnPressedAt >= 0 && now - _playOnPressedAt < 1.0) return;
        LogInfo("autoplay: pressing Play on");
        _lastProgress = now;
        _playOnPressedAt = now;
        PlanTap(button->Rect().WorldPosition().xy(), now);
        return;
    }
    if (playOn == Game::PlayOnState::Ready && _completedSeen < _targetLevels) return;  // the button shows next frame
    // Reached when the target is met or no further play is offered. The run then ends normally,
    // even with fewer levels than were asked for.
    _summary.levels = _completedSeen;
    Finish(false);
}

// Count is read before Add, so it is the index of this frame. A level starting after 10 counted
// frames sets _firstPlayFrame to 11: the frame it starts in is index 10 and stays out of the
// in-play maximum, the next one is in.
void AutoplayDriver::AfterFrame(Engine&, double cpuSeconds) {
    ++_summary.frames;
    if (_firstPlayFrame && _cpu.Count() >= *_firstPlayFrame)
        _maxInPlaySeconds = std::max(_maxInPlaySeconds, cpuSeconds);
    _cpu.Add(cpuSeconds);
}

// Stops further play and prints the result. Callers fill in _summary.levels beforehand where it is
// known. The current frame is not in the figures, as BeforeFrame runs ahead of AfterFrame.
void AutoplayDriver::Finish(bool stuck) {
    _done = true;
    _summary.stuck = stuck;
    if (_cpu.Count() > 0) {
        _summary.cpuMedianMs = _cpu.QuantileMs(0.5);
        _summary.cpuP99Ms = _cpu.QuantileMs(0.99);
        _summary.cpuMaxMs = _cpu.MaxMs();
        // Holds only if at least one frame of play has been measured; otherwise the in-play figure
        // keeps its initial value.
        if (_firstPlayFrame && *_firstPlayFrame < _cpu.Count())
            _summary.cpuMaxInPlayMs = _maxInPlaySeconds * 1000.0;
    }
    std::printf("%s\n", _summary.Line().c_str());
    // Pushes the line out at once, as output to a pipe or file may otherwise sit in the buffer.
    std::fflush(stdout);
}

}  // namespace gf::app
