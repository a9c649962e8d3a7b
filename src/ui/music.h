#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace gf {

class AudioSource;
class SettingsDialog;
class SettingsPlayerProfile;

// The background music: plays while the stored setting says so and follows the settings dialog at
// once. The source's clip and looping are set up with the scene.
class Music : public Component {
public:
    struct Refs {
        SettingsDialog* settingsDialog = nullptr;
        AudioSource* audioSource = nullptr;
    };

    explicit Music(Refs refs) : _refs(refs) {}

    void ApplySettings(const SettingsPlayerProfile& settings);
    // Plays unless it already plays, so applying the settings again never restarts the tune.
    void StartMusic();
    void StopMusic();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Refs _refs;
    Connection _changed;
};

}  // namespace gf
