#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "scenes/message_screen.h"

namespace gf {

class Button;
class Object;
class Text;

// Shown instead of the play screen when the packaged puzzles cannot be read: what happened in the
// player's words and two ways out, trying again (the main scene is built anew and reads the files
// again) or quitting. Which file failed and why goes to the log only.
class ContentErrorScreen : public Component {
public:
    static constexpr const char* kTitle = "Something went wrong";
    static constexpr const char* kBody =
        "The puzzles could not be opened. Your progress is safe.\n\nTry again. If it keeps happening, "
        "reinstalling the game should fix it.";

    struct Refs {
        Text* body = nullptr;
        Button* tryAgainButton = nullptr;
        Button* quitButton = nullptr;
    };

    explicit ContentErrorScreen(Refs refs) : _refs(refs) {}
    const Refs& GetRefs() const { return _refs; }

protected:
    void Awake() override;
    void OnEnable() override { _exits.Rearm(); }

private:
    Refs _refs;
    MessageScreenExits _exits;
};

struct ContentErrorScreenParts {
    Object* object = nullptr;  // inactive until shown
    ContentErrorScreen* screen = nullptr;
};

ContentErrorScreenParts BuildContentErrorScreen(Object& parent);

}  // namespace gf
