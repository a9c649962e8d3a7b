#include "boosters/booster_button.h"

#include "config/remote_config.h"
#include "content/inventory_player_profile.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/log/log.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/vertical_layout_group.h"
#include "game/coins_text.h"

namespace gf {

namespace {
void SetShown(Component* component, bool shown) {
    if (component) component->GetObject().SetActive(shown);
}
}  // namespace

int BoosterButton::RemotePrice() const {
    const RemoteConfig& config = RemoteConfig::Instance();
    if (_refs.id == "wind") return config.WindBoosterCostCoins();
    if (_refs.id == "hint") return config.RevealBoosterCostCoins();
    if (_refs.id == "lightning") return config.LightningBoosterCostCoins();
    return kUnknownPrice;
}

int BoosterButton::GetCost() const {
    const int cost = RemotePrice();
    int fallback = kUnknownPrice;
    if (_refs.id == "wind")
        fallback = 150;
    else if (_refs.id == "hint")
        fallback = 100;
    else if (_refs.id == "lightning")
        fallback = 200;
    if (cost < 0) {
        // A broken remote price must not turn a purchase into a grant.
        LogError("Booster " + _refs.id + ": the remote price " + std::to_string(cost) +
                 " is negative; using " + std::to_string(fallback));
        return fallback;
    }
    return cost;
}

std::string BoosterButton::CountText(int count) {
    if (count <= 0) return "0";
    if (count > 9) return "9+";
    return std::to_string(count);
}

std::string BoosterButton::CostText(int cost) {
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
}

int BoosterButton::StoredCount() {
    InventoryPlayerProfile inventory(GetEngine().Store());
    inventory.Load();
    return inventory.GetCount(_refs.id);
}

void BoosterButton::RefreshView() {
    _count = StoredCount();
    UpdateView();
}

void BoosterButton::UpdateView() {
    _shownPrice = RemotePrice();
    if (_count <= 0) {
        if (_refs.costText) _refs.costText->SetText(CostText(GetCost()));
        ShowCost(true);
        ShowCount(false);
        SetBadge(Badge::Cost);
    } else {
        SetCount(_count);
        ShowCount(true);
        ShowCost(false);
        SetBadge(Badge::Count);
    }
}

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
            return;
    }
    if (_refs.verticalLayoutGroup) {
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

bool BoosterButton::CanUse() {
    if (_count > 0) return true;
    InventoryPlayerProfile inventory(GetEngine().Store());
    inventory.Load();
    return inventory.coins >= GetCost();
}

bool BoosterButton::Use() {
    InventoryPlayerProfile inventory(GetEngine().Store());
    inventory.Load();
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
        inventory.Save();
        if (_refs.coinsText) _refs.coinsText->SetValue(static_cast<float>(inventory.coins));
        VirtualCurrencySpended.Raise("coins", cost, "booster_" + _refs.id);
        return true;
    }
    _count -= 1;
    inventory.SetCount(_refs.id, _count);
    inventory.Save();
    UpdateView();
    return true;
}

}  // namespace gf
