/*
 * Applies the stored settings once at start, playing or stopping the audio source, then does the
 * same with the record the settings dialog hands over on each change. The store is read only in
 * Start.
 */
#include "ui/music.h"

#include "content/settings_player_profile.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "ui/settings_dialog.h"

namespace gf {

void Music::Start() {
    SettingsPlayerProfile settings(GetEngine().Store());
    settings.Load();
    ApplySettings(settings);
    if (_refs.settingsDialog)
        _changed = _refs.settingsDialog->Changed.Add(
            *this, [this](const SettingsPlayerProfile& saved) { ApplySettings(saved); });
}

// The handler captures `this`, so it is cut off before the component is gone.
void Music::OnDestroy() {
    _changed.Disconnect();
}

void Music::ApplySettings(const SettingsPlayerProfile& settings) {
    if (settings.music)
        StartMusic();
    else
        StopMusic();
}

void Music::StartMusic() {
    if (_refs.audioSource && !_refs.audioSource->IsPlaying()) _refs.audioSource->Play();
}

void Music::StopMusic() {
    if (_refs.audioSource) _refs.audioSource->Stop();
}

}  // namespace gf
