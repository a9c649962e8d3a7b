#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/component.h"

namespace gf {

class RewardedAd;
struct ConfigurationData;

// Keeps one rewarded advertisement loaded for its placement and shows it on request. Every request,
// response, opening, closing and failure goes to analytics.
class RewardedAdController : public Component {
public:
    enum class Placement { Booster = 0, PostGame = 1 };

    struct Refs {
        const ConfigurationData* configurationData = nullptr;
        Placement placement = Placement::Booster;
    };

    explicit RewardedAdController(Refs refs) : _refs(refs) {}
    ~RewardedAdController() override;

    void OnLevelStarted(int levelIndex);
    // Requests an advertisement unless one that can still be shown is loaded.
    void LoadAd();
    bool CanShow() const;
    // `completed` (may be empty) gets true once the reward is earned, false when nothing could be
    // shown; it is not called when the player leaves the advertisement before the reward.
    void ShowRewardedAd(std::function<void(bool)> completed);

    Placement GetPlacement() const { return _refs.placement; }
    const std::string& AdUnitId() const { return _adUnitId; }

private:
    Refs _refs;
    std::shared_ptr<RewardedAd> _ad;
    std::string _adUnitId;
};

}  // namespace gf
