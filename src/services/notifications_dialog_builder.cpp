/*
 * Builds the notification dialog in code: a framed card with a badge, two texts, a "don't ask
 * again" switch and two buttons. The frame supplies the canvas and the two animators, which go
 * into the dialog's Refs together with the switch, the screen stack and the configuration. The
 * dialog component is added last, since it takes those Refs in its constructor, and the buttons
 * and the back action are wired to it after that. The stack and the configuration are kept as
 * pointers, so both must outlive the dialog.
 */
#include "services/notifications_dialog_builder.h"

#include <memory>

#include "engine/animator/animator.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "services/notifications_dialog.h"
#include "ui/back_action.h"
#include "ui/rounded_image.h"
#include "ui/theme.h"
#include "ui/widgets.h"

namespace gf {

namespace {

constexpr Vec2 kCardSize{880, 1000};

// Both anchors are the same point, so the size delta is the full size and the position is an
// offset from that point of the parent. With {0.5, 1} the offset starts at the top centre, and a
// negative y moves down.
Object* Place(Object& parent, const char* name, Vec2 size, Vec2 position, Vec2 anchor = {0.5f, 0.5f}) {
    Object* object = parent.CreateChild(name);
    object->Rect().SetAnchors(anchor, anchor);
    object->Rect().SetSizeDelta(size);
    object->Rect().SetAnchoredPosition(position);
    return object;
}

}  // namespace

NotificationsDialogParts BuildNotificationsDialog(Object& parent, GameObjectStackController& stack,
                                                  const ConfigurationData& configurationData) {
    NotificationsDialogParts parts;
    DialogFrameOptions options;
    options.panelSize = kCardSize;
    options.blur = true;
    // The dialog opens and closes by waiting on these animators, which come back as blurAnimator
    // and panelAnimator.
    options.animators = true;
    options.catchPresses = true;
    DialogFrameParts frame =
        BuildDialogFrame(parent, "NotificationsDialogCanvas", "NotificationsDialog", options);
    Object& card = *frame.panelObject;
    card.Rect().SetAnchoredPosition({0, 40});

    Object* badge = Place(card, "Badge", {150, 150}, {0, -130}, {0.5f, 1});
    CardStyle badgeStyle;
    badgeStyle.radius = kPillRadius;
    badgeStyle.color = kTheme.colors.primaryButton.WithAlpha(0.15f);
    AddCard(*badge, badgeStyle);
    Object* icon = Place(*badge, "Icon", {90, 90}, {0, 0});
    auto* iconImage = icon->AddComponent<Image>();
    iconImage->SetSprite("Sprites/Icons/sound");
    iconImage->SetColor(kTheme.colors.primaryButton);
    iconImage->SetPreserveAspect(true);
    // The icon is only a picture and takes no presses.
    iconImage->SetRaycastTarget(false);

    LabelStyle title;
    title.font = kTheme.fonts.bold;
    title.size = kTheme.type.dialogTitle;
    title.bold = true;
    BuildLabel(*Place(card, "Title", {780, 110}, {0, -290}, {0.5f, 1}), "Text", "Never miss a gift", title);
    LabelStyle body;
    body.size = kTheme.type.dialogBody;
    BuildLabel(*Place(card, "Body", {760, 200}, {0, -450}, {0.5f, 1}), "Text",
               "Turn on notifications and we will tell you when your free gift is ready.", body);

    // "Don't ask again": the standard switch with the on picture over the off one.
    Object* row = Place(card, "DontAskAgain", {700, 110}, {0, 330}, {0.5f, 0});
    // Both children are placed from the middle of the row. With centred pivots the switch covers
    // -340 to -160 and the label -140 to 340, which fits the 700 wide row and leaves a gap of 20.
    Object* switchObject = Place(*row, "Toggle", {180, 100}, {-250, 0});
    auto* offImage = switchObject->AddComponent<Image>();
    offImage->SetSprite("Sprites/UI/toggle_off");
    offImage->SetPreserveAspect(true);
    // The off picture takes the presses for the whole switch. The on picture lies over it and is
    // no raycast target, so it does not get in the way.
    offImage->SetRaycastTarget(true);
    Object* onObject = switchObject->CreateChild("On");
    onObject->Rect().Stretch();
    auto* onImage = onObject->AddComponent<Image>();
    onImage->SetSprite("Sprites/UI/toggle_on");
    onImage->SetPreserveAspect(true);
    onImage->SetRaycastTarget(false);
    auto* toggle = switchObject->AddComponent<Toggle>();
    toggle->SetCheckGraphic(onImage);
    LabelStyle rowLabel;
    rowLabel.size = kTheme.type.body;
    rowLabel.alignment = HorizontalAlignment::Left;
    rowLabel.wrap = false;
    BuildLabel(*Place(*row, "Label", {480, 100}, {100, 0}), "Text", "Don't ask me again", rowLabel);

    // The lower controls hang from the card's bottom edge: "Not now" at 60, "Turn on" at 190 and
    // the switch row at 330. A change to one height has to leave room for the next.
    PillButtonParts yes = BuildPillButton(card, "YesButton", {600, 140}, "Turn on");
    yes.object->Rect().SetAnchors({0.5f, 0}, {0.5f, 0});
    yes.object->Rect().SetAnchoredPosition({0, 190});
    parts.yesButton = yes.button;
    parts.yesButtonImage = yes.image;
    PillButtonParts no =
        BuildPillButton(card, "NoButton", {600, 120}, "Not now", Color::Clear(), kTheme.type.body);
    no.object->Rect().SetAnchors({0.5f, 0}, {0.5f, 0});
    no.object->Rect().SetAnchoredPosition({0, 60});
    no.label->SetColor(kTheme.colors.text.WithAlpha(0.7f));
    parts.noButton = no.button;

    NotificationsDialog::Refs refs;
    refs.canvas = frame.canvas;
    refs.gameObjectStack = &stack;
    refs.blurAnimator = frame.blurAnimator;
    refs.dialogAnimator = frame.panelAnimator;
    refs.configurationData = &configurationData;
    refs.toggle = toggle;
    auto* dialog = frame.canvasObject->AddComponent<NotificationsDialog>(refs);
    parts.dialog = dialog;
    // The handlers capture a bare pointer, with the dialog itself passed as their owner; no
    // connection is kept here.
    parts.yesButton->onClick.Add(*dialog, [dialog] { dialog->OnYesButtonClicked(); }).Release();
    parts.noButton->onClick.Add(*dialog, [dialog] { dialog->OnNoButtonClicked(); }).Release();
    // The dialog has no close control; declining is its way out.
    frame.canvasObject->AddComponent<BackAction>([dialog] { dialog->OnNoButtonClicked(); });
    return parts;
}

}  // namespace gf
