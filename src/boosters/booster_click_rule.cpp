/*
 * Turns a tap on a booster's button into one of three outcomes, a payment, an advertisement offer
 * or a refusal cue, and tells the caller whether to run the booster.
 */
#include "boosters/booster_click_rule.h"

#include "ads/rewarded_ad_controller.h"
#include "boosters/booster_button.h"
#include "config/remote_config.h"
#include "content/configuration_data.h"
#include "progression/rewarded_ad_dialog_controller.h"
#include "ui/audio.h"

namespace gf {

bool ApplyBoosterClickRule(Engine& engine, BoosterButton& button,
                           RewardedAdDialogController* rewardedAdDialog,
                           const ConfigurationData& configurationData) {
    Audio::PlaySound(engine, configurationData.sound.buttonPress);
    // Use has the last word: if it refuses after CanUse agreed, the tap ends here with false and
    // no offer.
    if (button.CanUse()) return button.Use();
    if (rewardedAdDialog && rewardedAdDialog->RewardedAd() && rewardedAdDialog->RewardedAd()->CanShow()) {
        rewardedAdDialog->Initialize(RemoteConfig::Instance().RewardedAdRewardCoins(), false);
        rewardedAdDialog->Show(nullptr);
        return false;
    }
    // Nothing can be done: say so, rather than leave the tap unanswered.
    button.PlayCannotUseCue();
    return false;
}

}  // namespace gf
