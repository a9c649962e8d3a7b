#include "game/coins_text.h"

#include <algorithm>
#include <cmath>

#include "content/inventory_player_profile.h"
#include "engine/core/engine.h"
#include "engine/ui/text.h"

namespace gf {

float CoinsText::StoredBalance() {
    InventoryPlayerProfile inventory(GetEngine().Store());
    inventory.Load();
    return static_cast<float>(std::max<std::int32_t>(inventory.coins, 0));
}

void CoinsText::Start() {
    _targetValue = _currentValue = StoredBalance();
    SetText(static_cast<std::int64_t>(_currentValue));
}

void CoinsText::Hold() {
    if (_held) return;
    _held = true;
    _heldFrom = _currentValue;
    _share = 0;
    _targetValue = _currentValue;
}

void CoinsText::ShowShare(float share) {
    if (!_held) return;
    _share = std::clamp(share, 0.0f, 1.0f);
    UpdateView(false);
}

void CoinsText::Release() {
    _held = false;
    UpdateView(false);
}

void CoinsText::UpdateView(bool immediate) {
    const float stored = StoredBalance();
    // A balance that fell while held (a purchase) shows at once; only a gain is shared out.
    _targetValue = _held && stored > _heldFrom ? _heldFrom + (stored - _heldFrom) * _share : stored;
    if (immediate) {
        _currentValue = _targetValue;
        SetText(static_cast<std::int64_t>(_currentValue));
    }
}

void CoinsText::Update(float deltaTime) {
    if (_targetValue == _currentValue) return;
    // Held, it follows each landing coin closely, so the count rises with the coins.
    const float speed = _held ? kHeldSpeed : Speed;
    _currentValue = _currentValue + (_targetValue - _currentValue) * std::min(speed * deltaTime, 1.0f);
    // The run only ever closes a share of the distance; once it is well under what the counter
    // can show, it arrives, so an idle counter does no work each frame.
    if (std::abs(_targetValue - _currentValue) < 0.01f) _currentValue = _targetValue;
    SetText(static_cast<std::int64_t>(std::nearbyint(_currentValue)));
}

std::string CoinsText::FormatValue(std::int64_t value) {
    if (value >= 10000000) return "9999999+";
    return std::to_string(value);
}

void CoinsText::SetText(std::int64_t value) {
    if (_text) _text->SetText(FormatValue(value));
}

}  // namespace gf
