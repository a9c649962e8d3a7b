#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/component.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween_handle.h"

namespace gf {

class Button;
class Canvas;
class Game;
class GameObjectStackController;
class Object;
class RewardedAdController;
class Text;
class TutorialBlur;
struct ConfigurationData;

// The offer of coins for watching a rewarded advertisement: "Earn Coins!" when a booster cannot be
// paid for, "Double Coins?" at a level-up. Its one action button plays the advertisement; when the
// service reports back the dialog closes and pays.
class RewardedAdDialogController : public Component {
public:
    static constexpr float kBlurDuration = 0.125f;
    static constexpr float kScaleDuration = 0.2f;
    static constexpr float kAttentionDelay = 5.0f;

    struct Refs {
        Canvas* canvas = nullptr;  // its object goes on the screen stack
        GameObjectStackController* gameObjectStack = nullptr;
        const ConfigurationData* configurationData = nullptr;
        Button* button = nullptr;
        Text* text = nullptr;
        Text* buttonText = nullptr;
        Text* rewardQuantityText = nullptr;
        Object* halfRewardGroup = nullptr;
        Text* halfRewardQuantityText = nullptr;
        RewardedAdController* rewardedAd = nullptr;
        TutorialBlur* blur = nullptr;
        Game* game = nullptr;
    };

    explicit RewardedAdDialogController(Refs refs) : _refs(refs) {}

    void Initialize(std::int32_t coinsReward, bool showDouble);
    // `hidden` (may be empty) runs once the dialog has fully closed.
    void Show(std::function<void()> hidden);
    // Closes the dialog; also the action of its close control. A second call while it closes, or a
    // call while it is closed, does nothing.
    void Hide();
    void OnButtonClicked();

    RewardedAdController* RewardedAd() const { return _refs.rewardedAd; }
    std::int32_t CoinsReward() const { return _coinsReward; }
    bool IsShown() const { return _shown; }
    const Handle<Sequence>& AttentionLoop() const { return _sequence; }
    const Refs& GetRefs() const { return _refs; }

protected:
    void Awake() override;

private:
    void StartAttentionLoop();
    void FinishHide();

    Refs _refs;
    std::int32_t _coinsReward = 0;
    std::function<void()> _hidden;
    Handle<Sequence> _sequence;
    bool _shown = false;
    bool _paid = false;   // the current offer has paid (a late second report pays nothing)
    int _generation = 0;  // counts Shows; reports meant for an earlier one are ignored
};

}  // namespace gf
