#pragma once

namespace gf {

class BoosterButton;
class Engine;
class RewardedAdDialogController;
struct ConfigurationData;

// What every booster does when its button is clicked: the click sound; then, when the player owns
// one or can pay for it, the payment (true: the booster runs); otherwise, when an advertisement is
// ready, the offer of coins for watching it. Returns true only when the booster was paid for.
bool ApplyBoosterClickRule(Engine& engine, BoosterButton& button,
                           RewardedAdDialogController* rewardedAdDialog,
                           const ConfigurationData& configurationData);

}  // namespace gf
