/*
 * Builds cards, labels, buttons and dialog screens out of engine components, with the theme's
 * numbers as their look. AddCard is the base: both buttons and the dialog panel get their rounded
 * image from it, and the pill button adds its text through BuildLabel. The builders keep no state
 * of their own and hand back plain pointers to what they made; only the two animator controllers
 * are shared, between all dialog frames that ask for animators.
 */
#include "ui/widgets.h"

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
#include "ui/animator_state_reporter.h"
#include "ui/rounded_image.h"
#include "ui/safe_area.h"

namespace gf {

namespace {

// Fills the parent less `inset` on every side. The upper offset is negated because it is measured
// from the parent's top right corner, so a positive inset shrinks the rectangle there too.
void Cover(RectTransform& rect, float inset = 0) {
    rect.Stretch();
    rect.SetOffsetMin({inset, inset});
    rect.SetOffsetMax({-inset, -inset});
}

// Two poses, hidden and shown; each change cross-fades over `showSeconds` or `hideSeconds`, so a
// state's exit is told once its change has played out.
std::shared_ptr<const AnimatorController> MakeShowHideController(const char* showState, const char* hideState,
                                                                 AnimatorTrack hiddenPose,
                                                                 AnimatorTrack shownPose, float showSeconds,
                                                                 float hideSeconds) {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddBool("Visible");
    controller->AddState(hideState, hideSeconds)
        .AddTrack(std::move(hiddenPose))
        .AddBehaviour<AnimatorStateReporter>();
    controller->AddState(showState, showSeconds)
        .AddTrack(std::move(shownPose))
        .AddBehaviour<AnimatorStateReporter>();
    // Each pose is a single key, so all the movement comes from these cross-fades. A transition
    // lasts as long as the state it leads to; change one time without the other and the state's
    // exit no longer matches the end of the fade.
    controller->AddTransition(hideState, showState).When("Visible", true).Duration(showSeconds);
    controller->AddTransition(showState, hideState).When("Visible", false).Duration(hideSeconds);
    return controller;
}

// Built on the first call and then shared by every blur, which is why it is handed out as const.
const std::shared_ptr<const AnimatorController>& BlurController() {
    static const auto controller = MakeShowHideController(
        "Blur Show Animation", "Blur Hide Animation", AnimatorTrack::Alpha("", {{0, 0}}),
        AnimatorTrack::Alpha("", {{0, 1}}), kTheme.durations.blurShow, kTheme.durations.blurHide);
    return controller;
}

const std::shared_ptr<const AnimatorController>& PanelController() {
    static const auto controller = MakeShowHideController(
        "Dialog Show Animation", "Dialog Hide Animation", AnimatorTrack::Scale("", {{0, {0, 0, 0}}}),
        AnimatorTrack::Scale("", {{0, {1, 1, 1}}}), kTheme.durations.dialogScale,
        kTheme.durations.dialogScale);
    return controller;
}

}  // namespace

CardParts AddCard(Object& object, const CardStyle& style) {
    CardParts parts;
    parts.object = &object;
    // A negative radius must take the default constructor, which follows the smaller side. The
    // constructor with a radius raises negatives to 0, so passing kPillRadius on would give square
    // corners instead of round ends.
    parts.image = style.radius < 0 ? object.AddComponent<RoundedImage>()
                                   : object.AddComponent<RoundedImage>(style.radius);
    parts.image->SetColor(style.color);
    parts.image->SetRaycastTarget(style.takesPointers);
    if (style.shadow) {
        parts.shadow = object.AddComponent<Shadow>();
        parts.shadow->SetEffectColor(style.shadow->color);
        parts.shadow->SetEffectDistance(style.shadow->offset);
        parts.shadow->SetBlurRadius(style.shadow->blur);
    }
    return parts;
}

CardParts BuildCard(Object& parent, const std::string& name, const CardStyle& style) {
    return AddCard(*parent.CreateChild(name), style);
}

// The label covers its parent, so the parent's size sets the room for wrapping and alignment. With
// empty text SetText is not called, and the caller can fill in the returned label later.
Text* BuildLabel(Object& parent, const std::string& name, const std::string& text, const LabelStyle& style) {
    Object* object = parent.CreateChild(name);
    Cover(object->Rect());
    object->Rect().SetPivot({0.5f, 0.5f});
    auto* label = object->AddComponent<Text>();
    label->SetFont(style.font);
    label->SetFontSize(style.size);
    label->SetColor(style.color);
    label->SetBold(style.bold);
    label->SetWordWrapping(style.wrap);
    // Wrapped text breaks as the word list does: between words, sharing them evenly over its
    // lines, so no line is left with one lone word.
    if (style.wrap) {
        label->SetKeepWordsWhole(true);
        label->SetBalancedLines(true);
    }
    label->SetAlignment(style.alignment, VerticalAlignment::Middle);
    // Lets a press on the letters through to what lies behind them, such as the button's own
    // image.
    label->SetRaycastTarget(false);
    if (!text.empty()) label->SetText(text);
    return label;
}

PillButtonParts BuildPillButton(Object& parent, const std::string& name, Vec2 size, const std::string& label,
                                Color color, float labelSize) {
    PillButtonParts parts;
    parts.object = parent.CreateChild(name);
    parts.object->Rect().SetSizeDelta(size);
    CardStyle style;
    style.color = color;
    // At 420 x 130 the image hands the smaller side, 130, to its material, and the drawing limits
    // it to 65, half the height, which makes the ends half circles.
    style.radius = kPillRadius;
    style.takesPointers = true;
    parts.image = AddCard(*parts.object, style).image;
    parts.button = parts.object->AddComponent<Button>();
    LabelStyle text;
    text.font = kTheme.fonts.bold;
    text.size = labelSize;
    text.color = kTheme.colors.onColour;
    // Kept on one line: a caption too long for the pill is not broken to fit, so the caller has to
    // choose `size` and `labelSize` to suit it.
    text.wrap = false;
    parts.label = BuildLabel(*parts.object, "Label", label, text);
    return parts;
}

IconButtonParts BuildIconButton(Object& parent, const std::string& name, const std::string& sprite,
                                float diameter, Color color) {
    IconButtonParts parts;
    parts.object = parent.CreateChild(name);
    // A square rectangle turns the pill radius into a full circle.
    parts.object->Rect().SetSizeDelta({diameter, diameter});
    CardStyle style;
    style.color = color;
    style.radius = kPillRadius;
    style.shadow = &kTheme.shadows.iconButton;
    style.takesPointers = true;
    CardParts card = AddCard(*parts.object, style);
    parts.circle = card.image;
    parts.shadow = card.shadow;
    parts.button = parts.object->AddComponent<Button>();
    Object* icon = parts.object->CreateChild("Icon");
    // The padding is a fixed 36 units, not a share of the diameter: a 180 button leaves 108 for
    // the icon, a 120 one leaves 48, and at 72 or less nothing is left.
    Cover(icon->Rect(), kTheme.paddings.icon);
    icon->Rect().SetPivot({0.5f, 0.5f});
    parts.icon = icon->AddComponent<Image>();
    parts.icon->SetSprite(sprite);
    parts.icon->SetPreserveAspect(true);
    parts.icon->SetRaycastTarget(false);
    return parts;
}

// Children are created from back to front: blur, press catcher, then the panel or the safe area
// layer that holds it. Reordering them would put the dimming or the catcher over the panel. Parts
// whose option is off stay null in the result, so callers check them before use.
DialogFrameParts BuildDialogFrame(Object& parent, const std::string& canvasName, const std::string& panelName,
                                  const DialogFrameOptions& options) {
    DialogFrameParts parts;
    parts.canvasObject = parent.CreateChild(canvasName);
    parts.canvasObject->Rect().Stretch();
    parts.canvas = parts.canvasObject->AddComponent<Canvas>();
    parts.canvas->SetOverrideSorting(true);
    parts.canvasObject->AddComponent<GraphicRaycaster>();
    parts.canvasGroup = parts.canvasObject->AddComponent<CanvasGroup>();

    if (options.blur) {
        parts.blurObject = parts.canvasObject->CreateChild("Blur");
        parts.blurObject->Rect().Stretch();
        parts.blurImage = parts.blurObject->AddComponent<Image>();
        parts.blurImage->SetColor(kTheme.colors.blur);
        auto* group = parts.blurObject->AddComponent<CanvasGroup>();
        // Starts at the hidden pose's alpha. The group does the fading and the image keeps the
        // theme's dimming of 180/255. Without animators nothing here raises the group from 0, so
        // the caller has to do it for the blur to be seen.
        group->SetAlpha(0);
        if (options.animators)
            parts.blurAnimator = parts.blurObject->AddComponent<Animator>(BlurController());
    }

    if (options.catchPresses) {
        parts.pressCatcher = parts.canvasObject->CreateChild("PressCatcher");
        parts.pressCatcher->Rect().Stretch();
        parts.pressCatcher->AddComponent<Image>()->SetColor(Color::Clear());
    }
    // The panel hangs from the canvas unless the safe area layer takes over as its parent, which
    // then centres it in the area clear of notches instead of in the whole screen.
    Object* panelParent = parts.canvasObject;
    if (options.safeArea) {
        parts.safeAreaObject = parts.canvasObject->CreateChild("SafeArea");
        parts.safeAreaObject->Rect().Stretch();
        parts.safeAreaObject->AddComponent<SafeArea>(parts.canvas);
        panelParent = parts.safeAreaObject;
    }

    CardStyle card;
    card.shadow = &kTheme.shadows.dialog;
    card.takesPointers = true;  // a press on the panel stays on the dialog
    parts.panelObject = panelParent->CreateChild(panelName);
    parts.panelObject->Rect().SetSizeDelta(options.panelSize);
    parts.panel = AddCard(*parts.panelObject, card);
    if (options.animators) {
        // Matches the hidden pose, so the first showing grows from nothing. Without animators the
        // scale is left alone and the panel appears at full size as soon as the canvas is
        // activated.
        parts.panelObject->Rect().SetLocalScale(0.0f);
        parts.panelAnimator = parts.panelObject->AddComponent<Animator>(PanelController());
    }

    // Only the canvas object is switched off; the blur, the catcher and the panel stay active
    // themselves, so activating this one object brings up the whole dialog.
    parts.canvasObject->SetActive(false);
    return parts;
}

}  // namespace gf
