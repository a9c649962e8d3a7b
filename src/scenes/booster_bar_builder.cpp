/*
 * Builds the play screen's booster bar in two steps. BuildBoosterBar lays out a round button for
 * each row of the booster table and needs no game yet. AddBoosters runs later, once the game and
 * its board exist: it puts the booster components on those same buttons, builds the lightning
 * layer and connects the events. The parts returned by the first step carry the buttons and the
 * shared canvas group into the second, which fills in the booster pointers.
 */
#include "scenes/booster_bar_builder.h"

#include <string>

#include "board/board.h"
#include "boosters/booster_button.h"
#include "boosters/lightning_booster.h"
#include "boosters/reveal_booster.h"
#include "boosters/wind_booster.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/shadow.h"
#include "engine/ui/text.h"
#include "engine/ui/vertical_layout_group.h"
#include "game/game.h"
#include "scenes/scene_layout.h"
#include "ui/rounded_image.h"
#include "ui/tutorial_blur.h"
#include "ui/widgets.h"

namespace gf {

namespace {

constexpr float kSideInset = 40;
constexpr float kButtonSize = 180;
constexpr float kButtonSpacing = 270;  // from one button's middle to the next
constexpr Vec2 kHintSize{380, 76};
constexpr float kFlashStrength = 0.2f;
constexpr Color kBadgeColor{0.925f, 0.251f, 0.478f, 1.0f};
// The lightning strikes the middle of the board's band (620 to 1640 from the top).
constexpr float kBoardMiddleFromTop = 1130;

// Using one point for both anchors keeps the picture at a fixed size whatever the parent's size.
// Raycasts are off so that it does not catch taps meant for the button beneath it.
Image* AddPicture(Object& parent, const char* name, const char* sprite, Vec2 size, Vec2 anchor,
                  Vec2 position) {
    Object* object = parent.CreateChild(name);
    object->Rect().SetAnchors(anchor, anchor);
    object->Rect().SetSizeDelta(size);
    object->Rect().SetAnchoredPosition(position);
    auto* image = object->AddComponent<Image>();
    image->SetSprite(sprite);
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
    return image;
}

// Placed the same way as in AddPicture. Wrapping is off, so text too wide for the box stays on one
// line.
Text* AddLabel(Object& parent, const char* name, float size, Vec2 boxSize, Vec2 anchor, Vec2 position) {
    Object* object = parent.CreateChild(name);
    object->Rect().SetAnchors(anchor, anchor);
    object->Rect().SetSizeDelta(boxSize);
    object->Rect().SetAnchoredPosition(position);
    auto* text = object->AddComponent<Text>();
    text->SetFont("Roboto-Bold");
    text->SetFontSize(size);
    text->SetColor(Color::White());
    text->SetAlignment(HorizontalAlignment::Center, VerticalAlignment::Middle);
    text->SetWordWrapping(false);
    text->SetRaycastTarget(false);
    return text;
}

// Builds one slot with its button, x being the slot's offset from the bar's middle. Children draw
// in the order they are created, so the glow comes first and the hint last; moving a block changes
// what covers what.
BoosterBarButton AddBoosterButton(Object& bar, const BoosterRow& row, float x, CoinsText* coinsText) {
    BoosterBarButton parts;
    const std::string name(row.buttonName);
    // The slot stands where the button belongs; the button slides in and out of it (ButtonAnimator)
    // and the slot is hidden until the booster unlocks.
    Object* slot = bar.CreateChild(name + "Slot");
    slot->Rect().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    slot->Rect().SetSizeDelta({kButtonSize, kButtonSize});
    slot->Rect().SetAnchoredPosition({x, 0});
    Object* button = slot->CreateChild(name);
    button->Rect().Stretch();

    // The tutorial's glow sits behind the circle.
    Image* glow = AddPicture(*button, "Highlight", "Sprites/Shine/glow", {300, 300}, {0.5f, 0.5f}, {0, 0});
    glow->SetColor({1.0f, 0.85f, 0.35f, 1});
    glow->GetObject().SetActive(false);

    Object* circleObject = button->CreateChild("Circle");
    layout::Fill(circleObject->Rect());
    parts.circle = AddCard(*circleObject, {.color = kTheme.colors.iconButton,
                                           .radius = kPillRadius,
                                           .shadow = &kTheme.shadows.iconButton,
                                           .takesPointers = true})
                       .image;
    // The Button sits on the circle's parent, while the circle is the part set to take pointers;
    // the icon, coin and labels have raycasts turned off.
    parts.click = button->AddComponent<Button>();

    // The icon sits in a vertical layout whose bottom margin makes room for the price.
    Object* content = button->CreateChild("Content");
    layout::Fill(content->Rect());
    auto* vertical = content->AddComponent<VerticalLayoutGroup>();
    vertical->SetChildAlignment(ChildAlignment::MiddleCenter);
    Object* iconObject = content->CreateChild("Icon");
    iconObject->Rect().SetSizeDelta({104, 104});
    auto* iconImage = iconObject->AddComponent<Image>();
    iconImage->SetSprite(std::string(row.sprite));
    iconImage->SetPreserveAspect(true);
    iconImage->SetRaycastTarget(false);

    // The button places the coin and the digits side by side once it knows the price.
    Image* coin = AddPicture(*button, "Coin", "Sprites/coin", {40, 40}, {0.5f, 0}, {-34, 34});
    Text* cost = AddLabel(*button, "Cost", 40, {90, 44}, {0.5f, 0}, {20, 34});

    Object* badge = button->CreateChild("Badge");
    badge->Rect().SetAnchors({1, 1}, {1, 1});
    badge->Rect().SetSizeDelta({72, 72});
    // The badge hangs from the top right corner, moved 14 in from both edges. The count below uses
    // the same anchor, size and offset, so a change to one must be made to the other.
    badge->Rect().SetAnchoredPosition({-14, -14});
    Image* badgeImage = AddCard(*badge, {.color = kBadgeColor, .radius = kPillRadius}).image;
    Text* count = AddLabel(*button, "Count", 42, {72, 72}, {1, 1}, {-14, -14});

    // Shown for a moment over the button when a tap can pay for nothing.
    Object* hint = button->CreateChild("NotEnoughCoins");
    hint->Rect().SetAnchors({0.5f, 1}, {0.5f, 1});
    // With the pivot on its bottom edge and the anchors on the button's top, the hint stands 24
    // above the button.
    hint->Rect().SetPivot({0.5f, 0});
    hint->Rect().SetSizeDelta({kHintSize.x, kHintSize.y});
    hint->Rect().SetAnchoredPosition({0, 24});
    auto* hintGroup = hint->AddComponent<CanvasGroup>();
    // Starts transparent and does not block raycasts, so it swallows no taps while it shows.
    hintGroup->SetAlpha(0);
    hintGroup->SetInteractable(false);
    hintGroup->SetBlocksRaycasts(false);
    AddCard(*hint, {.color = kTheme.colors.notice, .radius = kPillRadius});
    Text* hintText = AddLabel(*hint, "Text", kTheme.type.notice, kHintSize, {0.5f, 0.5f}, {0, 0});
    hintText->SetFont(kTheme.fonts.regular);
    hintText->SetText(BoosterButton::kNotEnoughCoinsText);
    hint->SetActive(false);

    BoosterButton::Refs refs;
    refs.id = std::string(row.itemId);
    refs.highlightImage = glow;
    refs.badgeImage = badgeImage;
    refs.coinImage = coin;
    refs.costText = cost;
    refs.countText = count;
    refs.verticalLayoutGroup = vertical;
    refs.coinsText = coinsText;
    refs.button = parts.click;
    refs.fader = button->AddComponent<CanvasGroup>();
    refs.hint = hintGroup;
    parts.booster = button->AddComponent<BoosterButton>(std::move(refs));
    return parts;
}

// Makes one bolt under the given parent; index picks the sprite, so index 2 loads bolt_2.
Image* MakeBolt(Object& parent, int index) {
    Object* object = parent.CreateChild("Bolt");
    // The tip of the bolt is its pivot, so it strikes the layer's origin.
    object->Rect().SetPivot({0.4f, 0.03f});
    // At a height of 800 the pivot at 0.03 lies 24 above the bottom edge, so 776 of the bolt rises
    // above the strike point.
    object->Rect().SetSizeDelta({320, 800});
    auto* image = object->AddComponent<Image>();
    image->SetSprite("Sprites/Bolts/bolt_" + std::to_string(index));
    image->SetRaycastTarget(false);
    return image;
}

}  // namespace

BoosterBarParts BuildBoosterBar(Object& gameCanvas, CoinsText* coinsText) {
    BoosterBarParts parts;
    Object* bar = gameCanvas.CreateChild("BoosterBar");
    // The anchors span the canvas's bottom edge, so the negative width is an inset: the bar is 2 *
    // 40 = 80 narrower than the canvas. With the pivot at the bottom it reaches from 40 to 240
    // above that edge.
    bar->Rect().SetAnchors({0, 0}, {1, 0});
    bar->Rect().SetPivot({0.5f, 0});
    bar->Rect().SetSizeDelta({-2 * kSideInset, 200});
    bar->Rect().SetAnchoredPosition({0, 40});
    parts.bar = bar;
    parts.canvasGroup = bar->AddComponent<CanvasGroup>();

    // Centred on the bar, evenly spaced.
    const float first = -kButtonSpacing * static_cast<float>(kBoosterCount - 1) / 2;
    // The positions are symmetric about zero: three boosters stand at -270, 0 and 270, while two
    // would stand at -135 and 135.
    for (std::size_t i = 0; i < kBoosterCount; ++i) {
        parts.buttons[i] =
            AddBoosterButton(*bar, kBoosterTable[i], first + kButtonSpacing * static_cast<float>(i), coinsText);
        parts.buttonImages.push_back(parts.buttons[i].circle);
    }
    return parts;
}

// The reference points into this object's own array, so it is valid as long as the parts are. The
// lookup's result is dereferenced without a test, hence the need for a known id.
const BoosterBarButton& BoosterBarParts::ButtonOf(std::string_view itemId) const {
    return buttons[BoosterIndex(*BoosterOfItem(itemId))];
}

// Call this once on the parts from BuildBoosterBar, as a second call would add a second set of
// components and handlers. The handlers below hold the game by reference, so it has to outlive the
// events they answer.
void AddBoosters(BoosterBarParts& parts, Object& canvas, Game& game, GameObjectStackController& stack,
                 RewardedAdDialogController* rewardedAdDialog, const ConfigurationData& configurationData) {
    Board* board = game.GetRefs().board;
    const BoosterBarButton& revealButton = parts.ButtonOf("hint");
    const BoosterBarButton& windButton = parts.ButtonOf("wind");
    const BoosterBarButton& lightningButton = parts.ButtonOf("lightning");

    RevealBooster::Refs reveal;
    reveal.rewardedAdDialog = rewardedAdDialog;
    reveal.board = board;
    reveal.wordlist = game.GetRefs().wordlist;
    reveal.configurationData = &configurationData;
    reveal.button = revealButton.click;
    reveal.boosterButton = revealButton.booster;
    // The three boosters are given this same group, which covers the whole bar, so a change one of
    // them makes through it affects the other buttons too.
    reveal.canvasGroup = parts.canvasGroup;
    // Sits on the same object as its BoosterButton. It is created before the lightning because
    // that booster is given a pointer to it.
    parts.reveal = revealButton.booster->GetObject().AddComponent<RevealBooster>(reveal);

    WindBooster::Refs wind;
    wind.rewardedAdDialog = rewardedAdDialog;
    wind.board = board;
    wind.configurationData = &configurationData;
    wind.button = windButton.click;
    wind.boosterButton = windButton.booster;
    wind.overlayRectTransform = &board->OverlayRectTransform();
    wind.canvasGroup = parts.canvasGroup;
    wind.collectionColorSource = windButton.circle;
    parts.wind = windButton.booster->GetObject().AddComponent<WindBooster>(wind);

    // The lightning layer: a screen of its own that the booster puts on the stack while it plays.
    Object* layer = canvas.CreateChild("LightningCanvas");
    layer->Rect().Stretch();
    auto* layerCanvas = layer->AddComponent<Canvas>();
    layerCanvas->SetOverrideSorting(true);
    layer->AddComponent<GraphicRaycaster>();
    layer->AddComponent<CanvasGroup>();
    Object* flashes = layer->CreateChild("Flashes");
    flashes->Rect().Stretch();
    // Each strike's white flash shows through this much: the three together lift the screen's
    // brightness by a few per cent, as one soft swell, instead of washing it white.
    auto* flashGroup = flashes->AddComponent<CanvasGroup>();
    flashGroup->SetAlpha(kFlashStrength);
    flashGroup->SetInteractable(false);
    flashGroup->SetBlocksRaycasts(false);
    Object* bolts = layer->CreateChild("Bolts");
    // A zero-sized point at the top middle of the layer, moved down by (620 + 1640) / 2 = 1130, so
    // bolts made under it strike the middle of the board.
    bolts->Rect().SetAnchors({0.5f, 1}, {0.5f, 1});
    bolts->Rect().SetSizeDelta({0, 0});
    bolts->Rect().SetAnchoredPosition({0, -kBoardMiddleFromTop});
    layer->SetActive(false);

    LightningBooster::Refs lightning;
    lightning.gameObjectStackController = &stack;
    lightning.canvas = layerCanvas;
    lightning.rewardedAdDialog = rewardedAdDialog;
    lightning.board = board;
    lightning.revealBooster = parts.reveal;
    lightning.configurationData = &configurationData;
    lightning.button = lightningButton.click;
    lightning.boosterButton = lightningButton.booster;
    // These are factories, not finished images: a bolt is made when one is called. i is captured
    // by value because the loop variable is gone by then.
    for (int i = 0; i < 3; ++i)
        lightning.lightningImages.push_back([i](Object& parent) { return MakeBolt(parent, i); });
    lightning.lightningRectTransform = &bolts->Rect();
    lightning.flashRectTransform = &flashes->Rect();
    lightning.blurTemplate = [](Object& parent) { return BuildTutorialBlur(parent, Color::White()); };
    lightning.canvasGroup = parts.canvasGroup;
    parts.lightning = lightningButton.booster->GetObject().AddComponent<LightningBooster>(std::move(lightning));

    // The handler captures copies of the pointers, not parts, which belongs to the caller and may
    // be gone when the board reports.
    RevealBooster* revealBooster = parts.reveal;

    // The word map and the board's cells are ready when the board reports it has been set up.
    WindBooster* windBooster = parts.wind;
    LightningBooster* lightningBooster = parts.lightning;
    board->Initialized
        .Add(*revealBooster,
             [&game, revealBooster, windBooster, lightningBooster] {
                 // The map and coordinates are asked for inside the handler, so each report from
                 // the board hands the boosters what the game holds at that moment.
                 revealBooster->Initialize(game.GetWordMap());
                 windBooster->Initialize(game.GetWordMap(), game.GetUnneededCoordinates());
                 lightningBooster->Initialize();
             })
        .Release();

    // The same handler serves the three boosters and passes the reported name, amount and item to
    // the game unchanged.
    auto spend = [&game](const std::string& name, int coins, const std::string& item) {
        game.SpendCoins(name, coins, item);
    };
    parts.reveal->VirtualCurrencySpended.Add(game, spend).Release();
    parts.wind->VirtualCurrencySpended.Add(game, spend).Release();
    parts.lightning->VirtualCurrencySpended.Add(game, spend).Release();
}

}  // namespace gf
