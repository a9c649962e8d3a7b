#pragma once

#include <vector>

namespace gf {

class Button;
class GameObjectStackController;
class Image;
class Music;
class Object;
class SettingsDialog;
struct ConfigurationData;

// The background music's resource path.
inline constexpr const char* kMusicClip = "Sounds/music_loop";

struct SettingsParts {
    Button* settingsButton = nullptr;
    SettingsDialog* dialog = nullptr;
    Music* music = nullptr;
};

// The settings button at the right of the play screen's top bar, the settings dialog it opens, and
// the background music that follows the dialog. The button's circle joins `buttonImages`, so it
// takes the collection colour with the play screen's other buttons.
SettingsParts BuildSettings(Object& gameCanvas, Object& canvas, GameObjectStackController& stack,
                            const ConfigurationData& configurationData, std::vector<Image*>& buttonImages);

}  // namespace gf
