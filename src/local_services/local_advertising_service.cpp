/*
 * Simulates an advertising network inside the game. Initialize and LoadRewardedAd settle their
 * outcome at once and park the answer in a timer; Update runs it when due, and Deliver passes it
 * to the poster or, without one, to a further timer. Show puts up a LocalAdCard and stops the game
 * through the time scale, and FinishShow undoes both. Work that may outlast the service checks a
 * Ref or the shared _alive flag first, so late answers are dropped.
 */
#include "local_services/local_advertising_service.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/log/log.h"

namespace gf {

// One advertisement of the local network. It remembers the settings it was loaded with, so a
// change of ads.json takes effect from the next load.
class LocalRewardedAd : public RewardedAd, public std::enable_shared_from_this<LocalRewardedAd> {
public:
    LocalRewardedAd(LocalAdvertisingService& service, LocalAdSettings settings, AdResponseInfo info)
        : _service(&service), _settings(std::move(settings)), _info(std::move(info)) {}

    bool CanShowAd() const override { return !_shown && !_destroyed; }
    void Destroy() override { _destroyed = true; }
    const AdResponseInfo& GetResponseInfo() const override { return _info; }
    void Show(std::function<void()> userEarnedReward) override {
        // Once the service is gone a show does nothing, without even a failure event.
        LocalAdvertisingService* service = _service.Get();
        if (!service) return;
        // shared_from_this needs an ad owned by a shared_ptr, which is why LoadRewardedAd creates
        // it with make_shared.
        service->Show(shared_from_this(), std::move(userEarnedReward));
    }

    bool Shown() const { return _shown; }
    bool Destroyed() const { return _destroyed; }
    void MarkShown() { _shown = true; }
    const LocalAdSettings& Settings() const { return _settings; }

private:
    Ref<LocalAdvertisingService> _service;
    LocalAdSettings _settings;
    AdResponseInfo _info;
    bool _shown = false;
    bool _destroyed = false;
};

LocalAdvertisingService::LocalAdvertisingService(std::filesystem::path settingsFile)
    : _settingsFile(std::move(settingsFile)) {}

// Covers a service that goes away without OnDestroy having run: actions still waiting in the
// poster must not run.
LocalAdvertisingService::~LocalAdvertisingService() {
    *_alive = false;
}

void LocalAdvertisingService::Awake() {
    _random.seed(GetEngine().GetRandom().Next());
}

void LocalAdvertisingService::OnDestroy() {
    *_alive = false;
    // Answers still waiting are dropped, not delivered early.
    _timers.clear();
    // The card is a root object of the persistent scene, not a child of this one, so it needs
    // removing explicitly.
    if (LocalAdCard* card = _card.Get()) card->GetObject().Destroy();
}

void LocalAdvertisingService::SetRaiseAdEventsOnMainThread(bool onMainThread) {
    // Every callback of this service already runs on the main thread.
    if (!onMainThread) LogInfo("Local ads: events are delivered on the main thread regardless");
}

// Due times are on the unscaled clock, so timers keep running while a card holds the time scale at
// 0.
void LocalAdvertisingService::After(double seconds, std::function<void()> action) {
    _timers.push_back({GetEngine().GetTime().UnscaledTime() + seconds, std::move(action)});
}

void LocalAdvertisingService::Deliver(std::function<void()> action) {
    if (_poster) {
        // The poster may run the action after the service is destroyed, so the action carries a
        // weak hold on the flag and never reads it through the service.
        std::weak_ptr<bool> alive = _alive;
        _poster([alive, action = std::move(action)] {
            if (auto a = alive.lock(); a && *a) action();
        });
    } else {
        // A timer of 0 seconds leaves the action to an Update pass instead of running it inside
        // the caller.
        After(0, std::move(action));
    }
}

void LocalAdvertisingService::Update(float) {
    if (_timers.empty()) return;
    // The small slack lets a timer fire when rounding puts its due time a hair above the clock.
    double now = GetEngine().GetTime().UnscaledTime() + 1e-9;
    std::vector<std::function<void()>> due;
    // Due actions leave _timers before any of them runs, because an action can call After and
    // reallocate the vector. The stable partition keeps the order of adding, so a pass runs its
    // actions in that order, not by due time.
    auto firstLater =
        std::stable_partition(_timers.begin(), _timers.end(), [now](const Timer& t) { return t.due <= now; });
    for (auto it = _timers.begin(); it != firstLater; ++it) due.push_back(std::move(it->action));
    _timers.erase(_timers.begin(), firstLater);
    for (auto& action : due) {
        // The whole batch has already left _timers, so without this catch one throwing callback
        // would lose those behind it.
        try {
            action();
        } catch (...) {
            LogError("Local ads: a callback failed: " + DescribeException(std::current_exception()));
        }
    }
}

void LocalAdvertisingService::Initialize(InitializationCompleted completed) {
    LocalAdSettings settings = LocalAdSettings::Load(_settingsFile);
    std::vector<AdapterStatus> adapters{
        {kMediationAdapter, true, "Local mediation"},
        {kHouseAdapter, true, "House promotions of the game's own collections"},
        {kNetworkAdapter, true, "Simulated rewarded network"},
    };
    for (AdapterStatus& adapter : adapters) {
        bool notReady = std::find(settings.adaptersNotReady.begin(), settings.adaptersNotReady.end(),
                                  adapter.name) != settings.adaptersNotReady.end();
        if (notReady) {
            adapter.ready = false;
            adapter.description = "Adapter switched off in ads.json";
        }
    }
    Ref<LocalAdvertisingService> self(this);
    After(settings.initializationLatency, [self, adapters, completed = std::move(completed)] {
        LocalAdvertisingService* service = self.Get();
        // An empty callback is skipped here, since calling an empty std::function throws.
        if (!service || !completed) return;
        service->Deliver([adapters, completed] { completed(adapters); });
    });
}

std::string LocalAdvertisingService::NewResponseId() {
    char buffer[17];
    // Sixteen hexadecimal digits and the closing null fill the 17 bytes. Zero padding keeps the
    // length fixed: 255 becomes 00000000000000ff.
    std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(_random()));
    return buffer;
}

