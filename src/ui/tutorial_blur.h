#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace gf {

class Image;
class Object;

// The full-screen dimming layer of the tutorial and of dialogs. Only the image's alpha is animated;
// its colour comes from the scene. Neither Show nor Hide stops a fade that is still running, so a
// Hide whose fade ends after a later Show still deactivates the blur and runs its action.
class TutorialBlur : public Component {
public:
    static constexpr float kShownAlpha = 180.0f / 255.0f;
    static constexpr float kHideDuration = 0.2f;
    // What the tutorial, the screen stack and the dialogs pass to Show.
    static constexpr float kDefaultShowDuration = 0.125f;

    explicit TutorialBlur(Image* image) : _image(image) {}

    // Activates the blur and fades it in over `duration` seconds, then runs `shown` (may be empty).
    void Show(std::function<void()> shown, float duration = kDefaultShowDuration);
    // Fades it out, deactivates it, then runs `hidden` (may be empty).
    void Hide(std::function<void()> hidden = {});
    void SetColor(Color color);
    // From Show until the next Hide: a blur still fading out counts as dismissed.
    bool IsShowing() const { return _showing; }

    Image* GetImage() const { return _image; }

private:
    Image* _image;
    bool _showing = false;
};

// A full-screen blur under `parent`, inactive and transparent until shown.
TutorialBlur* BuildTutorialBlur(Object& parent, Color color = {0.08f, 0.09f, 0.16f, 0.0f});

}  // namespace gf
