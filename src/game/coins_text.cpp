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

void CoinsText::UpdateView(bool immediate) {
    _targetValue = StoredBalance();
    if (immediate) {
        _currentValue = _targetValue;
        SetText(static_cast<std::int64_t>(_currentValue));
    }
}

void CoinsText::Update(float deltaTime) {
    if (_targetValue == _currentValue) return;
    _currentValue = _currentValue + (_targetValue - _currentValue) * Speed * deltaTime;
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