void LocalAdvertisingService::LoadRewardedAd(const std::string& adUnitId, LoadCompleted completed) {
    LocalAdSettings settings = LocalAdSettings::Load(_settingsFile);
    AdResponseInfo info;
    info.responseId = NewResponseId();
    info.mediationAdapterClassName = kMediationAdapter;

    std::optional<LoadAdError> error;
    // The draw is at least 0 and below 1, so a fill rate of 1 fills every request and 0 fills
    // none. At 0.3, a draw of 0.29 fills and 0.3 does not.
    double draw = std::uniform_real_distribution<double>(0.0, 1.0)(_random);
    if (settings.failLoad) {
        error = LoadAdError{{kNetworkErrorCode, kErrorDomain, "Network error.",
                             "The load failure is forced by ads.json (fail_load)"},
                            info};
    } else if (draw >= settings.fillRate) {
        error = LoadAdError{{kNoFillErrorCode, kErrorDomain, "No fill.", std::nullopt}, info};
    } else {
        AdapterResponseInfo adapter;
        adapter.adapterClassName = kHouseAdapter;
        // Adding 0.5 before the cast rounds to the nearest millisecond: 0.25 seconds gives 250.5,
        // cut to 250.
        adapter.latencyMillis = static_cast<std::int64_t>(settings.loadLatency * 1000.0 + 0.5);
        adapter.adSourceId = "5450213213286189855";
        adapter.adSourceInstanceId = "house-rewarded-1";
        adapter.adSourceName = "Glyphfield House";
        adapter.adSourceInstanceName = "House rewarded (local)";
        info.loadedAdapterResponseInfo = adapter;
    }
    std::shared_ptr<RewardedAd> ad;
    // The callback receives either an ad or an error, never both and never neither.
    if (!error) ad = std::make_shared<LocalRewardedAd>(*this, settings, info);
    LogInfo("Local ads: request for " + adUnitId +
            (error ? " will fail: " + error->error.message : " will fill"));

    Ref<LocalAdvertisingService> self(this);
    // The captured shared_ptr keeps the ad alive while the answer waits.
    After(settings.loadLatency, [self, ad, error, completed = std::move(completed)] {
        LocalAdvertisingService* service = self.Get();
        if (!service || !completed) return;
        service->Deliver([ad, error, completed] { completed(ad, error); });
    });
}

