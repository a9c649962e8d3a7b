/*
 * Builds the free gift dialog's object tree, the two animator controllers that move it, and the
 * wiring from its buttons to FreeGiftDialog. Objects and controllers meet by name: the gift's
 * tracks address the children "Closed", "Open", "Rays" and "Contents", and the dialog drives the
 * parameters "Visible", "Collectable", "Open" and one trigger per kind of gift. A name changed on
 * one side has to change on the other. BuildFreeGiftDialog lays out the frame, the gift, the
 * status line and the buttons, then passes the collected pointers to the dialog component.
 */
#include "progression/free_gift_dialog_builder.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/booster_table.h"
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
// Serves both as the length of the panel's states and as the length of the blend between them.
constexpr float kPanelSeconds = 0.125f;
// The last keys of the opening tracks stand at 0.8 seconds as literals, so a change here needs
// those keys moved as well.
constexpr float kOpenSeconds = 0.8f;
// The swap of the boxes, the burst of rays and the rise of the contents are all keyed from this
// moment.
constexpr float kLidOff = 0.3f;  // seconds into an opening
// Opened, the box sinks and shrinks and the reward stands large above it, clear of the bow.
constexpr Vec3 kOpenBoxScale{0.62f, 0.62f, 1};
constexpr Vec2 kOpenBoxAt{0, -95};
constexpr Vec2 kRewardAt{0, 175};
// Used for the last key of an opening and for the opened state alike, so the rays do not jump when
// one hands over to the other.
constexpr float kRaysRestAlpha = 0.55f;
constexpr Color kRaysColor{1.0f, 0.86f, 0.45f, 1};

// Both anchors share one point, so the size delta is the object's own size and the position is an
// offset from that point. The title, with anchor {0.5, 1} and position {0, -100}, sits 100 units
// below the middle of the panel's top edge.
Object* Place(Object& parent, const char* name, Vec2 size, Vec2 position, Vec2 anchor = {0.5f, 0.5f}) {
    Object* object = parent.CreateChild(name);
    object->Rect().SetAnchors(anchor, anchor);
    object->Rect().SetSizeDelta(size);
    object->Rect().SetAnchoredPosition(position);
    return object;
}

// Raycasts are off so that a picture inside the gift does not take the tap meant for the button
// around it. The image is returned so that the caller can tint it.
Image* AddPicture(Object& object, const char* sprite) {
    auto* image = object.AddComponent<Image>();
    image->SetSprite(sprite);
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
    return image;
}

