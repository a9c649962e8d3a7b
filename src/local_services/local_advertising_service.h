#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "local_services/local_ad_card.h"
#include "local_services/local_ad_settings.h"
#include "platform/advertising_service.h"

namespace gf {

class LocalRewardedAd;

// The advertising network shipped with the game: it behaves like a real rewarded-ad network
// (adapters reported after a delay, loads that answer after a latency with an advertisement or an
// error, a full-screen advertisement that pays after a countdown) without any network. Its
// behaviour comes from ads.json in the data folder, read again at every load.
//
// Lives on an object of the persistent scene. While its card is up the game's time scale is 0, so
// the level beneath stands still, and the card takes every press.
class LocalAdvertisingService : public Component, public AdvertisingService {
public:
    using PromotionSource = std::function<AdPromotion()>;
    // Hands a callback to the main thread's queue; without one, callbacks run from this component's
    // next frame update, which is on the main thread too.
    using Poster = std::function<void(std::function<void()>)>;

    static constexpr const char* kMediationAdapter = "com.glyphfield.ads.mediation.LocalMediationAdapter";
    static constexpr const char* kHouseAdapter = "com.glyphfield.ads.house.HouseAdapter";
    static constexpr const char* kNetworkAdapter = "com.glyphfield.ads.network.SimulatedNetworkAdapter";
    static constexpr const char* kErrorDomain = "com.glyphfield.ads";
    static constexpr int kNetworkErrorCode = 2;
    static constexpr int kNoFillErrorCode = 3;
    static constexpr int kShowErrorCode = 4;

    explicit LocalAdvertisingService(std::filesystem::path settingsFile);
    ~LocalAdvertisingService() override;

    void SetPromotionSource(PromotionSource source) { _promotionSource = std::move(source); }
    void SetPoster(Poster poster) { _poster = std::move(poster); }

    void SetRaiseAdEventsOnMainThread(bool onMainThread) override;
    void Initialize(InitializationCompleted completed) override;
    void LoadRewardedAd(const std::string& adUnitId, LoadCompleted completed) override;

    // The advertisement on screen, if any (automated play watches it).
    LocalAdCard* ShownCard() const { return _card.Get(); }
    const std::filesystem::path& SettingsFile() const { return _settingsFile; }

protected:
    void Awake() override;
    void Update(float deltaTime) override;
    void OnDestroy() override;

private:
    friend class LocalRewardedAd;

    void After(double seconds, std::function<void()> action);
    void Deliver(std::function<void()> action);
    void Show(const std::shared_ptr<LocalRewardedAd>& ad, std::function<void()> userEarnedReward);
    void FinishShow();
    std::string NewResponseId();

    struct Timer {
        double due;
        std::function<void()> action;
    };

    std::filesystem::path _settingsFile;
    PromotionSource _promotionSource;
    Poster _poster;
    std::vector<Timer> _timers;
    std::mt19937_64 _random{7};
    Ref<LocalAdCard> _card;
    float _pausedTimeScale = 1;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace gf
