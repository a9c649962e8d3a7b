/*
 * Loads one rewarded advertisement at a time for a placement, shows it and reports each step to
 * analytics. A level start leads to LoadAd, whose callback stores the result in `_ad`;
 * ShowRewardedAd uses it, and closing it starts the next load. The service may answer after this
 * component is gone, so callbacks hold a Ref and check it before touching any member.
 */
#include "ads/rewarded_ad_controller.h"

#include "ads/ads.h"
#include "content/configuration_data.h"
#include "engine/core/ref.h"
#include "engine/log/log.h"
#include "platform/advertising_service.h"
#include "platform/crash_reporter.h"
#include "services/analytics.h"

namespace gf {

RewardedAdController::~RewardedAdController() {
    if (_ad) _ad->Destroy();
}

void RewardedAdController::OnLevelStarted(int) {
    LoadAd();
}

void RewardedAdController::LoadAd() {
    // A showable advertisement is kept, so repeated level starts cost no extra requests. One that
    // can no longer be shown is destroyed before its replacement is requested.
    if (_ad && _ad->CanShowAd()) return;
    if (_ad) {
        _ad->Destroy();
        _ad.reset();
    }
    Ads* ads = Ads::Instance();
    if (!ads) {
        LogError("Ads: no advertising service is running; nothing is loaded");
        return;
    }
    // The id is read again on each load; without configuration data the previous value stays,
    // which is empty at first.
    if (_refs.configurationData)
        _adUnitId = _refs.placement == Placement::Booster
                        ? _refs.configurationData->adsAndroid.rewardedAdUnitId
                        : _refs.configurationData->adsAndroid.rewardedPostGameAdUnitId;
    Ref<RewardedAdController> self(this);
    std::string adUnitId = _adUnitId;
    ads->Service().LoadRewardedAd(
        adUnitId, [self, adUnitId](std::shared_ptr<RewardedAd> ad, const std::optional<LoadAdError>& error) {
            RewardedAdController* controller = self.Get();
            if (!controller) {
                // With no controller left to own the advertisement, it has to be destroyed here.
                if (ad) ad->Destroy();
                return;
            }
            Engine& engine = controller->GetEngine();
            if (error || !ad) {
                LogError("Ads: loading " + adUnitId +
                         " failed: " + (error ? error->error.message : "no advertisement"));
                // When there is neither an advertisement nor an error, a default LoadAdError is
                // reported, so the failure still reaches analytics.
                Analytics::AdLoadError(engine, adUnitId, error ? *error : LoadAdError{});
                return;
            }
            Analytics::AdResponse(engine, adUnitId, ad->GetResponseInfo());
            Ads* live = Ads::Instance();
            if (live && live->GetCrashReporter())
                live->GetCrashReporter()->SetCustomKey(adUnitId + ":_response_id",
                                                       ad->GetResponseInfo().responseId);
            // Ownership passes to the controller last, because the lines above still read the
            // response info through `ad`.
            controller->_ad = std::move(ad);
        });
    Analytics::AdRequest(GetEngine(), adUnitId);
}

bool RewardedAdController::CanShow() const {
    return _ad && _ad->CanShowAd();
}

void RewardedAdController::ShowRewardedAd(std::function<void(bool)> completed) {
    if (!CanShow()) {
        if (completed) completed(false);
        return;
    }
    Ref<RewardedAdController> self(this);
    // The handlers keep their own copy of the id, so their reports name the advertisement that was
    // shown even if LoadAd has since changed `_adUnitId`.
    std::string adUnitId = _adUnitId;
    _ad->OnAdFullScreenContentClosed
        .Add(*this,
             [self, adUnitId] {
                 RewardedAdController* controller = self.Get();
                 if (!controller) return;
                 Analytics::AdClose(controller->GetEngine(), adUnitId);
                 // The shown advertisement cannot be shown again: ask for the next one at once.
                 controller->LoadAd();
             })
        .Release();
    _ad->OnAdFullScreenContentOpened
        .Add(*this,
             [self, adUnitId] {
                 if (RewardedAdController* controller = self.Get())
                     Analytics::AdOpen(controller->GetEngine(), adUnitId);
             })
        .Release();
    _ad->OnAdFullScreenContentFailed
        .Add(*this,
             [self, adUnitId, completed](const AdError& error) {
                 if (RewardedAdController* controller = self.Get())
                     Analytics::AdShowError(controller->GetEngine(), adUnitId, error);
                 // Outside the Ref check on purpose: the caller hears of the failure even if the
                 // controller no longer exists.
                 if (completed) completed(false);
             })
        .Release();
    _ad->Show([completed] {
        if (completed) completed(true);
    });
}

}  // namespace gf
