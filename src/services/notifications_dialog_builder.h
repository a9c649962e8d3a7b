#pragma once

namespace gf {

class Button;
class GameObjectStackController;
class Image;
class NotificationsDialog;
class Object;
struct ConfigurationData;

struct NotificationsDialogParts {
    NotificationsDialog* dialog = nullptr;
    Button* yesButton = nullptr;
    Button* noButton = nullptr;
    Image* yesButtonImage = nullptr;  // takes the collection colour
};

// The notification dialog on a canvas of its own under `parent`, hidden until shown.
NotificationsDialogParts BuildNotificationsDialog(Object& parent, GameObjectStackController& stack,
                                                  const ConfigurationData& configurationData);

}  // namespace gf
