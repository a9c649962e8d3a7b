/*
 * Checks when the rewarded placements request, show and report, by stepping the fake service and
 * its advertisements through their callbacks. Both placements share one service, so requests are
 * counted either per unit id or as a total of two for one level start. The evidence is the order
 * of the analytics lines and the answers given to the reward callback.
 */
#include <gtest/gtest.h>

#include "ads/ads_scene_fixture.h"

namespace gf::test {
namespace {

TEST_F(AdsSceneTest, StartsTheServiceOnceAndRequestsNothingBeforeItHasStarted) {
    EXPECT_TRUE(service.mainThread);
    EXPECT_EQ(ads->GetState(), Ads::State::Initializing);
    StartGame();  // the first level starts while the service is still starting
    EXPECT_EQ(service.initializeCalls, 1);
    EXPECT_TRUE(service.requests.empty());
    EXPECT_TRUE(AdEvents().empty());
    EXPECT_FALSE(BoosterAd()->CanShow());

    // One of the two entries carries false, and the service is still expected to count as ready.
    service.FinishInitialization({{"Ready", true, "up"}, {"Sleepy", false, "down"}});
    EXPECT_TRUE(ads->IsReady());
    game->LevelStarted.Raise(1);
    EXPECT_EQ(service.RequestsFor(boosterUnit), 1u);
    EXPECT_EQ(service.RequestsFor(postGameUnit), 1u);
}

TEST_F(AdsSceneTest, KeepsALoadedAdvertisementAcrossLevelStartsAndStoresItsResponseId) {
    StartWithAds();
    EXPECT_TRUE(BoosterAd()->CanShow());
    EXPECT_TRUE(PostGameAd()->CanShow());
    EXPECT_EQ(crashes.keys[boosterUnit + ":_response_id"], BoosterLoaded()->info.responseId);

    // Counted before the second level start, so that an equal count afterwards shows that a loaded
    // placement neither requests nor reports again.
    std::size_t reported = AdEvents().size();
    game->LevelStarted.Raise(1);
    EXPECT_EQ(service.requests.size(), 2u);
    EXPECT_EQ(AdEvents().size(), reported);
    EXPECT_FALSE(BoosterLoaded()->destroyed);
}

TEST_F(AdsSceneTest, AFailedLoadLeavesThePlacementEmptyUntilTheNextLevelStart) {
    StartGame();
    service.FinishInitialization();
    game->LevelStarted.Raise(0);
    // Index 0 is the booster's request, as that placement asks first. The total staying at 2 shows
    // that a failure is not retried at once; the next level start makes the booster's second
    // request.
    service.FailLoad(0, {3, "test", "No fill.", std::nullopt});
    EXPECT_FALSE(BoosterAd()->CanShow());
    EXPECT_EQ(AdEvents().back(), "ad_load_error " + boosterUnit);
    EXPECT_EQ(service.requests.size(), 2u);
    game->LevelStarted.Raise(1);
    EXPECT_EQ(service.RequestsFor(boosterUnit), 2u);
}

TEST_F(AdsSceneTest, ShowingReportsTheRewardAndRequestsTheNextAdvertisementAtTheClose) {
    StartWithAds();
    std::vector<bool> results;
    BoosterAd()->ShowRewardedAd([&](bool earned) { results.push_back(earned); });
    auto ad = BoosterLoaded();
    EXPECT_TRUE(ad->shown);
    EXPECT_FALSE(BoosterAd()->CanShow());
    // The answer arrives with the reward, while the advertisement is still open. The next request
    // waits for the close: the booster's count is 1 here and 2 after Close.
    ad->Earn();
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(service.RequestsFor(boosterUnit), 1u);
    ad->Close();
    EXPECT_EQ(service.RequestsFor(boosterUnit), 2u);
    EXPECT_TRUE(ad->destroyed);
    const std::string& b = boosterUnit;
    const std::string& p = postGameUnit;
    // Both requests precede both responses because the fixture fills them together afterwards.
    // Earning the reward adds no line of its own.
    EXPECT_EQ(AdEvents(), (std::vector<std::string>{"ad_request " + b, "ad_request " + p, "ad_response " + b,
                                                    "ad_response " + p, "ad_open " + b, "ad_close " + b,
                                                    "ad_request " + b}));
}

TEST_F(AdsSceneTest, LeavingBeforeTheRewardReportsNothingAndAFailureReportsFalse) {
    StartWithAds();
    std::vector<bool> results;
    BoosterAd()->ShowRewardedAd([&](bool earned) { results.push_back(earned); });
    BoosterLoaded()->Close();
    EXPECT_TRUE(results.empty());

    // The close above requested a replacement, which is the last entry: two requests from the
    // level start plus this one give index 2.
    auto next = service.Fill(service.requests.size() - 1, "second");
    BoosterAd()->ShowRewardedAd([&](bool earned) { results.push_back(earned); });
    next->Fail({4, "test", "could not show", std::nullopt});
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(AdEvents().back(), "ad_show_error " + boosterUnit);
}

TEST_F(AdsSceneTest, ShowingWithNothingLoadedAnswersFalseOrDoesNothing) {
    StartGame();
    std::vector<bool> results;
    BoosterAd()->ShowRewardedAd([&](bool earned) { results.push_back(earned); });
    // A null callback must be accepted; the single false in the results comes from the call before
    // it.
    BoosterAd()->ShowRewardedAd(nullptr);
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_TRUE(AdEvents().empty());
}

}  // namespace
}  // namespace gf::test