void LocalAdvertisingService::Show(const std::shared_ptr<LocalRewardedAd>& ad,
                                   std::function<void()> userEarnedReward) {
    std::weak_ptr<LocalRewardedAd> weak = ad;
    // Events hold the ad weakly and test it on delivery, not when queued, so an ad released or
    // destroyed in between raises nothing.
    auto raise = [this, weak](auto&& raiser) {
        Deliver([weak, raiser] {
            auto a = weak.lock();
            if (a && !a->Destroyed()) raiser(*a);
        });
    };
    if (!ad->CanShowAd() || ad->Settings().failShow || _card.Get()) {
        // The forced failure is tested first, so it is the reason given even when another card is
        // up.
        std::string why = ad->Settings().failShow ? "The show failure is forced by ads.json (fail_show)"
                          : _card.Get()           ? "Another advertisement is on screen"
                                                  : "The advertisement was already shown or destroyed";
        // A refused show uses the ad up as well; trying again takes a new load.
        ad->MarkShown();
        AdError error{kShowErrorCode, kErrorDomain, "The advertisement could not be shown.", why};
        raise([error](LocalRewardedAd& a) { a.OnAdFullScreenContentFailed.Raise(error); });
        return;
    }
    ad->MarkShown();

    AdPromotion promotion = _promotionSource ? _promotionSource() : AdPromotion{};
    LocalAdCard* card = BuildLocalAdCard(GetEngine().PersistentScene(), promotion, ad->Settings().adDuration,
                                         ad->Settings().skipAfter);
    _card = card;
    Time& time = GetEngine().GetTime();
    // Kept so that FinishShow can return to whatever scale was set, 0.5 for instance. Refusing a
    // second card above keeps the paused 0 from being saved here.
    _pausedTimeScale = time.TimeScale();
    time.SetTimeScale(0);
    LogInfo("Local ads: showing \"" + promotion.title + "\"");

    Ref<LocalAdvertisingService> self(this);
    card->rewardEarned = [self, userEarnedReward = std::move(userEarnedReward)] {
        LocalAdvertisingService* service = self.Get();
        LogInfo("Local ads: the reward is earned");
        // The reward goes through Deliver and not `raise`, so it is paid even if the ad was
        // destroyed or released during the countdown.
        if (service && userEarnedReward) service->Deliver(userEarnedReward);
    };
    card->closed = [self, raise](bool rewarded) {
        LocalAdvertisingService* service = self.Get();
        // This test has to come before `raise`, which holds a plain pointer to the service.
        if (!service) return;
        LogInfo(rewarded ? "Local ads: closed after the reward" : "Local ads: skipped before the reward");
        // The card is dismissed and the time scale restored before the closed event is queued, so
        // its handler finds the game running and can show another ad.
        service->FinishShow();
        raise([](LocalRewardedAd& a) { a.OnAdFullScreenContentClosed.Raise(); });
    };
    raise([](LocalRewardedAd& a) { a.OnAdFullScreenContentOpened.Raise(); });
}

void LocalAdvertisingService::FinishShow() {
    if (LocalAdCard* card = _card.Get()) card->GetObject().Destroy();
    // Cleared at once, because Show refuses a new ad while this still refers to a card.
    _card.Reset();
    GetEngine().GetTime().SetTimeScale(_pausedTimeScale);
}

}  // namespace gf
