/*
 * Builds the free-gift dialog as a tree of UI objects and hands the parts to FreeGiftDialog
 * through its Refs. Two animator controllers drive it: one scales the panel in and out, the other
 * plays the gift box from closed through one opening to opened. The pieces are tied together by
 * strings: the dialog listens for the state names, sets the triggers by name and picks the
 * contents by child name, while the animation tracks find the box's layers by theirs. A rename on
 * one side has to be made on the other as well.
 */
#include "progression/free_gift_dialog_builder.h"

#include <memory>

#include "engine/animator/animator.h"
#include "engine/animator/animator_controller.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "progression/free_gift_dialog.h"
#include "ui/animator_state_reporter.h"
#include "ui/theme.h"
#include "ui/widgets.h"

namespace gf {

namespace {

constexpr Vec2 kPanelSize{860, 1080};
// Serves as both the length of the panel states and the blend between them.
constexpr float kPanelSeconds = 0.125f;
// Equals the time of the last key in the opening tracks, where the contents reach their full
// height. A shorter state would cut the rise off.
constexpr float kOpenSeconds = 0.8f;
// These are the triggers that TriggerFor in the dialog returns. GiftController adds " Animation"
// to each for its state, so "Gift Coins" plays "Gift Coins Animation".
const char* const kOpenings[] = {"Gift Coins", "Gift Reveal", "Gift Wind", "Gift Lightning"};

// Both anchors are the same point, so the rectangle does not stretch with its parent: the size is
// taken as given and the position is an offset from that point.
Object* Place(Object& parent, const char* name, Vec2 size, Vec2 position, Vec2 anchor = {0.5f, 0.5f}) {
    Object* object = parent.CreateChild(name);
    object->Rect().SetAnchors(anchor, anchor);
    object->Rect().SetSizeDelta(size);
    object->Rect().SetAnchoredPosition(position);
    return object;
}

// Raycasts are off so that a picture never takes a press meant for a button beneath it.
Image* AddPicture(Object& object, const char* sprite) {
    auto* image = object.AddComponent<Image>();
    image->SetSprite(sprite);
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
    return image;
}

// The panel's show and hide, plus "Collectable", which the dialog sets while the gift is ready.
std::shared_ptr<const AnimatorController> PanelController() {
    // Built on the first call and then shared. It is handed out as const, since a change made for
    // one dialog would show in the others.
    static const auto controller = [] {
        auto c = std::make_shared<AnimatorController>();
        c->AddBool("Visible");
        // No transition here reads this flag. It is only storage that Update writes and
        // IsCollectable reads back.
        c->AddBool("Collectable");
        // Each state holds a single scale, 0 or 1, so the visible growing and shrinking comes from
        // the blend of the transitions. FreeGiftDialog waits for exits from these two states by
        // name, with "Base Layer." in front.
        c->AddState("Dialog Hide Animation", kPanelSeconds)
            .AddTrack(AnimatorTrack::Scale("", {{0, {0, 0, 0}}}))
            .AddBehaviour<AnimatorStateReporter>();
        c->AddState("Dialog Show Animation", kPanelSeconds)
            .AddTrack(AnimatorTrack::Scale("", {{0, {1, 1, 1}}}))
            .AddBehaviour<AnimatorStateReporter>();
        c->AddTransition("Dialog Hide Animation", "Dialog Show Animation")
            .When("Visible", true)
            .Duration(kPanelSeconds);
        c->AddTransition("Dialog Show Animation", "Dialog Hide Animation")
            .When("Visible", false)
            .Duration(kPanelSeconds);
        return std::shared_ptr<const AnimatorController>(c);
    }();
    return controller;
}

// Closed, then one opening per kind of gift (a squash, the lid off, the contents rising), then open.
std::shared_ptr<const AnimatorController> GiftController() {
    static const auto controller = [] {
        auto c = std::make_shared<AnimatorController>();
        c->AddBool("Open");
        for (const char* trigger : kOpenings) c->AddTrigger(trigger);
        // The idle box breathes: a little wider and flatter at 0.6 s, then back. The first and
        // last keys are equal, so the repeat has no jump.
        c->AddState("Gift Closed Animation", 1.2f, true)
            .AddTrack(
                AnimatorTrack::Scale("", {{0, {1, 1, 1}}, {0.6f, {1.04f, 0.97f, 1}}, {1.2f, {1, 1, 1}}}))
            .AddTrack(AnimatorTrack::Alpha("Closed", {{0, 1}}))
            .AddTrack(AnimatorTrack::Alpha("Open", {{0, 0}}))
            .AddTrack(AnimatorTrack::Alpha("Contents", {{0, 0}}))
            .AddTrack(AnimatorTrack::AnchoredPosition("Contents", {{0, {0, 0}}}))
            .AddBehaviour<AnimatorStateReporter>();
        // Holds the pose in which the openings end, with the lid off and the contents 250 up, so
        // the change from an opening to this state is not seen.
        c->AddState("Gift Opened Animation", 1)
            .AddTrack(AnimatorTrack::Alpha("Closed", {{0, 0}}))
            .AddTrack(AnimatorTrack::Alpha("Open", {{0, 1}}))
            .AddTrack(AnimatorTrack::Alpha("Contents", {{0, 1}}))
            .AddTrack(AnimatorTrack::AnchoredPosition("Contents", {{0, {0, 250}}}))
            .AddBehaviour<AnimatorStateReporter>();
        for (const char* trigger : kOpenings) {
            // The steps overlap on purpose: the box is squashed at 0.2 s, the closed picture gives
            // way to the open one from 0.25 to 0.35 s, and the contents fade in from 0.3 s while
            // they rise until 0.8 s.
            c->AddState(std::string(trigger) + " Animation", kOpenSeconds)
                .AddTrack(AnimatorTrack::Scale(
                    "",
                    {{0, {1, 1, 1}}, {0.2f, {1.15f, 0.85f, 1}}, {0.4f, {0.92f, 1.1f, 1}}, {0.6f, {1, 1, 1}}}))
                .AddTrack(AnimatorTrack::Alpha("Closed", {{0.25f, 1}, {0.35f, 0}}))
                .AddTrack(AnimatorTrack::Alpha("Open", {{0.25f, 0}, {0.35f, 1}}))
                .AddTrack(AnimatorTrack::Alpha("Contents", {{0.3f, 0}, {0.6f, 1}}))
                .AddTrack(AnimatorTrack::AnchoredPosition("Contents", {{0.3f, {0, 0}}, {0.8f, {0, 250}}}))
                .AddBehaviour<AnimatorStateReporter>();
            // Both conditions must hold: Open alone does not say which opening to play, and a
            // trigger alone does not open the box.
            c->AddTransition("Gift Closed Animation", std::string(trigger) + " Animation")
                .When("Open")
                .When(trigger);
            // Leaves once the opening has played to its end, after 0.8 s. Entering the opened
            // state is what lets OpenGift show the result and the OK button.
            c->AddTransition(std::string(trigger) + " Animation", "Gift Opened Animation").ExitTime(1);
        }
        c->AddTransition("Gift Opened Animation", "Gift Closed Animation").When("Open", false);
        return std::shared_ptr<const AnimatorController>(c);
    }();
    return controller;
}

}  // namespace

// The dialog keeps pointers to the stack, the configuration data and the game, so all three must
// outlive it. The returned component belongs to the "FreeGift" object created under the parent,
// not to the caller.
FreeGiftDialog* BuildFreeGiftDialog(Object& parent, GameObjectStackController& stack,
                                    const ConfigurationData& configurationData, Game& game) {
    DialogFrameOptions options;
    options.panelSize = kPanelSize;
    options.blur = true;
    options.animators = true;
    options.catchPresses = true;
    options.safeArea = true;
    DialogFrameParts frame = BuildDialogFrame(parent, "FreeGiftDialogCanvas", "FreeGiftDialog", options);
    // The panel needs this controller because the dialog sets Collectable on it besides Visible.
    frame.panelAnimator->SetController(PanelController());
    Object& panel = *frame.panelObject;

    LabelStyle titleStyle;
    titleStyle.font = kTheme.fonts.bold;
    titleStyle.bold = true;
    titleStyle.size = kTheme.type.dialogTitle;
    Object* title = Place(panel, "Title", {760, 120}, {0, -100}, {0.5f, 1});
    BuildLabel(*title, "Text", "Free Gift", titleStyle);

    // The gift: a button over the box, so the whole box is the place to tap.
    Object* gift = Place(panel, "Gift", {520, 520}, {0, 20});
    auto* giftButton = gift->AddComponent<Button>();
    auto* giftTarget = gift->AddComponent<Image>();
    // The image is invisible but gives the button an area to be pressed; the pictures on top of it
    // ignore raycasts.
    giftTarget->SetColor(Color::Clear());
    // "Contents", "Open" and "Closed" are the paths used by the tracks of GiftController, so these
    // names must stay in step with it.
    Object* contents = Place(*gift, "Contents", {300, 220}, {0, 0});
    contents->AddComponent<CanvasGroup>();
    // The children of Contents carry the item ids as names, because OpenGift shows the child whose
    // name equals the id it paid.
    Object* coins = Place(*contents, "coins", {300, 220}, {0, 0});
    Object* coinIcon = Place(*coins, "Icon", {140, 140}, {-70, 0});
    AddPicture(*coinIcon, "Sprites/coin");
    Object* countArea = Place(*coins, "Count", {180, 140}, {80, 0});
    LabelStyle countStyle = titleStyle;
    countStyle.size = 72;
    countStyle.alignment = HorizontalAlignment::Left;
    // Starts empty; OnGiftClicked writes the amount just before a coin gift opens.
    Text* coinCount = BuildLabel(*countArea, "Text", "", countStyle);
    for (auto [id, sprite] :
         {std::pair{"hint", "Sprites/Boosters/reveal"}, std::pair{"wind", "Sprites/Boosters/wind"},
          std::pair{"lightning", "Sprites/Boosters/lightning"}}) {
        Object* icon = Place(*contents, id, {180, 180}, {0, 0});
        AddPicture(*icon, sprite)->SetColor(kTheme.colors.text);
    }
    Object* open = Place(*gift, "Open", {460, 460}, {0, 0});
    open->AddComponent<CanvasGroup>()->SetAlpha(0);
    AddPicture(*open, "Sprites/gift_open");
    Object* closed = Place(*gift, "Closed", {460, 460}, {0, 0});
    closed->AddComponent<CanvasGroup>();
    AddPicture(*closed, "Sprites/gift_closed");
    // Sits on the gift object itself, so the empty track path scales the whole box and the other
    // paths name its direct children.
    auto* giftAnimator = gift->AddComponent<Animator>(GiftController());

    LabelStyle lineStyle;
    lineStyle.font = kTheme.fonts.bold;
    lineStyle.bold = true;
    lineStyle.size = 60;
    // Below the box with a clear gap, and still above the OK button that comes with the opened gift.
    Object* line = Place(panel, "Status", {760, 110}, {0, 275}, {0.5f, 0});
    Text* text = BuildLabel(*line, "Text", "", lineStyle);

    PillButtonParts ok = BuildPillButton(panel, "OkButton", kTheme.sizes.primaryButton, "OK");
    ok.object->Rect().SetAnchors({0.5f, 0}, {0.5f, 0});
    ok.object->Rect().SetAnchoredPosition({0, 125});
    // Stays off until OpenGift has shown what was won.
    ok.object->SetActive(false);

    IconButtonParts back =
        BuildIconButton(panel, "BackButton", "Sprites/Icons/close", 110, kTheme.colors.card);
    back.object->Rect().SetAnchors({1, 1}, {1, 1});
    back.object->Rect().SetAnchoredPosition({-80, -80});
    back.icon->SetColor(kTheme.colors.text);

    FreeGiftDialog::Refs refs;
    refs.canvas = frame.canvasObject;
    refs.gameObjectStack = &stack;
    refs.blurAnimator = frame.blurAnimator;
    refs.dialogAnimator = frame.panelAnimator;
    refs.giftAnimator = giftAnimator;
    refs.text = text;
    refs.coinCountText = coinCount;
    refs.configurationData = &configurationData;
    refs.backButton = back.object;
    refs.giftButton = giftButton;
    refs.button = ok.object;
    refs.game = &game;
    refs.giftContents = contents;
    // Outside the canvas, so the first wait starts with the scene and not at the first opening.
    auto* dialog = parent.CreateChild("FreeGift")->AddComponent<FreeGiftDialog>(refs);
    giftButton->onClick.Add(*dialog, [dialog] { dialog->OnGiftClicked(); }).Release();
    back.button->onClick.Add(*dialog, [dialog] { dialog->Hide(); }).Release();
    // OK goes through its own handler, which takes the button away before hiding; the back control
    // calls Hide directly.
    ok.button->onClick.Add(*dialog, [dialog] { dialog->OnOkButtonClicked(); }).Release();
    return dialog;
}

}  // namespace gf
