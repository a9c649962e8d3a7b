#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween_handle.h"
#include "ui/theme.h"

namespace gf {

class Button;
class Canvas;
class GameObjectStackController;
class Image;
class Object;
class Text;
struct ConfigurationData;

// The tutorial's speech box: a title and text, an optional button, and an attention loop that
// nudges the player every 5.5 s while the dialog waits.
class TutorialDialog : public Component {
public:
    static constexpr float kScaleDuration = 0.125f;
    static constexpr float kAttentionDelay = 5.0f;
    static constexpr float kTitleSize = 80.0f;

    struct Refs {
        Canvas* canvas = nullptr;  // its object is what goes on the screen stack
        GameObjectStackController* gameObjectStack = nullptr;
        const ConfigurationData* configurationData = nullptr;
        Button* button = nullptr;
        Text* text = nullptr;
        Text* buttonText = nullptr;
        // Bottom inset of the text inside the card, with and without the button below it.
        float textBottomWithButton = 196;
        float textBottomWithoutButton = 40;
        // Plays a clip of the configuration record; empty: Audio::PlaySound.
        std::function<void(const std::string& clip)> playSound;
    };

    explicit TutorialDialog(Refs refs) : _refs(std::move(refs)) {}

    // An empty button text shows no button and pushes the dialog without the focus, so presses
    // reach the board below. `shown` runs once the dialog has scaled in; `hidden` once it has closed,
    // before the stack is popped.
    void Show(const std::string& titleText, const std::string& text, Vec2 position, Vec2 size,
              const std::string& buttonText, std::function<void()> shown, std::function<void()> hidden,
              bool push);
    // Closes the dialog; a second call while it closes, or a call while it is closed, does nothing.
    void Hide();

    // The label text Show writes for a title and a body.
    static std::string ComposeText(const std::string& titleText, const std::string& text);

    bool IsShown() const { return _isShown; }
    const Handle<Sequence>& AttentionLoop() const { return _sequence; }
    const Refs& GetRefs() const { return _refs; }

private:
    void StartAttentionLoop(bool hasButton);
    void FinishHide();

    Refs _refs;
    Handle<Sequence> _sequence;
    std::function<void()> _hidden;
    TweenHandle _hideTween;
    bool _isShown = false;        // between Show and the start of Hide
    int _showGeneration = 0;      // counts Shows; only the latest one's scale-in starts the loop
    bool _pushed = false;         // the current Show put the canvas object on the stack
    bool _runningHidden = false;  // inside the hidden action, before the pop
    bool _pendingPush = false;    // a Show from the hidden action pushes after that pop
    bool _pendingModal = false;
};

// The parts of the tutorial dialog as built for the main scene.
struct TutorialDialogParts {
    TutorialDialog* dialog = nullptr;
    Object* canvasObject = nullptr;  // the screen pushed on the stack
    Image* card = nullptr;
    Image* buttonImage = nullptr;  // tinted with the collection colour
};

// A canvas (inactive) with a white rounded card, its text and one primary button wired to Hide.
TutorialDialogParts BuildTutorialDialog(Object& parent, GameObjectStackController& stack,
                                        const ConfigurationData& configurationData,
                                        Color buttonColor = kTheme.colors.primaryButton,
                                        std::function<void(const std::string& clip)> playSound = {});

}  // namespace gf
