#include "services/notifications_dialog_builder.h"

#include <memory>

#include "engine/animator/animator.h"
#include "engine/animator/animator_controller.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/shadow.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "services/notifications_dialog.h"
#include "ui/animator_state_reporter.h"
#include "ui/back_action.h"

namespace gf {

namespace {

constexpr Color kSlate{0.176f, 0.188f, 0.278f, 1.0f};
constexpr Color kAccent{0.259f, 0.647f, 0.961f, 1.0f};
constexpr Vec2 kCardSize{880, 1000};
constexpr float kBlurFade = 0.15f;
constexpr float kPanelScale = 0.2f;

// Two still states, "<name> Show Animation" and "<name> Hide Animation" (the default), on the bool
// "Visible"; the transitions between them carry the motion, and every state reports its enter and
// exit to the animator's listener registry.
std::shared_ptr<AnimatorController> ShowHideController(const char* name, AnimatorTrack hidden,
                                                       AnimatorTrack shown, float showSeconds,
                                                       float hideSeconds) {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddBool("Visible", false);
    std::string show = std::string(name) + " Show Animation";
    std::string hide = std::string(name) + " Hide Animation";
    controller->AddState(hide, 0.01f).AddTrack(std::move(hidden)).AddBehaviour<AnimatorStateReporter>();
    controller->AddState(show, 0.01f).AddTrack(std::move(shown)).AddBehaviour<AnimatorStateReporter>();
    controller->SetDefaultState(hide);
    controller->AddTransition(hide, show).When("Visible", true).Duration(showSeconds);
    controller->AddTransition(show, hide).When("Visible", false).Duration(hideSeconds);
    return controller;
}

Image* AddRounded(Object& object, Vec2 size, float radius, Color color) {
    auto* image = object.AddComponent<Image>();
    image->SetColor(color);
    image->GetMaterial().SetShader("UI/RoundedRect");
    image->GetMaterial().SetVector("_WidthHeightRadius", {size.x, size.y, radius, 0});
    return image;
}

Object* Place(Object& parent, const char* name, Vec2 size, Vec2 position, Vec2 anchor = {0.5f, 0.5f}) {
    Object* object = parent.CreateChild(name);
    object->Rect().SetAnchors(anchor, anchor);
    object->Rect().SetSizeDelta(size);
    object->Rect().SetAnchoredPosition(position);
    return object;
}

Text* AddText(Object& parent, const char* name, const char* font, float size, Color color) {
    Object* object = parent.CreateChild(name);
    object->Rect().Stretch();
    auto* text = object->AddComponent<Text>();
    text->SetFont(font);
    text->SetFontSize(size);
    text->SetColor(color);
    text->SetAlignment(HorizontalAlignment::Center, VerticalAlignment::Middle);
    text->SetWordWrapping(true);
    text->SetRaycastTarget(false);
    return text;
}

}  // namespace

NotificationsDialogParts BuildNotificationsDialog(Object& parent, GameObjectStackController& stack,
                                                  const ConfigurationData& configurationData) {
    NotificationsDialogParts parts;
    Object* canvasObject = parent.CreateChild("NotificationsDialogCanvas");
    canvasObject->Rect().Stretch();
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvas->SetOverrideSorting(true);
    canvasObject->AddComponent<GraphicRaycaster>();
    canvasObject->AddComponent<CanvasGroup>();

    // The dimming background catches presses around the card.
    Object* blur = canvasObject->CreateChild("Blur");
    blur->Rect().Stretch();
    auto* blurImage = blur->AddComponent<Image>();
    blurImage->SetColor({0.08f, 0.09f, 0.16f, 180.0f / 255.0f});
    blurImage->SetRaycastTarget(true);
    blur->AddComponent<CanvasGroup>()->SetAlpha(0);
    auto* blurAnimator = blur->AddComponent<Animator>(
        ShowHideController("Blur", AnimatorTrack::Alpha("", {{0, 0}}), AnimatorTrack::Alpha("", {{0, 1}}),
                           kBlurFade, kBlurFade));

    Object* card = Place(*canvasObject, "NotificationsDialog", kCardSize, {0, 40});
    card->Rect().SetLocalScale(0.0f);
    AddRounded(*card, kCardSize, 48, Color::White());
    auto* shadow = card->AddComponent<Shadow>();
    shadow->SetEffectColor({0, 0, 0, 0.18f});
    shadow->SetEffectDistance({0, -12});
    auto* dialogAnimator = card->AddComponent<Animator>(
        ShowHideController("Dialog", AnimatorTrack::Scale("", {{0, Vec3{0, 0, 0}}}),
                           AnimatorTrack::Scale("", {{0, Vec3{1, 1, 1}}}), kPanelScale, kPanelScale));

    Object* badge = Place(*card, "Badge", {150, 150}, {0, -130}, {0.5f, 1});
    AddRounded(*badge, {150, 150}, 75, {0.259f, 0.647f, 0.961f, 0.15f});
    Object* icon = Place(*badge, "Icon", {90, 90}, {0, 0});
    auto* iconImage = icon->AddComponent<Image>();
    iconImage->SetSprite("Sprites/Icons/sound");
    iconImage->SetColor(kAccent);
    iconImage->SetPreserveAspect(true);
    iconImage->SetRaycastTarget(false);

    Object* title = Place(*card, "Title", {780, 110}, {0, -290}, {0.5f, 1});
    AddText(*title, "Text", "Roboto-Bold", 72, kSlate)->SetText("Never miss a gift");
    Object* body = Place(*card, "Body", {760, 200}, {0, -450}, {0.5f, 1});
    AddText(*body, "Text", "Roboto-Regular", 46, kSlate)
        ->SetText("Turn on notifications and we will tell you when your free gift is ready.");

    // "Don't ask again": the standard switch with the on picture over the off one.
    Object* row = Place(*card, "DontAskAgain", {700, 110}, {0, 330}, {0.5f, 0});
    Object* switchObject = Place(*row, "Toggle", {180, 100}, {-250, 0});
    auto* offImage = switchObject->AddComponent<Image>();
    offImage->SetSprite("Sprites/UI/toggle_off");
    offImage->SetPreserveAspect(true);
    offImage->SetRaycastTarget(true);
    Object* onObject = switchObject->CreateChild("On");
    onObject->Rect().Stretch();
    auto* onImage = onObject->AddComponent<Image>();
    onImage->SetSprite("Sprites/UI/toggle_on");
    onImage->SetPreserveAspect(true);
    onImage->SetRaycastTarget(false);
    auto* toggle = switchObject->AddComponent<Toggle>();
    toggle->SetCheckGraphic(onImage);
    Object* rowLabel = Place(*row, "Label", {480, 100}, {100, 0});
    Text* rowText = AddText(*rowLabel, "Text", "Roboto-Regular", 46, kSlate);
    rowText->SetHorizontalAlignment(HorizontalAlignment::Left);
    rowText->SetText("Don't ask me again");

    Object* yes = Place(*card, "YesButton", {600, 140}, {0, 190}, {0.5f, 0});
    parts.yesButtonImage = AddRounded(*yes, {600, 140}, 70, kAccent);
    parts.yesButtonImage->SetRaycastTarget(true);
    parts.yesButton = yes->AddComponent<Button>();
    AddText(*yes, "Label", "Roboto-Bold", 56, Color::White())->SetText("Turn on");
    Object* no = Place(*card, "NoButton", {600, 120}, {0, 60}, {0.5f, 0});
    AddRounded(*no, {600, 120}, 60, {0, 0, 0, 0})->SetRaycastTarget(true);
    parts.noButton = no->AddComponent<Button>();
    AddText(*no, "Label", "Roboto-Bold", 48, {0.176f, 0.188f, 0.278f, 0.7f})->SetText("Not now");

    NotificationsDialog::Refs refs;
    refs.canvas = canvas;
    refs.gameObjectStack = &stack;
    refs.blurAnimator = blurAnimator;
    refs.dialogAnimator = dialogAnimator;
    refs.configurationData = &configurationData;
    refs.toggle = toggle;
    auto* dialog = canvasObject->AddComponent<NotificationsDialog>(refs);
    parts.dialog = dialog;
    parts.yesButton->onClick.Add(*dialog, [dialog] { dialog->OnYesButtonClicked(); }).Release();
    parts.noButton->onClick.Add(*dialog, [dialog] { dialog->OnNoButtonClicked(); }).Release();
    // The dialog has no close control; declining is its way out.
    canvasObject->AddComponent<BackAction>([dialog] { dialog->OnNoButtonClicked(); });
    canvasObject->SetActive(false);
    return parts;
}

}  // namespace gf