// The panel's show and hide, plus "Collectable", which the dialog sets while the gift is ready.
std::shared_ptr<const AnimatorController> PanelController() {
    // Built on the first call and shared after that; it is handed out as const because every user
    // gets the same object.
    static const auto controller = [] {
        auto c = std::make_shared<AnimatorController>();
        c->AddBool("Visible");
        c->AddBool("Collectable");
        // Each state holds a single scale key, zero or one, so the growing and shrinking come from
        // the blend of the transitions below. FreeGiftDialog waits for these states by name with
        // "Base Layer." in front, so renaming one would leave its listeners waiting.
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
        // Taken from the dialog rather than listed here, so a booster added to the table gets its
        // trigger, state and transitions without a change to this function.
        const std::vector<std::string> openings = FreeGiftDialog::OpeningTriggers();
        for (const std::string& trigger : openings) c->AddTrigger(trigger);
        // The idle squash begins and ends at scale 1, so it can repeat without a jump. The state
        // also keys each property that an opening changes, which puts the boxes, rays and contents
        // back to their start when the gift closes again.
        c->AddState("Gift Closed Animation", 1.2f, true)
            .AddTrack(
                AnimatorTrack::Scale("", {{0, {1, 1, 1}}, {0.6f, {1.04f, 0.97f, 1}}, {1.2f, {1, 1, 1}}}))
            .AddTrack(AnimatorTrack::Alpha("Closed", {{0, 1}}))
            .AddTrack(AnimatorTrack::Alpha("Open", {{0, 0}}))
            .AddTrack(AnimatorTrack::Scale("Open", {{0, {1, 1, 1}}}))
            .AddTrack(AnimatorTrack::AnchoredPosition("Open", {{0, {0, 0}}}))
            .AddTrack(AnimatorTrack::Alpha("Rays", {{0, 0}}))
            .AddTrack(AnimatorTrack::Scale("Rays", {{0, {0.3f, 0.3f, 1}}}))
            .AddTrack(AnimatorTrack::Alpha("Contents", {{0, 0}}))
            .AddTrack(AnimatorTrack::Scale("Contents", {{0, {0.4f, 0.4f, 1}}}))
            .AddTrack(AnimatorTrack::AnchoredPosition("Contents", {{0, {0, 0}}}))
            .AddBehaviour<AnimatorStateReporter>();
        // Holds the values on which the openings end: closed box gone, open box small and low,
        // rays at rest, reward at full size in its place. Any difference would show as a jump on
        // entry. Entering this state is what makes the dialog name the prize and bring up OK.
        c->AddState("Gift Opened Animation", 1)
            .AddTrack(AnimatorTrack::Alpha("Closed", {{0, 0}}))
            .AddTrack(AnimatorTrack::Alpha("Open", {{0, 1}}))
            .AddTrack(AnimatorTrack::Scale("Open", {{0, kOpenBoxScale}}))
            .AddTrack(AnimatorTrack::AnchoredPosition("Open", {{0, kOpenBoxAt}}))
            .AddTrack(AnimatorTrack::Alpha("Rays", {{0, kRaysRestAlpha}}))
            .AddTrack(AnimatorTrack::Scale("Rays", {{0, {1, 1, 1}}}))
            .AddTrack(AnimatorTrack::Alpha("Contents", {{0, 1}}))
            .AddTrack(AnimatorTrack::Scale("Contents", {{0, {1, 1, 1}}}))
            .AddTrack(AnimatorTrack::AnchoredPosition("Contents", {{0, kRewardAt}}))
            .AddBehaviour<AnimatorStateReporter>();
        for (const std::string& trigger : openings) {
            // The box squashes to 1.15 by 0.85 at 0.2 seconds and stretches to 0.92 by 1.1 at 0.4,
            // so the lid goes at 0.3, in the middle of the spring. The rays flare from 0 to full
            // alpha between 0.3 and 0.38, then sink to 0.55 by 0.8. The reward overshoots to 1.12
            // at 0.6 before it settles at 1.
            c->AddState(trigger + " Animation", kOpenSeconds)
                .AddTrack(AnimatorTrack::Scale(
                    "",
                    {{0, {1, 1, 1}}, {0.2f, {1.15f, 0.85f, 1}}, {0.4f, {0.92f, 1.1f, 1}}, {0.6f, {1, 1, 1}}}))
                // The lid comes off in one frame: the closed box and the open one never show together.
                .AddTrack(AnimatorTrack::Alpha("Closed", {{kLidOff, 1}, {kLidOff, 0}}))
                .AddTrack(AnimatorTrack::Alpha("Open", {{kLidOff, 0}, {kLidOff, 1}}))
                .AddTrack(AnimatorTrack::Scale("Open", {{0.45f, {1, 1, 1}}, {0.75f, kOpenBoxScale}}))
                .AddTrack(AnimatorTrack::AnchoredPosition("Open", {{0.45f, {0, 0}}, {0.75f, kOpenBoxAt}}))
                // Rays burst from the box as the lid goes, then settle behind the reward.
                .AddTrack(AnimatorTrack::Alpha("Rays", {{kLidOff, 0}, {kLidOff + 0.08f, 1}, {0.8f, kRaysRestAlpha}}))
                .AddTrack(AnimatorTrack::Scale(
                    "Rays", {{kLidOff, {0.3f, 0.3f, 1}}, {kLidOff + 0.25f, {1.25f, 1.25f, 1}}, {0.8f, {1, 1, 1}}}))
                .AddTrack(AnimatorTrack::Alpha("Contents", {{kLidOff, 0}, {kLidOff + 0.12f, 1}}))
                .AddTrack(AnimatorTrack::Scale(
                    "Contents", {{kLidOff, {0.4f, 0.4f, 1}}, {0.6f, {1.12f, 1.12f, 1}}, {0.8f, {1, 1, 1}}}))
                .AddTrack(AnimatorTrack::AnchoredPosition("Contents", {{kLidOff, {0, 0}}, {0.7f, kRewardAt}}))
                .AddBehaviour<AnimatorStateReporter>();
            // Both conditions are needed: "Open" alone would not say which opening to play.
            // OpenGift sets the two together.
            c->AddTransition("Gift Closed Animation", trigger + " Animation")
                .When("Open")
                .When(trigger);
            // An exit time of 1 is the end of the state, so the opening plays for its full 0.8
            // seconds first.
            c->AddTransition(trigger + " Animation", "Gift Opened Animation").ExitTime(1);
        }
        // The one way back to the closed box, taken when "Open" is false again.
        c->AddTransition("Gift Opened Animation", "Gift Closed Animation").When("Open", false);
        return std::shared_ptr<const AnimatorController>(c);
    }();
    return controller;
}

}  // namespace

