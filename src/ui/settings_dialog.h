#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace gf {

class Canvas;
class GameObjectStackController;
class SettingsPlayerProfile;
class TutorialBlur;
struct ConfigurationData;
namespace widgets {
class Toggle;
}

// Switches sound effects and music off and on. Every change is saved at once and announced with
// the record just saved; opening the dialog only reads the settings.
class SettingsDialog : public Component {
public:
    static constexpr float kBlurDuration = 0.125f;
    static constexpr float kScaleDuration = 0.2f;

    struct Refs {
        Canvas* canvas = nullptr;  // its object goes on the screen stack
        GameObjectStackController* gameObjectStack = nullptr;
        TutorialBlur* tutorialBlur = nullptr;
        widgets::Toggle* soundEffectsToggle = nullptr;
        widgets::Toggle* musicToggle = nullptr;
        const ConfigurationData* configurationData = nullptr;
    };

    explicit SettingsDialog(Refs refs) : _refs(refs) {}

    Event<const SettingsPlayerProfile&> Changed;

    void Show();
    // Closes the dialog; also its close control's and the back key's action. A call while it is
    // closing or closed does nothing.
    void Hide();
    void LoadSettings();
    SettingsPlayerProfile SaveSettings();
    void OnToggleChanged(bool value);

    bool IsShown() const { return _shown; }
    const Refs& GetRefs() const { return _refs; }

private:
    void PlayButtonPress();

    Refs _refs;
    Connection _soundEffectsChanged;
    Connection _musicChanged;
    bool _shown = false;
    int _generation = 0;  // counts Shows, so a late step of an earlier one does nothing
};

}  // namespace gf
