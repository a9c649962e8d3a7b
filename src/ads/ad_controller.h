#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace gf {

class Game;
class RewardedAdController;

// Asks both placements for an advertisement at every level start, once the service has started.
class AdController : public Component {
public:
    struct Refs {
        Game* game = nullptr;
        RewardedAdController* rewardedAd = nullptr;
        RewardedAdController* rewardedLevelUpAd = nullptr;
    };

    explicit AdController(Refs refs) : _refs(refs) {}

    void OnLevelStarted(int levelIndex);

protected:
    void Awake() override;

private:
    Refs _refs;
    Connection _levelStarted;
};

}  // namespace gf
