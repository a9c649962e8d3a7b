#include <gtest/gtest.h>

#include "boosters/booster_fixture.h"
#include "engine/log/log.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/vertical_layout_group.h"
#include "progression/rewarded_ad_dialog_controller.h"
#include "ui/game_object_stack_controller.h"

namespace gf::test {
namespace {

TEST_F(BoosterTest, TheButtonShowsTheCountOnItsBadgeOrThePriceWithACoin) {
    struct Case {
        int owned;
        int price;
        bool priceShown;
        const char* text;
    };
    StartGame();
    BoosterButton* button = Booster("WindButton");
    const auto& refs = button->GetRefs();
    for (const Case& c : {Case{0, 150, true, "150"}, Case{0, 1000, true, "999+"}, Case{0, 999, true, "999"},
                          Case{12, 150, false, "9+"}, Case{9, 150, false, "9"}, Case{1, 150, false, "1"}}) {
        remoteConfig.SetWindBoosterCostCoins(c.price);
        SetInventory(0, 0, c.owned, 0);
        button->RefreshView();
        SCOPED_TRACE(c.text);
        EXPECT_EQ(refs.costText->GetObject().ActiveSelf(), c.priceShown);
        EXPECT_EQ(refs.coinImage->GetObject().ActiveSelf(), c.priceShown);
        EXPECT_EQ(refs.countText->GetObject().ActiveSelf(), !c.priceShown);
        EXPECT_EQ(refs.badgeImage->GetObject().ActiveSelf(), !c.priceShown);
        EXPECT_EQ(refs.verticalLayoutGroup->Padding().bottom, c.priceShown ? 40 : 0);
        EXPECT_EQ((c.priceShown ? refs.costText : refs.countText)->GetText(), c.text);
    }
}

TEST_F(BoosterTest, UsingTheLastOwnedBoosterSwitchesTheButtonToItsPrice) {
    SetInventory(0, 1, 0, 0);
    StartGame();
    BoosterButton* button = Booster("RevealButton");
    EXPECT_TRUE(button->GetRefs().countText->GetObject().ActiveSelf());
    Click("RevealButton", 30);
    EXPECT_EQ(Inventory().hint, 0);
    EXPECT_EQ(Inventory().coins, 0);
    EXPECT_TRUE(button->GetRefs().costText->GetObject().ActiveSelf());
    EXPECT_EQ(button->GetRefs().costText->GetText(), "100");
    EXPECT_EQ(Reveal()->UnrevealedWords().size(), 2u);
}

TEST_F(BoosterTest, PayingWithCoinsLowersTheBalanceAndReportsTheSpend) {
    SetInventory(500, 0, 0, 0);
    remoteConfig.SetRevealBoosterCostCoins(150);
    StartGame();
    Click("RevealButton", 30);
    EXPECT_EQ(Inventory().coins, 350);
    EXPECT_EQ(game->GetRefs().coinsText->TargetValue(), 350.0f);
    EXPECT_TRUE(Spent("spend coins 150 booster_hint"));
    EXPECT_EQ(Reveal()->UnrevealedWords().size(), 2u);
    // The price is read when it is needed: a new remote price applies to the next purchase.
    remoteConfig.SetRevealBoosterCostCoins(50);
    Click("RevealButton", 30);
    EXPECT_EQ(Inventory().coins, 300);
    EXPECT_TRUE(Spent("spend coins 50 booster_hint"));
}

TEST_F(BoosterTest, WithoutStockCoinsOrAnAdvertisementAClickOnlyPlaysItsSound) {
    SetInventory(99, 0, 0, 0);
    StartGame();  // the service never starts: no advertisement is ready
    Click("RevealButton", 30);
    EXPECT_EQ(Inventory().coins, 99);
    EXPECT_EQ(Reveal()->UnrevealedWords().size(), 3u);
    // No dialog over the play screen, which is the stack's first screen.
    EXPECT_EQ(game->GetRefs().gameObjectStack->Count(), 1u);
    EXPECT_EQ(game->GetRefs().gameObjectStack->Top(), game->GetRefs().gameCanvas);
}

TEST_F(BoosterTest, WithoutStockOrCoinsButWithAnAdvertisementAClickOffersCoins) {
    SetInventory(99, 0, 0, 0);
    StartWithAds();
    Click("LightningButton", 30);
    Object* card = engine->ActiveScene().Find("MainCanvas/RewardedAdDialogCanvas/RewardedAdDialog");
    auto* dialog = card->GetComponent<RewardedAdDialogController>();
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(dialog->CoinsReward(), 25);
    EXPECT_EQ(dialog->GetRefs().text->GetText(), "Earn Coins!");
    EXPECT_EQ(Inventory().coins, 99);
    EXPECT_EQ(Reveal()->UnrevealedWords().size(), 3u);
}

TEST_F(BoosterTest, AStaleCountWithTooFewCoinsPaysNothingAndTheBoosterDoesNotRun) {
    SetInventory(0, 0, 1, 0);
    StartGame();
    // Spent elsewhere after the button last read its count.
    SetInventory(40, 0, 0, 0);
    std::size_t before = Wind()->UnneededCoordinates().size();
    Click("WindButton", 30);
    EXPECT_EQ(Inventory().coins, 40);
    EXPECT_EQ(Inventory().wind, 0);
    EXPECT_EQ(Wind()->UnneededCoordinates().size(), before);
    EXPECT_FALSE(Spent("spend coins 150 booster_wind"));
}

TEST_F(BoosterTest, ANegativeRemotePriceIsRefusedInFavourOfTheDefault) {
    SetInventory(500, 0, 0, 0);
    remoteConfig.SetWindBoosterCostCoins(-100);
    StartGame();
    EXPECT_EQ(Booster("WindButton")->GetCost(), 150);
    Click("WindButton", 30);
    EXPECT_EQ(Inventory().coins, 350);
}

// A remote price that changes while the level is played (a live update of the remote values) is on
// the button by the next frame, and is what a press charges; a broken one shows the default once.
TEST_F(BoosterTest, ALivePriceChangeIsShownAtOnceAndCharged) {
    SetInventory(500, 0, 0, 0);
    StartGame();
    const auto& refs = Booster("WindButton")->GetRefs();
    ASSERT_EQ(refs.costText->GetText(), "150");
    remoteConfig.SetWindBoosterCostCoins(175);
    Step();
    EXPECT_EQ(refs.costText->GetText(), "175");
    EXPECT_EQ(Booster("RevealButton")->GetRefs().costText->GetText(), "100");

    LogCapture log;
    remoteConfig.SetWindBoosterCostCoins(-5);
    Step(3);
    EXPECT_EQ(refs.costText->GetText(), "150");
    EXPECT_EQ(log.Errors().size(), 1u);
    remoteConfig.SetWindBoosterCostCoins(175);
    Step();
    Click("WindButton", 30);
    EXPECT_EQ(Inventory().coins, 325);
    EXPECT_TRUE(Spent("spend coins 175 booster_wind"));
}

}  // namespace
}  // namespace gf::test
