// The one place where the main scene's seams are bound: everything the game and the board ask of
// the subsystems above them. A seam left at null keeps its do-nothing default, as if that
// subsystem were absent; tests/scenes/main_scene_test.cpp lists each seam with whether its
// subsystem has landed, and fails while a landed one is still unbound here.
//
// To plug a subsystem in: build it in BuildMainScene (add what it needs to MainSceneParts), set its
// line below, and flip its row in that test. What it adds to the scene shows in the scene's
// reviewed outline, tests/scenes/golden/main_scene.txt: refresh it as the README says.
#include "board/board.h"
#include "boosters/booster_button.h"
#include "boosters/reveal_booster.h"
#include "engine/ui/image.h"
#include "engine/core/object.h"
#include "game/game.h"
#include "progression/free_gift_dialog.h"
#include "progression/post_game_dialog.h"
#include "scenes/main_scene_parts.h"
#include "services/analytics.h"
#include "services/in_app_update_bar.h"
#include "services/in_app_update_controller.h"
#include "services/notifications_dialog.h"
#include "tutorial/tutorial.h"

namespace gf {

namespace {

// The free gift's view of the booster buttons; lives with the scene on the dialog's object.
class BoosterViews : public Component, public IBoosterViews {
public:
    explicit BoosterViews(std::vector<BoosterButton*> buttons) : _buttons(std::move(buttons)) {}
    void RefreshView(const std::string& boosterId) override {
        for (BoosterButton* button : _buttons)
            if (button && button->Id() == boosterId) button->RefreshView();
    }

private:
    std::vector<BoosterButton*> _buttons;
};

}  // namespace

void WireMainScene(const MainSceneParts& parts) {
    Game::Seams game;
    game.tutorial = parts.tutorial;                       // tutorial/: the tutorial controller
    game.postGameDialog = parts.postGameDialog;           // progression/: the level-complete dialog
    game.notificationPrompt = parts.notificationsDialog;  // services/: messaging with the notifications dialog
    // Analytics also listens to the game, the tutorial and the screen stack; it registers itself
    // with them when the scene starts.
    game.screenViewReporter = parts.analytics;
    // The in-app update service (services/) also drives it: its progress and end events go to
    // Game::UpdateProgress and Game::UpdateEnd, and the bar's UpdateClicked to the service.
    game.inAppUpdateView = parts.inAppUpdateBar;
    parts.game->BindSeams(game);

    // The long-lived update controller reports to this scene's game for as long as the game lives;
    // the bar's button tells it the player wants the install.
    Game* hubForUpdates = parts.game;
    if (InAppUpdateController* updates = InAppUpdateController::Instance()) {
        updates->UpdateProgress
            .Add(*hubForUpdates, [hubForUpdates](int progress) { hubForUpdates->UpdateProgress(progress); })
            .Release();
        updates->UpdateEnded
            .Add(*hubForUpdates,
                 [hubForUpdates](AppUpdateStatus status) {
                     hubForUpdates->UpdateEnd(status == AppUpdateStatus::Downloaded);
                 })
            .Release();
    }
    if (parts.inAppUpdateBar)
        parts.inAppUpdateBar->UpdateClicked
            .Add(*parts.inAppUpdateBar,
                 [] {
                     if (InAppUpdateController* updates = InAppUpdateController::Instance())
                         updates->SetUserClickedUpdateButton(true);
                 })
            .Release();
    // The dialog's accept button takes the collection colour like the play screen's buttons.
    if (Image* yes = parts.notificationsYesButton)
        parts.board->Initialized.Add(*yes, [yes, hub = parts.game] { yes->SetColor(hub->CurrentColor()); })
            .Release();
    if (FreeGiftDialog* gift = parts.freeGiftDialog)
        gift->BindBoosterViews(gift->GetObject().AddComponent<BoosterViews>(parts.boosterButtons));

    Board::Seams board;
    board.revealMarkers = parts.revealBooster;  // boosters/: the reveal booster
    board.tutorial = parts.tutorial;            // tutorial/: the tutorial controller (colour and word mask)
    board.selectionConfirmer = parts.game;      // game/: the word check at the end of a drag
    parts.board->BindSeams(board);

    // A player who has not touched the board for a while gets a nudge towards a word.
    Game* hub = parts.game;
    parts.board->Idle.Add(*hub, [hub] { hub->PunchRandomUnfoundWord(); }).Release();
}

}  // namespace gf
