#pragma once

#include <string>

#include "engine/core/event.h"
#include "engine/core/math.h"

namespace gf {

class Button;
class Component;
class Engine;
class Image;
class Object;
class Text;

// A full-screen message: a layer over the play screen with a white card in the middle. The
// all-levels-done ending and the content error screen are built on it.
struct MessageScreenParts {
    Object* screen = nullptr;  // inactive until shown
    Image* backdrop = nullptr;
    Object* card = nullptr;
};

// `backdrop` covers the screen behind the card (translucent to let the background show).
MessageScreenParts BuildMessageScreen(Object& parent, const std::string& name, Vec2 cardSize, Color backdrop);

struct MessageButtonParts {
    Object* object = nullptr;
    Button* button = nullptr;
    Image* image = nullptr;
    Text* label = nullptr;
};

// A pill button on the card, its centre `centreFromTop` below the card's top. A secondary button
// is a light pill with dark text; a primary one takes `color` with white text.
MessageButtonParts BuildMessageButton(Object& card, const std::string& name, const std::string& label,
                                      float centreFromTop, bool primary, Color color);

// A primary button's fill where no collection colour applies; white text reads on it at 5:1.
inline constexpr Color kMessageButtonColor{0.16f, 0.42f, 0.75f, 1};

// What the buttons of these screens do. Reloading builds the main scene again, which reads the
// packaged levels afresh; the stored records are left as they are.
void ReloadMainScene(Engine& engine);
void QuitGame(Engine& engine);

// A message screen's two ways off: building the main scene again, or quitting. Only the first press
// counts until Rearm (the screen is shown again), so a double tap does not load the scene twice.
class MessageScreenExits {
public:
    // The handlers live as long as `owner`; either button may be null.
    void Bind(Component& owner, Button* reload, Button* quit);
    void Rearm() { _leaving = false; }

private:
    void Leave(Engine& engine, bool quit);

    bool _leaving = false;
    Connection _reload, _quit;
};

}  // namespace gf
