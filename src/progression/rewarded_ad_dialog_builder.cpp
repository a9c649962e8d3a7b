/*
 * Builds the advertisement offer as a tree of objects: a canvas, a blur inside it, and a card with
 * the amounts, the watch button and the close control. Layout and fixed words are set here, while
 * the headline and both amounts stay empty until RewardedAdDialogController::Initialize fills
 * them. The controller sits on the card and receives pointers to the pieces it changes, so those
 * are created before it. The tree is returned switched off, and the controller's Show brings it
 * up.
 */
#include "progression/rewarded_ad_dialog_builder.h"

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/shadow.h"
#include "engine/ui/text.h"
#include "progression/rewarded_ad_dialog_controller.h"
#include "ui/back_action.h"
#include "ui/rounded_image.h"
#include "ui/theme.h"
#include "ui/tutorial_blur.h"
#include "ui/widgets.h"

namespace gf {

namespace {

constexpr Color kSlate = kTheme.colors.text;
constexpr Color kMuted = kTheme.colors.text.WithAlpha(0.6f);
constexpr Vec2 kCardSize{860, 900};

// A radius of half the height gives a pill or a circle, such as 45 on the 90-high half-reward row,
// so a change of height there needs a new radius too.
Image* AddRounded(Object& object, float radius, Color color) {
    return AddCard(object, {.color = color, .radius = radius, .takesPointers = true}).image;
}

// Both anchors are the same point, so the size delta is the size itself and the position is an
// offset from that point. With anchor {1, 1}, the close button's {-70, -70} lies 70 units in from
// the card's right and top edges.
Object* Place(Object& parent, const char* name, Vec2 size, Vec2 position, Vec2 anchor = {0.5f, 0.5f}) {
    Object* object = parent.CreateChild(name);
    object->Rect().SetAnchors(anchor, anchor);
    object->Rect().SetSizeDelta(size);
    object->Rect().SetAnchoredPosition(position);
    return object;
}

Image* AddCoin(Object& parent, Vec2 size, Vec2 position) {
    Object* coin = Place(parent, "Coin", size, position);
    auto* image = coin->AddComponent<Image>();
    image->SetSprite("Sprites/coin");
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
    return image;
}

}  // namespace

RewardedAdDialogParts BuildRewardedAdDialog(Object& parent, GameObjectStackController& stack,
                                            const ConfigurationData& configurationData,
                                            RewardedAdController& rewardedAd, Game* game, const char* name) {
    RewardedAdDialogParts parts;
    Object* canvasObject = parent.CreateChild(name);
    canvasObject->Rect().Stretch();
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvas->SetOverrideSorting(true);
    canvasObject->AddComponent<GraphicRaycaster>();
    canvasObject->AddComponent<CanvasGroup>();
    parts.canvasObject = canvasObject;

    TutorialBlur* blur = BuildTutorialBlur(*canvasObject);
    // The blur catches presses around the card, so the play screen cannot be touched through it.
    blur->GetImage()->SetRaycastTarget(true);

    Object* card = Place(*canvasObject, "RewardedAdDialog", kCardSize, {0, 40});
    AddRounded(*card, kTheme.radii.card, kTheme.colors.card);
    auto* shadow = card->AddComponent<Shadow>();
    shadow->SetEffectColor(kTheme.shadows.dialog.color);
    shadow->SetEffectDistance(kTheme.shadows.dialog.offset);
    shadow->SetBlurRadius(kTheme.shadows.dialog.blur);

    Object* headline = Place(*card, "Headline", {700, 120}, {0, -110}, {0.5f, 1});
    Text* text = BuildLabel(*headline, "Text", {},
                            {.font = kTheme.fonts.bold, .size = 84, .color = kSlate, .wrap = false});

    // The undoubled amount has a group of its own because Initialize hides the whole row when
    // nothing is doubled. It spans 105 to 195 above the card's middle, clear of the reward row,
    // whose top is at 90.
    Object* half = Place(*card, "HalfReward", {460, 90}, {0, 150});
    AddRounded(*half, 45, kTheme.colors.text.WithAlpha(0.07f));
    AddCoin(*half, {64, 64}, {-120, 0});
    Object* halfTextArea = Place(*half, "Quantity", {240, 90}, {40, 0});
    Text* halfText = BuildLabel(*halfTextArea, "Text", {},
                                {.font = kTheme.fonts.bold,
                                 .size = 56,
                                 .color = kMuted,
                                 .wrap = false,
                                 .alignment = HorizontalAlignment::Left});
    Object* times = Place(*half, "Times", {120, 90}, {170, 0});
    BuildLabel(*times, "Text", "x2", {.font = kTheme.fonts.bold, .size = 52, .color = kMuted, .wrap = false});

    Object* reward = Place(*card, "Reward", {600, 180}, {0, 0});
    AddCoin(*reward, {150, 150}, {-170, 0});
    // The coin ends at x -95 (-170 + 75) and this area starts at -70 (110 - 180); left alignment
    // keeps the number beside the coin whatever its length.
    Object* rewardTextArea = Place(*reward, "Quantity", {360, 180}, {110, 0});
    Text* rewardText = BuildLabel(*rewardTextArea, "Text", {},
                                  {.font = kTheme.fonts.bold,
                                   .size = 120,
                                   .color = kSlate,
                                   .wrap = false,
                                   .alignment = HorizontalAlignment::Left});

    Object* buttonObject = Place(*card, "WatchButton", {560, 150}, {0, 150}, {0.5f, 0});
    parts.buttonImage = AddRounded(*buttonObject, 75, kTheme.colors.primaryButton);
    auto* button = buttonObject->AddComponent<Button>();
    Text* buttonText =
        BuildLabel(*buttonObject, "Label", "Watch Ad",
                   {.font = kTheme.fonts.bold, .size = 60, .color = Color::White(), .wrap = false});

    Object* closeObject = Place(*card, "CloseButton", {110, 110}, {-70, -70}, {1, 1});
    AddRounded(*closeObject, 55, kTheme.colors.text.WithAlpha(0.08f));
    auto* closeButton = closeObject->AddComponent<Button>();
    Object* closeIcon = Place(*closeObject, "Icon", {56, 56}, {0, 0});
    auto* closeImage = closeIcon->AddComponent<Image>();
    closeImage->SetSprite("Sprites/Icons/close");
    closeImage->SetColor(kSlate);
    closeImage->SetPreserveAspect(true);
    // Presses on the icon must reach the round button behind it.
    closeImage->SetRaycastTarget(false);

    RewardedAdDialogController::Refs refs;
    refs.canvas = canvas;
    refs.gameObjectStack = &stack;
    refs.configurationData = &configurationData;
    refs.button = button;
    refs.text = text;
    refs.buttonText = buttonText;
    refs.rewardQuantityText = rewardText;
    refs.halfRewardGroup = half;
    refs.halfRewardQuantityText = halfText;
    refs.rewardedAd = &rewardedAd;
    refs.blur = blur;
    // May be null; the controller then closes the offer without giving coins.
    refs.game = game;
    // On the card, not the canvas, because the controller scales its own object and the blur must
    // keep its full size meanwhile.
    auto* dialog = card->AddComponent<RewardedAdDialogController>(refs);
    // Closing and going back share Hide, which pays nothing and ignores a second press during the
    // closing animation.
    closeButton->onClick.Add(*dialog, [dialog] { dialog->Hide(); }).Release();
    canvasObject->AddComponent<BackAction>([dialog] { dialog->Hide(); });
    parts.dialog = dialog;

    // Show switches the card on separately after pushing the canvas, so both start off.
    card->SetActive(false);
    canvasObject->SetActive(false);
    return parts;
}

}  // namespace gf
