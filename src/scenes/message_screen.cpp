/*
 * Assembles a full-screen message from a tinted backdrop and a centred card, adds pill buttons to
 * that card, and carries out the two ways of leaving it. The screen is built inactive, with a
 * fitter on its root that rescales the card when the root's size changes. Callers build the screen
 * first, place buttons on the returned card, then hand the reload and quit buttons to Bind. Either
 * press ends in Leave, where one shared flag lets a single exit through until Rearm.
 */
#include "scenes/message_screen.h"

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene_loader.h"
#include "engine/log/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/shrink_to_fit.h"
#include "scenes/scene_layout.h"
#include "services/boot_controller.h"
#include "ui/rounded_image.h"
#include "ui/widgets.h"

namespace gf {

namespace {
constexpr Vec2 kPrimaryButton{640, 140};
constexpr float kScreenMargin = kTheme.paddings.screenEdge;

// Shrinks the card to fit a window shorter or narrower than it (a landscape window), keeping the
// screen's margin around it; never grows it.
class FitCardToScreen : public Component {
public:
    explicit FitCardToScreen(Object* card) : _card(card) {}

protected:
    void Start() override { Fit(); }
    void OnRectSizeChanged() override { Fit(); }

private:
    // Works from the card's SizeDelta, which the local scale does not alter, so the result of one
    // pass does not feed into the next.
    void Fit() {
        // The card sits in the middle of the screen: both boxes are measured from their centres.
        Vec2 screen = GetObject().Rect().Size(), card = _card->Rect().SizeDelta();
        // A side of zero or less gives no usable ratio, so the card keeps its present scale until
        // the next call.
        if (card.x <= 0 || card.y <= 0 || screen.x <= 0 || screen.y <= 0) return;
        _card->Rect().SetLocalScale(ShrinkToFit::ScaleFor({-card.x / 2, -card.y / 2, card.x, card.y},
                                                          {-screen.x / 2, -screen.y / 2, screen.x, screen.y},
                                                          kScreenMargin));
    }
    Object* _card;
};

constexpr Vec2 kSecondaryButton{640, 116};
constexpr Color kSecondaryFill{0.176f, 0.188f, 0.278f, 0.08f};
}  // namespace

MessageScreenParts BuildMessageScreen(Object& parent, const std::string& name, Vec2 cardSize,
                                      Color backdrop) {
    MessageScreenParts parts;
    parts.screen = parent.CreateChild(name);
    layout::Fill(parts.screen->Rect());
    parts.backdrop = parts.screen->AddComponent<Image>();
    parts.backdrop->SetColor(backdrop);
    CardStyle cardStyle;
    cardStyle.shadow = &kTheme.shadows.card;
    cardStyle.takesPointers = true;
    parts.card = BuildCard(*parts.screen, "Card", cardStyle).object;
    parts.card->Rect().SetSizeDelta(cardSize);
    parts.screen->AddComponent<FitCardToScreen>(parts.card);
    parts.screen->SetActive(false);
    return parts;
}

MessageButtonParts BuildMessageButton(Object& card, const std::string& name, const std::string& label,
                                      float centreFromTop, bool primary, Color color) {
    Vec2 size = primary ? kPrimaryButton : kSecondaryButton;
    PillButtonParts pill = BuildPillButton(card, name, size, label, primary ? color : kSecondaryFill,
                                           primary ? kTheme.type.button : kTheme.type.body);
    layout::TopCentred(pill.object->Rect(), size, centreFromTop);
    // The label is recoloured because the secondary fill is only 8% opaque and lets the white card
    // show through.
    if (!primary) pill.label->SetColor(kTheme.colors.text);
    return {pill.object, pill.button, pill.image, pill.label};
}

void ReloadMainScene(Engine& engine) {
    LogInfo("Reloading the main scene");
    engine.Scenes().LoadAsync(BootController::kMainSceneIndex);
}

void QuitGame(Engine& engine) {
    LogInfo("Quitting at the player's request");
    engine.RequestQuit();
}

void MessageScreenExits::Bind(Component& owner, Button* reload, Button* quit) {
    // The buttons' handlers are bound to `owner`, which holds this object: they never outlive it.
    Engine* engine = &owner.GetEngine();
    // The handler keeps `this`, so the object must stay at the same address after Bind.
    if (reload) _reload = reload->onClick.Add(owner, [this, engine] { Leave(*engine, false); });
    if (quit) _quit = quit->onClick.Add(owner, [this, engine] { Leave(*engine, true); });
}

void MessageScreenExits::Leave(Engine& engine, bool quit) {
    // Both buttons share the flag: once reload is pressed, a later quit press is ignored too.
    if (_leaving) return;
    _leaving = true;
    if (quit)
        QuitGame(engine);
    else
        ReloadMainScene(engine);
}

}  // namespace gf
