#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/ui/text.h"
#include "ui/theme.h"

namespace gf {

class Animator;
class Button;
class Canvas;
class CanvasGroup;
class Image;
class Object;
class RoundedImage;
class Shadow;

// The widget kit: small builders that read the theme and return the parts they made, so scenes and
// dialogs compose them instead of setting materials, radii and fonts by hand. Every builder places
// nothing beyond what is stated; the caller sets the returned object's rectangle.

// Radius of a card whose corners follow its smaller side: a pill, or a circle when square.
inline constexpr float kPillRadius = -1;

struct CardStyle {
    Color color = kTheme.colors.card;
    float radius = kTheme.radii.card;            // kPillRadius: round ends
    const Theme::ShadowStyle* shadow = nullptr;  // none by default
    bool takesPointers = false;
};

struct CardParts {
    Object* object = nullptr;
    RoundedImage* image = nullptr;
    Shadow* shadow = nullptr;  // when the style has one
};

// Gives `object` the look of a card: a rounded image (and its shadow).
CardParts AddCard(Object& object, const CardStyle& style = {});
// A new child of `parent` with the look of a card.
CardParts BuildCard(Object& parent, const std::string& name, const CardStyle& style = {});

struct LabelStyle {
    const char* font = kTheme.fonts.regular;
    float size = kTheme.type.body;
    Color color = kTheme.colors.text;
    bool bold = false;
    bool wrap = true;
    HorizontalAlignment alignment = HorizontalAlignment::Center;
};

// A text on a new child of `parent` that covers it, centred vertically, taking no pointers.
Text* BuildLabel(Object& parent, const std::string& name, const std::string& text = {},
                 const LabelStyle& style = {});

struct PillButtonParts {
    Object* object = nullptr;
    RoundedImage* image = nullptr;  // tinted with the collection colour by the caller
    Button* button = nullptr;
    Text* label = nullptr;
};

// A button of `size` with round ends and a bold label in the on-colour text colour.
PillButtonParts BuildPillButton(Object& parent, const std::string& name, Vec2 size, const std::string& label,
                                Color color = kTheme.colors.primaryButton,
                                float labelSize = kTheme.type.button);

struct IconButtonParts {
    Object* object = nullptr;
    RoundedImage* circle = nullptr;  // tinted with the collection colour by the caller
    Shadow* shadow = nullptr;
    Button* button = nullptr;
    Image* icon = nullptr;
};

// A round button `diameter` across with a shadow and `sprite` inset by the theme's icon padding.
IconButtonParts BuildIconButton(Object& parent, const std::string& name, const std::string& sprite,
                                float diameter = kTheme.sizes.iconButton,
                                Color color = kTheme.colors.iconButton);

struct DialogFrameOptions {
    Vec2 panelSize{860, 480};
    // A full-screen dimming layer under the panel, faded by its own animator.
    bool blur = false;
    // Animators on the blur and the panel with a bool "Visible" and the states "Blur Show
    // Animation" / "Blur Hide Animation" and "Dialog Show Animation" / "Dialog Hide Animation",
    // whose enters and exits reach the animator's listener registry (AnimatorStateReporter).
    bool animators = false;
    // A clear full-screen layer over the blur, so that while the dialog has the focus presses beside
    // the panel reach nothing below (without the focus the stack keeps the canvas from taking any).
    bool catchPresses = false;
    // The panel stands in a layer fitted to the screen's safe area, and is placed from its middle.
    bool safeArea = false;
};

struct DialogFrameParts {
    Object* canvasObject = nullptr;      // the screen pushed on the stack; inactive until shown
    Canvas* canvas = nullptr;            // sorts over the screens below it
    CanvasGroup* canvasGroup = nullptr;  // the screen stack's focus switch
    Object* blurObject = nullptr;
    Image* blurImage = nullptr;
    Animator* blurAnimator = nullptr;
    Object* pressCatcher = nullptr;
    Object* safeAreaObject = nullptr;
    Object* panelObject = nullptr;  // a white card of the panel size, centred
    CardParts panel;
    Animator* panelAnimator = nullptr;
};

// A dialog's screen: a canvas with its own sorting and raycaster, optionally a blur, and the
// panel card named `panelName`. Built inactive.
DialogFrameParts BuildDialogFrame(Object& parent, const std::string& canvasName, const std::string& panelName,
                                  const DialogFrameOptions& options = {});

}  // namespace gf
