/*
 * Puts two rewarded-ad controllers under one container object and gives each an offer dialog. The
 * controllers are created first because the ad hook and the dialogs are wired to them by pointer
 * or reference. The returned struct only carries raw pointers to what was built; the controllers
 * themselves hang in the canvas's object tree.
 */
#include "scenes/rewarded_ads_builder.h"

#include "ads/ad_controller.h"
#include "ads/rewarded_ad_controller.h"
#include "board/board.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "game/game.h"
#include "progression/rewarded_ad_dialog_builder.h"

namespace gf {

RewardedAdsParts BuildRewardedAds(Object& canvas, GameObjectStackController& stack,
                                  const ConfigurationData& configurationData, Game& game) {
    RewardedAdsParts parts;
    Object* ads = canvas.CreateChild("RewardedAds");
    parts.boosterAd = ads->CreateChild("BoosterRewardedAd")
                          ->AddComponent<RewardedAdController>(RewardedAdController::Refs{
                              &configurationData, RewardedAdController::Placement::Booster});
    parts.postGameAd = ads->CreateChild("PostGameRewardedAd")
                           ->AddComponent<RewardedAdController>(RewardedAdController::Refs{
                               &configurationData, RewardedAdController::Placement::PostGame});
    ads->CreateChild("AdController")
        ->AddComponent<AdController>(AdController::Refs{&game, parts.boosterAd, parts.postGameAd});

    RewardedAdDialogParts booster = BuildRewardedAdDialog(canvas, stack, configurationData, *parts.boosterAd,
                                                          &game, "RewardedAdDialogCanvas");
    RewardedAdDialogParts postGame = BuildRewardedAdDialog(
        canvas, stack, configurationData, *parts.postGameAd, &game, "LevelUpRewardedAdDialogCanvas");
    parts.boosterDialog = booster.dialog;
    parts.postGameDialog = postGame.dialog;
    parts.boosterDialogButton = booster.buttonImage;
    parts.postGameDialogButton = postGame.buttonImage;
    // The offers' buttons take the collection colour like the play screen's, once the level is known.
    Image* buttons[] = {booster.buttonImage, postGame.buttonImage};
    // The colour is read when the board raises its event, not at build time. The button pointers
    // are captured by value because the array is local to this function, while the game is
    // captured by reference and also passed as the handler's owner. With no board, nothing is
    // subscribed and the buttons keep the colour they were built with.
    if (Board* board = game.GetRefs().board)
        board->Initialized
            .Add(game,
                 [&game, buttons] {
                     for (Image* image : buttons)
                         if (image) image->SetColor(game.CurrentColor());
                 })
            .Release();
    return parts;
}

}  // namespace gf
