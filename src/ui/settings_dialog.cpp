/*
 * Opens and closes a settings panel and keeps its two switches in step with the stored record.
 * Show pushes the screen, loads the toggles and connects them, then lets the panel grow once the
 * blur has faded in; Hide shrinks the panel first, and only then drops the connections, the blur
 * and the screen. Both raise one generation number, which ties each delayed step to the call that
 * started it.
 */
#include "ui/settings_dialog.h"

#include "content/configuration_data.h"
#include "content/settings_player_profile.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "ui/audio.h"
#include "ui/game_object_stack_controller.h"
#include "ui/tutorial_blur.h"
#include "ui/two_picture_toggle.h"

namespace gf {

void SettingsDialog::PlayButtonPress() {
    if (_refs.configurationData) Audio::PlaySound(GetEngine(), _refs.configurationData->sound.buttonPress);
}

void SettingsDialog::Show() {
    if (_shown) return;
    _shown = true;
    int generation = ++_generation;
    Object& screen = _refs.canvas ? _refs.canvas->GetObject() : GetObject();
    if (_refs.gameObjectStack) _refs.gameObjectStack->Push(screen, true);
    PlayButtonPress();
    // Loaded before this opening connects the toggles: SetIsOn raises Changed on a difference, and
    // a handler connected by then would save both toggles while the second still held its old
    // state.
    LoadSettings();
    if (_refs.soundEffectsToggle)
        _soundEffectsChanged =
            _refs.soundEffectsToggle->Changed.Add(*this, [this](bool v) { OnToggleChanged(v); });
    if (_refs.musicToggle)
        _musicChanged = _refs.musicToggle->Changed.Add(*this, [this](bool v) { OnToggleChanged(v); });
    Ref<SettingsDialog> self(this);
    auto appear = [self, generation] {
        SettingsDialog* dialog = self.Get();
        // If Show made the generation 1, a Hide during the blur's fade makes it 2, so the step
        // still holding 1 stops here and the panel stays inactive.
        if (!dialog || !dialog->_shown || dialog->_generation != generation) return;
        dialog->GetObject().SetActive(true);
        dialog->Rect().SetLocalScale(0.0f);
        Tweens::Scale(dialog->Rect(), 1.0f, kScaleDuration);
    };
    if (_refs.tutorialBlur)
        _refs.tutorialBlur->Show(appear, kBlurDuration);
    else
        appear();
}

void SettingsDialog::LoadSettings() {
    SettingsPlayerProfile settings(GetEngine().Store());
    settings.Load();
    if (_refs.soundEffectsToggle) _refs.soundEffectsToggle->SetIsOn(settings.soundEffects);
    if (_refs.musicToggle) _refs.musicToggle->SetIsOn(settings.music);
}

SettingsPlayerProfile SettingsDialog::SaveSettings() {
    SettingsPlayerProfile settings(GetEngine().Store());
    // Loaded first, so a setting whose toggle is null is written back as it was stored.
    settings.Load();
    if (_refs.soundEffectsToggle) settings.soundEffects = _refs.soundEffectsToggle->isOn();
    if (_refs.musicToggle) settings.music = _refs.musicToggle->isOn();
    settings.Save();
    return settings;
}

// The argument is not needed: a toggle stores its new state before it raises Changed, so
// SaveSettings reads both switches as they now stand.
void SettingsDialog::OnToggleChanged(bool) {
    SettingsPlayerProfile saved = SaveSettings();
    Changed.Raise(saved);
}

void SettingsDialog::Hide() {
    if (!_shown) return;
    _shown = false;
    int generation = ++_generation;
    PlayButtonPress();
    Ref<SettingsDialog> self(this);
    auto closed = [self, generation] {
        SettingsDialog* dialog = self.Get();
        if (!dialog || dialog->_generation != generation) return;
        dialog->_soundEffectsChanged.Disconnect();
        dialog->_musicChanged.Disconnect();
        if (dialog->_refs.tutorialBlur) dialog->_refs.tutorialBlur->Hide();
        dialog->GetObject().SetActive(false);
        Object& screen = dialog->_refs.canvas ? dialog->_refs.canvas->GetObject() : dialog->GetObject();
        if (dialog->_refs.gameObjectStack) dialog->_refs.gameObjectStack->Pop(screen);
    };
    // Closed before the panel appeared: nothing to animate away.
    if (!GetObject().ActiveSelf()) {
        closed();
        return;
    }
    Tweens::Scale(Rect(), 0.0f, kScaleDuration)->OnComplete(closed);
}

}  // namespace gf
