#pragma once

namespace gf {

class Game;
class GameObjectStackController;
class Image;
class Object;
class RewardedAdController;
class RewardedAdDialogController;
struct ConfigurationData;

// The rewarded advertisements of the main scene: one controller per placement, the level-start
// hook that keeps them loaded, and an offer dialog for each.
struct RewardedAdsParts {
    RewardedAdController* boosterAd = nullptr;
    RewardedAdController* postGameAd = nullptr;
    RewardedAdDialogController* boosterDialog = nullptr;   // "Earn Coins!" for the boosters
    RewardedAdDialogController* postGameDialog = nullptr;  // "Double Coins?" at a level-up
    Image* boosterDialogButton = nullptr;                  // tinted with the collection colour
    Image* postGameDialogButton = nullptr;
};

RewardedAdsParts BuildRewardedAds(Object& canvas, GameObjectStackController& stack,
                                  const ConfigurationData& configurationData, Game& game);

}  // namespace gf
