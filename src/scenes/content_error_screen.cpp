/*
 * Builds the card shown when the puzzles cannot be read and connects its two buttons. The
 * backdrop, card and buttons come from the shared message screen helpers, and the component gets
 * its widgets through Refs, so they must be built before it is added.
 */
#include "scenes/content_error_screen.h"

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "scenes/message_screen.h"
#include "scenes/scene_layout.h"
#include "ui/widgets.h"

namespace gf {

namespace {
constexpr Vec2 kCardSize{920, 1000};
}  // namespace

// Binding happens once here, while OnEnable re-arms the exits each time the screen is enabled.
void ContentErrorScreen::Awake() {
    _exits.Bind(*this, _refs.tryAgainButton, _refs.quitButton);
}

ContentErrorScreenParts BuildContentErrorScreen(Object& parent) {
    // Opaque: with the puzzles unreadable there is no collection background to show.
    MessageScreenParts message =
        BuildMessageScreen(parent, "ContentError", kCardSize, kTheme.colors.messageScreen);
    Object& card = *message.card;
    LabelStyle titleStyle{.font = kTheme.fonts.bold, .size = kTheme.type.screenTitle, .bold = true};
    Text* title = BuildLabel(card, "Title", ContentErrorScreen::kTitle, titleStyle);
    // Offsets run down from the card's top: the title takes 80 to 200 and the body 230 to 610,
    // clear of the button at 720.
    layout::TopBand(title->Rect(), 80, 120, 40, 40);
    Text* body = BuildLabel(card, "Body", ContentErrorScreen::kBody, {.size = kTheme.type.dialogBody});
    layout::TopBand(body->Rect(), 230, 380, 70, 70);
    MessageButtonParts tryAgain =
        BuildMessageButton(card, "TryAgain", "Try again", 720, true, kMessageButtonColor);
    MessageButtonParts quit = BuildMessageButton(card, "Quit", "Quit", 880, false, {});

    ContentErrorScreenParts parts;
    parts.object = message.screen;
    parts.screen = message.screen->AddComponent<ContentErrorScreen>(
        ContentErrorScreen::Refs{body, tryAgain.button, quit.button});
    return parts;
}

}  // namespace gf
