/*
 * Lays out the full-screen advertisement card and runs its countdown. BuildLocalAdCard creates the
 * objects and passes those that change to a LocalAdCard, whose Update adds up real time, fires
 * rewardEarned once and has Refresh redraw the text, bar and controls. Both buttons lead to Close,
 * which fires closed and stops the countdown. The two callbacks are set by the caller after
 * building, and the card does not destroy itself, so removal is left to that caller.
 */
#include "local_services/local_ad_card.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/log/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/shadow.h"
#include "engine/ui/shrink_to_fit.h"
#include "engine/ui/text.h"
#include "local_services/system_overlay.h"
#include "ui/theme.h"

namespace gf {

namespace {

using system_overlay::AddLabel;
using system_overlay::AddRounded;

// Above every screen of the stack, which orders its canvases by depth from 0.
constexpr int kCardSortingOrder = 30000;
constexpr Color kSlate = kTheme.colors.text;
constexpr Color kAmber{1.000f, 0.702f, 0.000f, 1.0f};

// Both anchors are the same point, so the object keeps a fixed size instead of stretching with its
// parent.
Object* Place(Object& parent, const char* name, Vec2 anchor, Vec2 pivot, Vec2 size, Vec2 position) {
    Object* object = parent.CreateChild(name);
    object->Rect().SetAnchors(anchor, anchor);
    object->Rect().SetPivot(pivot);
    object->Rect().SetSizeDelta(size);
    object->Rect().SetAnchoredPosition(position);
    return object;
}

// A radius of half the height rounds the ends fully; with equal sides, as for the 120 by 120 close
// button, the shape is a circle.
Button* AddPillButton(Object& object, Vec2 size, Color color, const char* label, Color labelColor) {
    AddRounded(object, size, size.y / 2, color);
    auto* button = object.AddComponent<Button>();
    Text* text = AddLabel(object, "Label", kTheme.fonts.bold, 52, labelColor);
    text->SetText(label);
    return button;
}

}  // namespace

// A negative duration becomes 0, so the reward comes on the first Update. _remaining may start
// from _duration because the class declares _duration before it.
LocalAdCard::LocalAdCard(Refs refs, double duration, double skipAfter)
    : _refs(refs), _duration(std::max(0.0, duration)), _skipAfter(skipAfter), _remaining(_duration) {}

std::string LocalAdCard::CountdownText(double remaining) {
    if (remaining <= 0) return "Reward earned";
    // Rounding up makes 14.2 read as 15 and keeps the text at 1 until the time has really run out,
    // so it never says 0.
    return "Reward in " + std::to_string(static_cast<int>(std::ceil(remaining))) + " s";
}

void LocalAdCard::Start() {
    Refresh();
}

void LocalAdCard::Update(float) {
    if (_closed) return;
    // The local service holds the time scale at 0 while the card is up, so scaled time would leave
    // the countdown standing still.
    double dt = GetEngine().GetTime().UnscaledDeltaTime();
    _elapsed += dt;
    _remaining = std::max(0.0, _duration - _elapsed);
    if (_remaining <= 0 && !_rewarded) {
        // Set before the callback runs, so a callback that calls Close reports the reward as
        // earned.
        _rewarded = true;
        if (rewardEarned) rewardEarned();
    }
    Refresh();
}

void LocalAdCard::Refresh() {
    if (_refs.countdownText) _refs.countdownText->SetText(CountdownText(_remaining));
    if (_refs.progressFill) {
        // A duration of 0 counts as a full bar, which also avoids dividing by zero. On the 780
        // unit track, 6 of 15 seconds gives a share of 0.4 and a width of 312.
        double share = _duration > 0 ? std::clamp(_elapsed / _duration, 0.0, 1.0) : 1.0;
        float width = static_cast<float>(share) * _refs.progressWidth;
        RectTransform& rect = _refs.progressFill->Rect();
        rect.SetSizeDelta({width, rect.SizeDelta().y});
        // The material carries its own copy of the size and corner radius, so it has to change
        // together with the rectangle for the rounded ends to match the new width.
        _refs.progressFill->GetMaterial().SetVector(Material::kWidthHeightRadius,
                                                    {width, rect.SizeDelta().y, rect.SizeDelta().y / 2, 0});
    }
    // Once Update has run, the two controls exclude each other through _rewarded. With a duration
    // of 15 and a skip time of 5, skip shows from second 5 and gives way to close at second 15.
    if (_refs.skipControl) _refs.skipControl->SetActive(!_rewarded && _elapsed >= _skipAfter);
    if (_refs.closeControl) _refs.closeControl->SetActive(_rewarded);
}

void LocalAdCard::Close() {
    if (_closed) return;
    // Set before the callback, so a second press or a nested call cannot report twice. The
    // callback may destroy this card's object, so nothing is done after it.
    _closed = true;
    if (closed) closed(_rewarded);
}

LocalAdCard* BuildLocalAdCard(Scene& scene, const AdPromotion& promotion, double duration, double skipAfter) {
    Object* root = scene.CreateObject("LocalAdCard");
    root->Rect().Stretch();
    auto* canvas = root->AddComponent<Canvas>();
    canvas->SetSortingOrder(kCardSortingOrder);

    // The backdrop takes every press, so nothing beneath the advertisement can be touched.
    Object* backdrop = root->CreateChild("Backdrop");
    backdrop->Rect().Stretch();
    auto* backdropImage = backdrop->AddComponent<Image>();
    backdropImage->SetColor(promotion.color);
    backdropImage->SetRaycastTarget(true);
    if (!promotion.picture.empty()) {
        Object* picture = root->CreateChild("Picture");
        picture->Rect().Stretch();
        auto* pictureImage = picture->AddComponent<Image>();
        pictureImage->SetSprite(promotion.picture);
        pictureImage->SetRaycastTarget(false);
    }

    Object* mark = Place(*root, "AdMark", {0, 1}, {0, 1}, {150, 84}, {40, -48});
    AddRounded(*mark, {150, 84}, 42, kAmber);
    AddLabel(*mark, "Label", kTheme.fonts.bold, 50, kSlate)->SetText("Ad");

    Object* countdown = Place(*root, "Countdown", {1, 1}, {1, 1}, {420, 84}, {-40, -48});
    AddRounded(*countdown, {420, 84}, 42, kTheme.colors.counterPill);
    Text* countdownText = AddLabel(*countdown, "Label", kTheme.fonts.bold, 44, kSlate);

    // The card sits in a layer of its own that shrinks in a short, wide window, so it stays whole and
    // clear of the marks at the top (132 units) and of the skip button at the bottom (260 units).
    Object* cardArea = root->CreateChild("CardArea");
    cardArea->Rect().Stretch();
    // The card is 1100 tall and centred 90 above the middle, so it reaches from 460 below to 640
    // above. Moving or resizing it means adjusting this rectangle as well.
    cardArea->AddComponent<ShrinkToFit>(gf::Rect{-450, -820, 900, 1500}, 40.0f);
    Object* card = Place(*cardArea, "Card", {0.5f, 0.5f}, {0.5f, 0.5f}, {900, 1100}, {0, 90});
    AddRounded(*card, {900, 1100}, kTheme.radii.card, kTheme.colors.card);
    auto* shadow = card->AddComponent<Shadow>();
    shadow->SetEffectColor({0.1f, 0.12f, 0.2f, 0.25f});
    shadow->SetEffectDistance({0, -12});
    shadow->SetBlurRadius(40);

    Object* caption = Place(*card, "Caption", {0.5f, 1}, {0.5f, 1}, {560, 76}, {0, -56});
    AddRounded(*caption, {560, 76}, 38, promotion.color);
    AddLabel(*caption, "Label", kTheme.fonts.bold, 40, Color::White())->SetText("Coming up in Glyphfield");

    if (!promotion.picture.empty()) {
        // The collection's picture fills a large frame (cropped, never squeezed), its title on it.
        Object* thumb = Place(*card, "Thumbnail", {0.5f, 1}, {0.5f, 1}, {820, 540}, {0, -150});
        auto* thumbImage = thumb->AddComponent<Image>();
        thumbImage->SetSprite(promotion.picture);
        thumbImage->SetCoverAspect(true);
        thumbImage->SetRaycastTarget(false);
    }
    // Centred 420 below the card's top, which is the middle of the picture (150 to 690), so the
    // title pill lies across it.
    Object* titleArea = Place(*card, "TitleArea", {0.5f, 1}, {0.5f, 0.5f}, {760, 150}, {0, -420});
    AddRounded(*titleArea, {760, 150}, 75, promotion.color);
    Text* title = AddLabel(*titleArea, "Title", kTheme.fonts.bold, 104, Color::White());
    title->SetText(promotion.title);
    // A long collection title shrinks from 104 down to 56 at the least to fit the pill.
    title->SetAutoSize(true);
    title->SetFontSizeRange(56, 104);
    Object* bodyArea = Place(*card, "BodyArea", {0.5f, 0}, {0.5f, 0}, {800, 190}, {0, 110});
    Text* body = AddLabel(*bodyArea, "Body", kTheme.fonts.regular, 46, kSlate);
    body->SetWordWrapping(true);
    body->SetText(promotion.body);

    constexpr float kTrackWidth = 780;
    Object* track = Place(*card, "Progress", {0.5f, 0}, {0.5f, 0}, {kTrackWidth, 20}, {0, 60});
    AddRounded(*track, {kTrackWidth, 20}, 10, kSlate.WithAlpha(0.12f));
    // Anchor and pivot are both on the track's left edge, so the bar grows to the right as Refresh
    // widens it from 0.
    Object* fill = Place(*track, "Fill", {0, 0.5f}, {0, 0.5f}, {0, 20}, {0, 0});
    Image* fillImage = AddRounded(*fill, {0, 20}, 10, promotion.color);

    Object* skip = Place(*root, "Skip", {0.5f, 0}, {0.5f, 0}, {340, 120}, {0, 140});
    Button* skipButton = AddPillButton(*skip, {340, 120}, {1, 1, 1, 0.92f}, "Skip", kSlate);
    skip->SetActive(false);

    Object* close = Place(*root, "Close", {1, 1}, {1, 1}, {120, 120}, {-40, -160});
    Button* closeButton = AddPillButton(*close, {120, 120}, Color::White(), "X", kSlate);
    close->SetActive(false);

    LocalAdCard::Refs refs;
    refs.countdownText = countdownText;
    refs.progressFill = fillImage;
    refs.progressWidth = kTrackWidth;
    refs.skipControl = skip;
    refs.closeControl = close;
    refs.skipButton = skipButton;
    refs.closeButton = closeButton;
    auto* component = root->AddComponent<LocalAdCard>(refs, duration, skipAfter);
    // Skip and close run the same method; the flag passed to `closed` tells the caller which way
    // the player left.
    skipButton->onClick.Add(*component, [component] { component->Close(); }).Release();
    closeButton->onClick.Add(*component, [component] { component->Close(); }).Release();
    return component;
}

}  // namespace gf
