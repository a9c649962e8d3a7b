/*
 * Forwards each level start from the game to the two rewarded placements, provided the advertising
 * service is up.
 */
#include "ads/ad_controller.h"

#include "ads/ads.h"
#include "ads/rewarded_ad_controller.h"
#include "engine/core/object.h"
#include "engine/log/log.h"
#include "game/game.h"

namespace gf {

void AdController::Awake() {
    // Subscribed before the game's first level start, which comes with the first frame.
    if (_refs.game) _levelStarted = _refs.game->LevelStarted.Add(*this, [this](int i) { OnLevelStarted(i); });
    GetObject().SetActive(false);
}

void AdController::OnLevelStarted(int levelIndex) {
    Ads* ads = Ads::Instance();
    if (!ads) {
        LogError("Ads: no advertising service is running; no advertisement is requested");
        return;
    }
    // A level that starts before the service is ready requests no advertisement; it only prompts
    // initialisation, and a later level start makes the requests.
    if (!ads->IsReady()) {
        ads->Initialize();
        return;
    }
    if (_refs.rewardedAd) _refs.rewardedAd->OnLevelStarted(levelIndex);
    if (_refs.rewardedLevelUpAd) _refs.rewardedLevelUpAd->OnLevelStarted(levelIndex);
}

}  // namespace gf