// The stack, the configuration data and the game are kept as pointers in the dialog's references,
// so they must outlive it. The returned pointer belongs to a component in the tree under parent;
// the caller does not delete it.
FreeGiftDialog* BuildFreeGiftDialog(Object& parent, GameObjectStackController& stack,
                                    const ConfigurationData& configurationData, Game& game) {
    DialogFrameOptions options;
    options.panelSize = kPanelSize;
    options.blur = true;
    options.animators = true;
    options.catchPresses = true;
    options.safeArea = true;
    DialogFrameParts frame = BuildDialogFrame(parent, "FreeGiftDialogCanvas", "FreeGiftDialog", options);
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
    // The clear image draws nothing but gives the button its 520 by 520 area to hit, since the
    // pictures inside ignore raycasts.
    auto* giftTarget = gift->AddComponent<Image>();
    giftTarget->SetColor(Color::Clear());
    // The gift's children are made back to front: rays, contents, open box, closed box. The reward
    // therefore comes up from behind the box, with the rays behind both.
    Object* rays = Place(*gift, "Rays", {640, 640}, kRewardAt);
    rays->AddComponent<CanvasGroup>()->SetAlpha(0);
    AddPicture(*rays, "Sprites/Shine/rays")->SetColor(kRaysColor);
    // The reward: its picture large, its count beside it ("250", "x2").
    Object* contents = Place(*gift, "Contents", {480, 230}, {0, 0});
    // The group lets one alpha track fade the picture and the count together.
    contents->AddComponent<CanvasGroup>();
    LabelStyle countStyle = titleStyle;
    countStyle.size = 88;
    countStyle.wrap = false;
    countStyle.alignment = HorizontalAlignment::Left;
    // The name is the item id that OpenGift compares with, not a mere label.
    Object* coins = Place(*contents, "coins", {480, 230}, {0, 0});
    // Measured about their centres, the icon covers -210 to -10 and the count area 10 to 230,
    // which leaves 20 units between them.
    Object* coinIcon = Place(*coins, "Icon", {200, 200}, {-110, 0});
    AddPicture(*coinIcon, "Sprites/coin");
    Object* countArea = Place(*coins, "Count", {220, 140}, {120, 0});
    Text* coinCount = BuildLabel(*countArea, "Text", "", countStyle);
    // Pairs each booster's id with its count label; OpenGift looks through it for the id that was
    // won.
    std::vector<std::pair<std::string, Text*>> boosterCounts;
    for (const BoosterRow& row : kBoosterTable) {
        const std::string id(row.itemId);
        const std::string sprite(row.sprite);
        // Named by item id like the coin child, so that OpenGift can show this one and hide its
        // siblings. The boosters share one place because only one is visible at a time.
        Object* booster = Place(*contents, id.c_str(), {480, 230}, {0, 0});
        // A white icon on a round badge of the button colour, as on the booster bar.
        Object* badge = Place(*booster, "Badge", {210, 210}, {-110, 0});
        AddCard(*badge, {.color = kTheme.colors.primaryButton, .radius = kPillRadius, .shadow = &kTheme.shadows.titlePill});
        Object* icon = Place(*badge, "Icon", {140, 140}, {0, 0});
        AddPicture(*icon, sprite.c_str());
        Object* count = Place(*booster, "Count", {220, 140}, {120, 0});
        boosterCounts.emplace_back(id, BuildLabel(*count, "Text", "", countStyle));
    }
    Object* open = Place(*gift, "Open", {460, 460}, {0, 0});
    open->AddComponent<CanvasGroup>()->SetAlpha(0);
    AddPicture(*open, "Sprites/gift_open");
    Object* closed = Place(*gift, "Closed", {460, 460}, {0, 0});
    closed->AddComponent<CanvasGroup>();
    AddPicture(*closed, "Sprites/gift_closed");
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
    // Hidden until the opened gift brings it up; Show also switches it off at each new display.
    ok.object->SetActive(false);

    IconButtonParts back =
        BuildIconButton(panel, "BackButton", "Sprites/Icons/close", 110, kTheme.colors.card);
    // Anchored to the panel's top right corner, so the negative offsets lead inward.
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
    refs.boosterCountTexts = std::move(boosterCounts);
    // Outside the canvas, so the first wait starts with the scene and not at the first opening.
    auto* dialog = parent.CreateChild("FreeGift")->AddComponent<FreeGiftDialog>(refs);
    // The handlers capture the raw dialog pointer, so they must not run after the dialog is gone.
    // Back goes straight to Hide, while OK passes through a method that first removes the button.
    giftButton->onClick.Add(*dialog, [dialog] { dialog->OnGiftClicked(); }).Release();
    back.button->onClick.Add(*dialog, [dialog] { dialog->Hide(); }).Release();
    ok.button->onClick.Add(*dialog, [dialog] { dialog->OnOkButtonClicked(); }).Release();
    return dialog;
}

}  // namespace gf
