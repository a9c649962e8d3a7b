#include "progression/post_game_dialog_builder.h"

#include <string>

#include "content/image_collection_data.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/shrink_to_fit.h"
#include "engine/ui/text.h"
#include "game/game.h"
#include "progression/post_game_dialog.h"
#include "ui/theme.h"
#include "ui/tutorial_blur.h"
#include "ui/widgets.h"

namespace gf {

namespace {

constexpr Color kGold{0.96f, 0.66f, 0.14f, 1.0f};
constexpr Color kTrack{0.176f, 0.188f, 0.278f, 0.1f};

Object* Place(Object& parent, const char* name, Vec2 size, Vec2 position, Vec2 anchor = {0.5f, 0.5f}) {
    Object* object = parent.CreateChild(name);
    object->Rect().SetAnchors(anchor, anchor);
    object->Rect().SetSizeDelta(size);
    object->Rect().SetAnchoredPosition(position);
    return object;
}

// A panel that slides: its slot holds the place in the layout, the panel itself rests at local (0, 0),
// where the dialog's slides start and end.
Object* PlaceSliding(Object& parent, const char* name, Vec2 size, Vec2 position) {
    Object* slot = Place(parent, (std::string(name) + "Slot").c_str(), size, position);
    Object* panel = slot->CreateChild(name);
    panel->Rect().Stretch();
    return panel;
}

void AddPanel(Object& object, float radius, Color color, const Theme::ShadowStyle* shadow = nullptr) {
    CardStyle style;
    style.color = color;
    style.radius = radius;
    style.shadow = shadow;
    AddCard(object, style);
}

Image* AddPicture(Object& object, const char* sprite, Color color = Color::White()) {
    auto* image = object.AddComponent<Image>();
    image->SetSprite(sprite);
    image->SetColor(color);
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
    return image;
}

Text* AddText(Object& parent, const char* name, float size, Color color) {
    Object* object = parent.CreateChild(name);
    object->Rect().Stretch();
    auto* text = object->AddComponent<Text>();
    text->SetFont(kTheme.fonts.bold);
    text->SetBold(true);
    text->SetFontSize(size);
    text->SetColor(color);
    text->SetAlignment(HorizontalAlignment::Center, VerticalAlignment::Middle);
    text->SetWordWrapping(false);
    text->SetRaycastTarget(false);
    return text;
}

}  // namespace

PostGameDialog* BuildPostGameDialog(Object& parent, GameObjectStackController& stack,
                                    const ConfigurationData& configurationData, Game& game,
                                    RectTransform* coinTarget, RewardedAdDialogController* offer) {
    Object* canvasObject = parent.CreateChild("PostGameDialogCanvas");
    canvasObject->Rect().Stretch();
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvas->SetOverrideSorting(true);
    canvasObject->AddComponent<GraphicRaycaster>();
    canvasObject->AddComponent<CanvasGroup>();
    // The canvas takes the presses, so nothing of the play screen is touched while it shows.
    auto* catcher = canvasObject->AddComponent<Image>();
    catcher->SetColor(Color::Clear());
    catcher->SetRaycastTarget(true);
    // The dim is the screen stack's kind, which it puts away while a dialog over this one (the
    // offer to double the coins) brings its own: one dim stands under the stack.
    TutorialBlur* dim = BuildTutorialBlur(*canvasObject, kTheme.colors.blur.WithAlpha(0));

    Object* root = canvasObject->CreateChild("Panels");
    root->Rect().Stretch();
    // The panels below span 900 x 1530 units around the screen's centre (the rank card's top at
    // +740, the earned card's bottom at -790); a short, wide window shrinks them to fit.
    root->AddComponent<ShrinkToFit>(gf::Rect{-450, -790, 900, 1530}, kTheme.paddings.screenEdge);

    // Rank card: title above the gem, which glows, shakes and flashes at a level-up.
    Object* top = PlaceSliding(*root, "TopPanel", {900, 820}, {0, 330});
    Object* topCard = top->CreateChild("Card");
    topCard->Rect().Stretch();
    AddPanel(*topCard, kTheme.radii.card, kTheme.colors.card, &kTheme.shadows.dialog);
    Object* titleArea = Place(*top, "Title", {820, 130}, {0, -100}, {0.5f, 1});
    Text* title = AddText(*titleArea, "Text", 84, kTheme.colors.text);
    Object* gemBackground = Place(*top, "GemBackground", {480, 480}, {0, -70});
    AddPicture(*gemBackground, "Sprites/UI/soft_circle", {kGold.r, kGold.g, kGold.b, 0.28f});
    Object* gemOverlay = Place(*top, "GemOverlay", {440, 440}, {0, -70});
    Object* gemObject = Place(*top, "Gem", {320, 320}, {0, -70});
    Image* gem = AddPicture(*gemObject, "Sprites/Gems/gem_0");
    Object* flashObject = Place(*top, "Flash", {520, 520}, {0, -70});
    AddPicture(*flashObject, "Sprites/Shine/glow", {1, 1, 1, 0});
    flashObject->Rect().SetLocalScale(0.0f);

    // Banner: the award, then "LEVEL UP!"; it slides in from the left and out to the right.
    Object* banner = PlaceSliding(*root, "LevelUpBanner", {760, 150}, {0, -170});
    AddPanel(*banner, kPillRadius, kGold, &kTheme.shadows.titlePill);
    // Slate on gold: white would read at only 2:1 on so light a gold.
    Text* levelUpText = AddText(*banner, "Text", 76, kTheme.colors.text);

    // XP card: the star, the bar and the counter.
    Object* bar = PlaceSliding(*root, "ProgressBar", {900, 260}, {0, -430});
    Object* barCard = bar->CreateChild("Card");
    barCard->Rect().Stretch();
    AddPanel(*barCard, kTheme.radii.card, kTheme.colors.card, &kTheme.shadows.dialog);
    Object* icon = Place(*bar, "XpIcon", {150, 150}, {110, 20}, {0, 0.5f});
    AddPicture(*icon, "Sprites/Icons/xp_star");
    Object* sliderObject = Place(*bar, "Slider", {620, 56}, {-60, 20}, {1, 0.5f});
    sliderObject->Rect().SetPivot({1, 0.5f});
    AddPanel(*sliderObject, kPillRadius, kTrack);
    Object* fill = sliderObject->CreateChild("Fill");
    fill->Rect().SetAnchors({0, 0}, {0, 1});
    fill->Rect().SetSizeDelta({0, 0});
    AddPanel(*fill, kPillRadius, kGold);
    auto* slider = sliderObject->AddComponent<Slider>();
    slider->SetFillRect(&fill->Rect());
    slider->SetInteractable(false);
    Object* valueArea = Place(*bar, "Value", {620, 80}, {-60, -62}, {1, 0.5f});
    valueArea->Rect().SetPivot({1, 0.5f});
    Text* value = AddText(*valueArea, "Text", 52, kTheme.colors.text);
    value->SetHorizontalAlignment(HorizontalAlignment::Right);

    // A flying coin is its glow (which fades on the way) under the coin itself.
    Object* coinTemplate = Place(*icon, "CoinTemplate", {120, 120}, {0, 0});
    Image* coinImage = AddPicture(*coinTemplate, "Sprites/Shine/glow", {1.0f, 0.84f, 0.35f, 0.9f});
    coinTemplate->SetActive(false);

    // Earned card: which level was finished and what it brought.
    Object* earned = PlaceSliding(*root, "EarnedPanel", {900, 210}, {0, -685});
    Object* earnedCard = earned->CreateChild("Card");
    earnedCard->Rect().Stretch();
    AddPanel(*earnedCard, kTheme.radii.card, kTheme.colors.card, &kTheme.shadows.dialog);
    Object* levelArea = Place(*earned, "Level", {820, 80}, {0, -56}, {0.5f, 1});
    Text* levelText = AddText(*levelArea, "Text", 56, kTheme.colors.text);
    Object* xpArea = Place(*earned, "Xp", {340, 80}, {-170, 50}, {0.5f, 0});
    Object* xpStar = Place(*xpArea, "Icon", {72, 72}, {36, 0}, {0, 0.5f});
    AddPicture(*xpStar, "Sprites/Icons/xp_star");
    Object* xpLabel = Place(*xpArea, "Value", {250, 80}, {-125, 0}, {1, 0.5f});
    Text* earnedXp = AddText(*xpLabel, "Text", 52, kTheme.colors.text);
    earnedXp->SetHorizontalAlignment(HorizontalAlignment::Left);
    Object* coinsArea = Place(*earned, "Coins", {340, 80}, {170, 50}, {0.5f, 0});
    Object* coinsIcon = Place(*coinsArea, "Icon", {72, 72}, {36, 0}, {0, 0.5f});
    AddPicture(*coinsIcon, "Sprites/coin");
    Object* coinsLabel = Place(*coinsArea, "Value", {250, 80}, {-125, 0}, {1, 0.5f});
    Text* earnedCoins = AddText(*coinsLabel, "Text", 52, kTheme.colors.text);
    earnedCoins->SetHorizontalAlignment(HorizontalAlignment::Left);
    coinsArea->SetActive(false);

    PostGameDialog::Refs refs;
    refs.canvas = canvasObject;
    refs.gameObjectStack = &stack;
    refs.configurationData = &configurationData;
    refs.slider = slider;
    refs.iconRectTransform = &icon->Rect();
    refs.titleText = title;
    refs.valueText = value;
    refs.gemImage = gem;
    refs.gemImages = ImageCollectionData::Load(parent.GetEngine().GetResources());
    refs.flashRectTransform = &flashObject->Rect();
    refs.game = &game;
    refs.coinTemplate = coinImage;
    refs.coinTarget = coinTarget;
    refs.gemOverlayRectTransform = &gemOverlay->Rect();
    refs.topPanelRectTransform = &top->Rect();
    refs.progressBarRectTransform = &bar->Rect();
    refs.gemBackgroundRectTransform = &gemBackground->Rect();
    refs.levelUpTextRectTransform = &banner->Rect();
    refs.levelUpText = levelUpText;
    refs.rewardedAdDialog = offer;
    refs.dim = dim;
    refs.coinsText = game.GetRefs().coinsText;
    refs.coinFaceSprite = "Sprites/coin";
    refs.earnedPanelRectTransform = &earned->Rect();
    refs.levelText = levelText;
    refs.earnedXpText = earnedXp;
    refs.earnedCoins = coinsArea;
    refs.earnedCoinsText = earnedCoins;
    // The counter (the pill that holds the coins' target) gets a canvas of its own, sorted with the
    // play screen until the dialog lifts it.
    if (Object* counter = coinTarget ? coinTarget->GetObject().Parent() : nullptr)
        refs.coinCounterCanvas = counter->AddComponent<Canvas>();
    // The controller sits outside the canvas so it starts with the scene (and pays what a killed run
    // owed) even though the canvas stays inactive until the first level ends.
    auto* dialog = parent.CreateChild("PostGameDialog")->AddComponent<PostGameDialog>(std::move(refs));
    canvasObject->SetActive(false);
    return dialog;
}

}  // namespace gf
