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

    void SetValue(float value) { _targetValue = value; }
    // Reloads the stored balance as the target; `immediate` shows it at once.
    void UpdateView(bool immediate);
    void SetText(std::int64_t value);
    static std::string FormatValue(std::int64_t value);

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
};

}  // namespace gf
