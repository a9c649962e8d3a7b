#include "services/notifications_dialog.h"

#include "content/configuration_data.h"
#include "content/settings_player_profile.h"
#include "engine/animator/animator.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/log/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/toggle.h"
#include "services/messaging_controller.h"
#include "ui/animator_extensions.h"
#include "ui/animator_listener_controller.h"
#include "ui/audio.h"
#include "ui/game_object_stack_controller.h"

namespace gf {

bool NotificationsDialog::ShouldPromptForPermission() const {
    MessagingController* messaging = MessagingController::Instance();
    return messaging && messaging->ShouldPromptForPermission();
}

void NotificationsDialog::Show(std::function<void()> shown, std::function<void()> hidden) {
    if (_refs.toggle) _refs.toggle->SetIsOn(false);
    GetObject().SetActive(true);
    Object& screen = _refs.canvas ? _refs.canvas->GetObject() : GetObject();
    screen.SetActive(true);
    // Paired with the Pop at the end of Hide; a push without that pop would leave this screen on
    // the stack.
    if (_refs.gameObjectStack) _refs.gameObjectStack->Push(screen, true);
    _open = true;

    Ref<NotificationsDialog> self(this);
    auto blurShown = [self, shown = std::move(shown)] {
        NotificationsDialog* dialog = self.Get();
        if (!dialog || !dialog->_refs.dialogAnimator) return;
        // `shown` runs when the panel leaves its hidden state, so the panel has only begun to
        // appear by then. The listener is set before the bool that triggers the change.
        AnimatorExtensions::GetListener(*dialog->_refs.dialogAnimator)
            .OneShotExitListener(kDialogHide, MakeAnimatorListener([shown] {
                                     if (shown) shown();
                                 }));
        dialog->_refs.dialogAnimator->SetBool("Visible", true);
    };
    if (_refs.blurAnimator) {
        AnimatorExtensions::GetListener(*_refs.blurAnimator)
            .OneShotExitListener(kBlurHide, MakeAnimatorListener(blurShown));
        _refs.blurAnimator->SetBool("Visible", true);
    }
    _hidden = std::move(hidden);
}

void NotificationsDialog::Hide() {
    if (!_open) return;  // a second press while it closes
    _open = false;
    if (_refs.configurationData) Audio::PlaySound(GetEngine(), _refs.configurationData->sound.buttonPress);
    Ref<NotificationsDialog> self(this);
    auto blurHidden = [self] {
        NotificationsDialog* dialog = self.Get();
        if (!dialog) return;
        LogInfo("Blur Hidden");
        std::function<void()> hidden = std::move(dialog->_hidden);
        dialog->_hidden = nullptr;
        if (hidden) hidden();
        dialog->GetObject().SetActive(false);
        Object& screen = dialog->_refs.canvas ? dialog->_refs.canvas->GetObject() : dialog->GetObject();
        screen.SetActive(false);
        if (dialog->_refs.gameObjectStack) dialog->_refs.gameObjectStack->Pop(screen);
    };
    auto panelHidden = [self, blurHidden] {
        NotificationsDialog* dialog = self.Get();
        if (!dialog) return;
        LogInfo("Dialog hidden");
        if (!dialog->_refs.blurAnimator) {
            blurHidden();
            return;
        }
        AnimatorExtensions::GetListener(*dialog->_refs.blurAnimator)
            .OneShotExitListener(kBlurShow, MakeAnimatorListener(blurHidden));
        dialog->_refs.blurAnimator->SetBool("Visible", false);
    };
    if (!_refs.dialogAnimator) {
        panelHidden();
        return;
    }
    AnimatorExtensions::GetListener(*_refs.dialogAnimator)
        .OneShotExitListener(kDialogShow, MakeAnimatorListener(panelHidden));
    _refs.dialogAnimator->SetBool("Visible", false);
}

void NotificationsDialog::OnYesButtonClicked() {
    MessagingController* messaging = MessagingController::Instance();
    if (!messaging) {
        LogError("Notifications: no messaging controller to ask the system; the dialog closes");
        Hide();
        return;
    }
    Ref<NotificationsDialog> self(this);
    // The dialog stays open until the request calls back, and then closes whatever the player
    // answered.
    messaging->RequestPermission([self] {
        if (NotificationsDialog* dialog = self.Get()) dialog->Hide();
    });
}

void NotificationsDialog::OnNoButtonClicked() {
    SettingsPlayerProfile settings(GetEngine().Store());
    settings.Load();
    // A missing toggle counts as switched off, so requests stay wanted. The profile is written
    // only when the value changes.
    bool wanted = !(_refs.toggle && _refs.toggle->IsOn());
    if (wanted != settings.notificationsRequests) {
        settings.notificationsRequests = wanted;
        settings.Save();
    }
    Hide();
}

}  // namespace gf
