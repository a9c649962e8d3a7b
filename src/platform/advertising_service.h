#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "platform/ad_types.h"

namespace gf {

// The state of one mediation adapter after the service has started.
struct AdapterStatus {
    std::string name;
    bool ready = false;
    std::string description;
};

// One loaded rewarded advertisement. It is shown at most once.
class RewardedAd {
public:
    virtual ~RewardedAd() = default;

    // True while loaded and not yet shown.
    virtual bool CanShowAd() const = 0;
    // Releases the advertisement; it can no longer be shown and raises nothing more.
    virtual void Destroy() = 0;
    virtual const AdResponseInfo& GetResponseInfo() const = 0;
    // Shows it full screen; `userEarnedReward` runs once the player has watched it to its end.
    virtual void Show(std::function<void()> userEarnedReward) = 0;

    Event<> OnAdFullScreenContentOpened;
    Event<> OnAdFullScreenContentClosed;
    Event<const AdError&> OnAdFullScreenContentFailed;
};

// A rewarded-advertisement network. Every callback and event arrives on the main thread once
// RaiseAdEventsOnMainThread is set.
class AdvertisingService {
public:
    using InitializationCompleted = std::function<void(const std::vector<AdapterStatus>& adapters)>;
    // Exactly one of the two is set.
    using LoadCompleted =
        std::function<void(std::shared_ptr<RewardedAd> ad, const std::optional<LoadAdError>& error)>;

    virtual ~AdvertisingService() = default;

    virtual void SetRaiseAdEventsOnMainThread(bool onMainThread) = 0;
    virtual void Initialize(InitializationCompleted completed) = 0;
    // Loads one rewarded advertisement for `adUnitId` with a new, empty request.
    virtual void LoadRewardedAd(const std::string& adUnitId, LoadCompleted completed) = 0;
};

}  // namespace gf
