#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"

namespace gf {

class Text;

// The coin counter: shows the balance and runs smoothly towards a new one.
class CoinsText : public Component {
public:
    explicit CoinsText(Text* text) : _text(text) {}

    // Fraction of the remaining distance covered per second.
    float Speed = 4;
    static constexpr float kHeldSpeed = 16;

    void SetValue(float value) { _targetValue = value; }
    // Reloads the stored balance as the target; `immediate` shows it at once.
    void UpdateView(bool immediate);
    void SetText(std::int64_t value);
    static std::string FormatValue(std::int64_t value);

    // While held, the counter shows only a share of what the balance has gained since the hold
    // began, so coins seen flying to it can add their part as each one lands; Release shows all.
    void Hold();
    void ShowShare(float share);
    void Release();
    bool Held() const { return _held; }

    float CurrentValue() const { return _currentValue; }
    float TargetValue() const { return _targetValue; }

protected:
    void Start() override;
    void Update(float deltaTime) override;

private:
    float StoredBalance();

    Text* _text;
    float _currentValue = 0;
    float _targetValue = 0;
    bool _held = false;
    float _heldFrom = 0;  // the value shown when the hold began
    float _share = 0;
};

}  // namespace gf
