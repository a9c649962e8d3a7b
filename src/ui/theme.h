#pragma once

#include "engine/core/math.h"

namespace gf {

// The look of the game as numbers: colours, corner radii, paddings, type sizes and durations, in
// reference units of the 1080 x 1920 canvas. Scenes, dialogs and the widget kit (ui/widgets.h) read
// them from here, so a retouch of the look is one edit.
struct Theme {
    struct Fonts {
        const char* bold = "Roboto-Bold";        // letters, titles, numbers, buttons
        const char* regular = "Roboto-Regular";  // body text
    };
    struct Colors {
        Color text{0.176f, 0.188f, 0.278f, 1};  // slate #2D3047: letters at rest, text on cards
        Color onColour{1, 1, 1, 1};             // text and icons on coloured bars, pills and buttons
        Color card{1, 1, 1, 1};                 // dialogs and message cards
        Color boardCard{1, 1, 1, 0.9f};
        Color listCard{1, 1, 1, 0.78f};     // the word list, light enough for the background to show
        Color counterPill{1, 1, 1, 0.92f};  // the coin counter
        Color iconButton{1, 1, 1, 1};       // before the collection colour tints it
        Color primaryButton{0.259f, 0.647f, 0.961f, 1};    // before the collection colour tints it
        Color messageScreen{0.93f, 0.95f, 0.98f, 1};       // behind a full-screen message
        Color blur{0.08f, 0.09f, 0.16f, 180.0f / 255.0f};  // the dimming behind dialogs
        // The tutorial's dim: a neutral charcoal, so a warm collection does not turn muddy brown
        // under the navy of the dialogs' dim.
        Color tutorialDim{0.11f, 0.11f, 0.12f, 0};
        Color notice{0.12f, 0.13f, 0.2f, 0.94f};           // a banner over everything
        // A refused word's pill: a warm taupe, far from every bar colour and from a success; white
        // letters read on it at 4.9:1.
        Color wrongWord{0.541f, 0.416f, 0.345f, 1};  // #8A6A58
    };
    // Soft drop shadows: offset downwards and faded over `blur` units on either side of the
    // shape's outline (0 draws a sharp copy).
    struct ShadowStyle {
        Color color;
        Vec2 offset;
        float blur = 0;
    };
    struct Shadows {
        ShadowStyle board{{0.10f, 0.12f, 0.20f, 0.22f}, {0, -12}, 36};
        ShadowStyle card{{0.10f, 0.12f, 0.20f, 0.24f}, {0, -14}, 36};
        ShadowStyle dialog{{0, 0, 0, 0.26f}, {0, -16}, 44};
        ShadowStyle iconButton{{0.10f, 0.12f, 0.20f, 0.28f}, {0, -8}, 16};
        ShadowStyle titlePill{{0, 0, 0, 0.18f}, {0, -8}, 14};
    };
    struct Radii {
        float card = 48;  // dialogs, message cards and the board
        float listCard = 40;
        float notice = 40;
    };
    struct Paddings {
        float screenEdge = 40;  // everything interactive stays this far from the edges
        float dialog = 48;      // text inside a dialog card
        float icon = 36;        // an icon inside its round button
    };
    struct TypeSizes {
        float screenTitle = 76;
        float dialogTitle = 80;
        float dialogBody = 48;
        float body = 44;
        float notice = 40;  // the smallest body text
        float button = 52;
        float counter = 52;
        float list = 56;
        float title = 56;
    };
    struct Sizes {
        float iconButton = 180;  // the booster buttons
        float topBarButton = 120;
        Vec2 primaryButton{420, 130};
    };
    struct Durations {
        float dialogScale = 0.125f;  // a dialog panel's scale in and out
        float blurShow = 0.125f;
        float blurHide = 0.2f;
        float buttonTint = 1;  // the buttons' change to a new collection colour
    };

    Fonts fonts;
    Colors colors;
    Shadows shadows;
    Radii radii;
    Paddings paddings;
    TypeSizes type;
    Sizes sizes;
    Durations durations;
};

inline constexpr Theme kTheme{};

}  // namespace gf
