/*
 * Draws a booster's button as either a stock count or a coin price, and takes the payment for one
 * use. The count is read from the stored inventory and remembered, and the view is drawn from that
 * memory. Each frame the remote price is compared with the one last drawn, and a change redraws
 * the view. Paying reads the inventory afresh, so a stale count can mislead the view for a while
 * but not the payment.
 */
#include "boosters/booster_button.h"

#include "config/remote_config.h"
#include "content/booster_table.h"
#include "content/inventory_player_profile.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/log/log.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/vertical_layout_group.h"
#include "engine/tween/tweens.h"
#include "game/coins_text.h"

namespace gf {

namespace {
// Accepts null, so a button may be built without some of its pictures or texts.
void SetShown(Component* component, bool shown) {
    if (component) component->GetObject().SetActive(shown);
}

constexpr float kCueShakeDuration = 0.4f;
// Only z is set, so the button rocks in the plane of the screen.
constexpr Vec3 kCueShakeStrength{0, 0, 14};
constexpr float kHintIn = 0.12f;
constexpr float kHintHold = 1.2f;
constexpr float kHintOut = 0.3f;
}  // namespace

// An id that is not in the booster table gives kUnknownPrice. That is not negative, so it passes
// through PriceToCharge unchanged and shows as "999+".
int BoosterButton::RemotePrice() const {
    const BoosterRow* booster = BoosterOfItem(_refs.id);
    return booster ? RemoteConfig::Instance().Int(booster->priceKey) : kUnknownPrice;
}

int BoosterButton::FallbackPrice() const {
    const BoosterRow* booster = BoosterOfItem(_refs.id);
    return booster ? booster->fallbackPrice : kUnknownPrice;
}

int BoosterButton::PriceToCharge() const {
    // A broken remote price must not turn a purchase into a grant.
    const int cost = RemotePrice();
    // With a remote price of -5 and a fallback of 100 the charge is 100; subtracting -5 would have
    // added 5 coins. A remote price of 0 is kept as it is.
    return cost < 0 ? FallbackPrice() : cost;
}

int BoosterButton::GetCost() const {
    // Logs on every call while the price is negative, which is why the per-frame checks go through
    // PriceToCharge instead.
    if (const int cost = RemotePrice(); cost < 0)
        LogError("Booster " + _refs.id + ": the remote price " + std::to_string(cost) +
                 " is negative; using " + std::to_string(FallbackPrice()));
    return PriceToCharge();
}

std::string BoosterButton::CountText(int count) {
    if (count <= 0) return "0";
    // 9 shows as "9" and 10 as "9+".
    if (count > 9) return "9+";
    return std::to_string(count);
}

std::string BoosterButton::CostText(int cost) {
    // This shortens the text alone: 999 shows in full, 1000 as "999+", and the charge remains the
    // full price.
    return cost >= 1000 ? "999+" : std::to_string(cost);
}

void BoosterButton::Start() {
    SetBadge(Badge::None);
    ShowCost(false);
    ShowCount(false);
    _count = StoredCount();
    UpdateView();
}

void BoosterButton::Update(float) {
    // Only the button's own switch: a booster that is merely busy for a moment keeps its look.
    if (_refs.button && _refs.fader)
        _refs.fader->SetAlpha(_refs.button->Interactable() ? 1.0f : kInactiveAlpha);
    // A remote price can change while the game runs: the badge shows what a press would charge.
    if (RemotePrice() != _shownPrice) UpdateView();
    // Runs each frame because the coin balance can change without this button being told.
    UpdateCostAlpha();
}

bool BoosterButton::IsAffordable() {
    if (_count > 0) return true;
    // The counter holds the balance it is running to; without one, the stored balance.
    if (_refs.coinsText) return _refs.coinsText->TargetValue() >= static_cast<float>(PriceToCharge());
    // A fresh load, so coins spent elsewhere are seen.
    InventoryPlayerProfile inventory(GetEngine().Store());
    inventory.Load();
    return inventory.coins >= PriceToCharge();
}

void BoosterButton::UpdateCostAlpha() {
    // A hidden price needs no balance check. UpdateView must therefore show the price before it
    // calls this.
    if (!_refs.costText || !_refs.costText->GetObject().ActiveSelf()) return;
    float alpha = IsAffordable() ? 1.0f : kUnaffordableAlpha;
    if (_refs.costText->GetColor().a != alpha) _refs.costText->SetAlpha(alpha);
    if (_refs.coinImage && _refs.coinImage->GetColor().a != alpha) _refs.coinImage->SetAlpha(alpha);
}

// Measures the digits, so the price text must be set first. With a coin 30 wide and digits 40 wide
// the total is 78: the coin's centre goes to -24 and the text's to 20. The text rectangle gets 2
// spare units of width, and the extra 1 in its position keeps its left edge at -1, which is 8 past
// the coin's right edge at -9.
void BoosterButton::LayOutCost() {
    if (!_refs.costText || !_refs.coinImage) return;
    RectTransform& coin = _refs.coinImage->Rect();
    RectTransform& cost = _refs.costText->Rect();
    float coinWidth = coin.SizeDelta().x;
    float digits = _refs.costText->PreferredSize().x;
    float total = coinWidth + kCoinGap + digits;
    // Both stand on the same line, centred together about the middle of the button.
    float centreY = cost.AnchoredPosition().y;
    coin.SetAnchoredPosition({-total / 2 + coinWidth / 2, centreY});
    cost.SetSizeDelta({digits + 2, cost.SizeDelta().y});
    cost.SetAnchoredPosition({-total / 2 + coinWidth + kCoinGap + digits / 2 + 1, centreY});
}

void BoosterButton::PlayCannotUseCue() {
    Object& button = _refs.button ? _refs.button->GetObject() : GetObject();
    // Ends the running shake first, so quick taps do not stack two shakes on one rotation.
    _cueShake.Kill(true);
    _cueShake = Tweens::ShakeRotation(button.Rect(), kCueShakeDuration, kCueShakeStrength, 14, 0, true);
    if (!_refs.hint) return;
    CanvasGroup& hint = *_refs.hint;
    hint.GetObject().SetActive(true);
    // The old sequence must stop before the new one starts, or both would drive the same alpha. A
    // full showing takes 0.12 + 1.2 + 0.3 = 1.62 seconds, and another tap starts it again.
    _hintSequence.Kill();
    auto sequence = Tweens::NewSequence(GetEngine());
    sequence->SetTarget(hint.GetObject());
    sequence->Append(Tweens::Fade(hint, 1.0f, kHintIn));
    sequence->AppendInterval(kHintHold);
    sequence->Append(Tweens::Fade(hint, 0.0f, kHintOut));
    _hintSequence = sequence;
}

int BoosterButton::StoredCount() {
    InventoryPlayerProfile inventory(GetEngine().Store());
    inventory.Load();
    return inventory.GetCount(_refs.id);
}

// Call this after the stock changes elsewhere; UpdateView alone redraws the remembered count.
void BoosterButton::RefreshView() {
    _count = StoredCount();
    UpdateView();
}

void BoosterButton::UpdateView() {
    // Keeps the raw remote price, because Update compares raw prices. Storing the fallback here
    // would make a negative price look changed on every frame, with a redraw and a logged error
    // each time.
    _shownPrice = RemotePrice();
    if (_count <= 0) {
        if (_refs.costText) _refs.costText->SetText(CostText(GetCost()));
        ShowCost(true);
        ShowCount(false);
        SetBadge(Badge::Cost);
        LayOutCost();
        UpdateCostAlpha();
    } else {
        SetCount(_count);
        ShowCount(true);
        ShowCost(false);
        SetBadge(Badge::Count);
    }
}

// Changes the remembered count and its text. It neither saves the count nor switches between badge
// and price.
void BoosterButton::SetCount(int count) {
    _count = count;
    if (_refs.countText) _refs.countText->SetText(CountText(count));
}

void BoosterButton::SetBadge(Badge badge) {
    int margin = 0;
    bool badgeShown = false, coinShown = false;
    switch (badge) {
        case Badge::Cost:
            margin = kCostBottomMargin;
            coinShown = true;
            break;
        case Badge::Count:
            badgeShown = true;
            break;
        case Badge::None:
            break;
        default:
            // A value outside the enum leaves the layout and both pictures untouched.
            return;
    }
    if (_refs.verticalLayoutGroup) {
        // Edits a copy of the padding so that the other three sides keep their values.
        RectOffset padding = _refs.verticalLayoutGroup->Padding();
        padding.bottom = margin;
        _refs.verticalLayoutGroup->SetPadding(padding);
    }
    SetShown(_refs.badgeImage, badgeShown);
    SetShown(_refs.coinImage, coinShown);
}

void BoosterButton::ShowCost(bool show) {
    SetShown(_refs.costText, show);
}

void BoosterButton::ShowCount(bool show) {
    SetShown(_refs.countText, show);
}

Image* BoosterButton::ShowHighlightImage(bool value) {
    SetShown(_refs.highlightImage, value);
    return _refs.highlightImage;
}

// Relies on the remembered count but on the stored coins, so true is not yet a promise: Use reads
// both again and may still refuse.
bool BoosterButton::CanUse() {
    if (_count > 0) return true;
    InventoryPlayerProfile inventory(GetEngine().Store());
    inventory.Load();
    return inventory.coins >= GetCost();
}

bool BoosterButton::Use() {
    InventoryPlayerProfile inventory(GetEngine().Store());
    inventory.Load();
    // Replaces the remembered count before deciding. If it said 1 but the store holds 0, the price
    // is charged, or the use is refused when the coins fall short.
    _count = inventory.GetCount(_refs.id);
    if (_count <= 0) {
        int cost = GetCost();
        if (inventory.coins < cost) {
            LogError("Booster " + _refs.id + ": no stock and " + std::to_string(inventory.coins) +
                     " coins for a price of " + std::to_string(cost) + "; nothing is paid");
            UpdateView();
            return false;
        }
        inventory.coins -= cost;
        // Saved before the counter and the event, so a listener that reads the store finds the
        // reduced balance.
        inventory.Save();
        if (_refs.coinsText) _refs.coinsText->SetValue(static_cast<float>(inventory.coins));
        VirtualCurrencySpended.Raise("coins", cost, "booster_" + _refs.id);
        return true;
    }
    // Stock is used before coins, and no spending event is raised for it. Going from 1 to 0 makes
    // UpdateView swap the badge for the price.
    _count -= 1;
    inventory.SetCount(_refs.id, _count);
    inventory.Save();
    UpdateView();
    return true;
}

}  // namespace gf
