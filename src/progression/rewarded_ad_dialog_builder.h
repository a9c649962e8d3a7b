#pragma once

namespace gf {

class Game;
class GameObjectStackController;
class Image;
class Object;
class RewardedAdController;
class RewardedAdDialogController;
struct ConfigurationData;

// The parts of the offer dialog as built for the main scene.
struct RewardedAdDialogParts {
    RewardedAdDialogController* dialog = nullptr;
    Object* canvasObject = nullptr;  // the screen pushed on the stack
    Image* buttonImage = nullptr;    // tinted with the collection colour
};

// An inactive canvas with the blur, a white card with the headline, the amounts, the watch button
// and a close control that declines the offer.
RewardedAdDialogParts BuildRewardedAdDialog(Object& parent, GameObjectStackController& stack,
                                            const ConfigurationData& configurationData,
                                            RewardedAdController& rewardedAd, Game* game,
                                            const char* name = "RewardedAdDialogCanvas");

}  // namespace gf
