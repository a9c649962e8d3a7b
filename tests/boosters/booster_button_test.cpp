/*
 * Checks which face a booster button shows, its owned count or its coin price, and what a press
 * then costs. The tests write stock and coins into the profile store, set remote prices, press
 * through the pointer, and read back the inventory, the reported spends and the button's widgets.
 * Most write the inventory before the game starts. Where it is written afterwards, the test either
 * calls RefreshView itself or leaves the button out of date on purpose.
 */
#include <gtest/gtest.h>

#include "boosters/booster_fixture.h"
#include "engine/ui/canvas_group.h"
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
    // The rows sit on both sides of each cap: a price of 999 prints whole and 1000 becomes "999+",
    // a count of 9 prints whole and 12 becomes "9+". Owning a single booster is enough to hide the
    // price.
    for (const Case& c : {Case{0, 150, true, "150"}, Case{0, 1000, true, "999+"}, Case{0, 999, true, "999"},
                          Case{12, 150, false, "9+"}, Case{9, 150, false, "9"}, Case{1, 150, false, "1"}}) {
        remoteConfig.SetWindBoosterCostCoins(c.price);
        SetInventory(0, 0, c.owned, 0);
        // The price and the stock both changed behind the button, and no frame runs before the
        // checks, so this call alone has to bring every widget up to date.
        button->RefreshView();
        SCOPED_TRACE(c.text);
        EXPECT_EQ(refs.costText->GetObject().ActiveSelf(), c.priceShown);
        EXPECT_EQ(refs.coinImage->GetObject().ActiveSelf(), c.priceShown);
        EXPECT_EQ(refs.countText->GetObject().ActiveSelf(), !c.priceShown);
        EXPECT_EQ(refs.badgeImage->GetObject().ActiveSelf(), !c.priceShown);
        EXPECT_EQ(refs.verticalLayoutGroup->Padding().bottom, c.priceShown ? 40 : 0);
        EXPECT_EQ((c.priceShown ? refs.costText : refs.countText)->GetText(), c.text);
        if (!c.priceShown) continue;
        // The coin stands beside the digits, not on them, and the pair is centred on the button.
        auto coin = refs.coinImage->Rect().GetWorldCorners();
        auto digits = refs.costText->Rect().GetWorldCorners();
        // The text's rectangle can be wider than its digits, so half of the spare width is added
        // to its left edge. A rectangle from 100 to 180 holding digits 50 wide gives 100 + (80 -
        // 50) / 2 = 115. This holds only while the text is centred in its rectangle.
        float digitsLeft = digits[0].x + (digits[2].x - digits[0].x - refs.costText->PreferredSize().x) / 2;
        EXPECT_LE(coin[2].x, digitsLeft);
        // The pair runs from the coin's left edge to the right edge of the text's rectangle; its
        // midpoint may miss the button's centre by 2 units.
        EXPECT_NEAR((coin[0].x + digits[2].x) / 2, button->GetObject().Rect().WorldPosition().x, 2.0f);
    }
}

TEST_F(BoosterTest, APriceTheBalanceCannotPayIsMuted) {
    struct Case {
        int coins;
        float alpha;
    };
    remoteConfig.SetWindBoosterCostCoins(150);
    StartGame();
    BoosterButton* button = Booster("WindButton");
    const auto& refs = button->GetRefs();
    // 149 and 150 straddle the price: a balance equal to it counts as enough. The row for 0 coins
    // spells out 0.5 instead of the constant, so changing the constant alone does not pass
    // unnoticed.
    for (const Case& c : {Case{149, BoosterButton::kUnaffordableAlpha}, Case{150, 1.0f}, Case{0, 0.5f},
                          Case{5000, 1.0f}}) {
        SCOPED_TRACE(c.coins);
        SetInventory(c.coins, 0, 0, 0);
        // SetInventory writes only to the store, so the coin counter is updated first, then the
        // button.
        game->GetRefs().coinsText->UpdateView(true);
        button->RefreshView();
        Step();
        EXPECT_FLOAT_EQ(refs.costText->GetColor().a, c.alpha);
        EXPECT_FLOAT_EQ(refs.coinImage->GetColor().a, c.alpha);
    }
}

TEST_F(BoosterTest, UsingTheLastOwnedBoosterSwitchesTheButtonToItsPrice) {
    // One hint and no coins: the press can be paid only from stock, and the balance has to stay at
    // 0.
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
    // 500 - 150 = 350; the second purchase below, at 50, leaves 300.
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

TEST_F(BoosterTest, WithoutStockCoinsOrAnAdvertisementAClickShakesTheButtonAndSaysNotEnoughCoins) {
    // One coin short of the reveal's default price of 100.
    SetInventory(99, 0, 0, 0);
    StartGame();  // the service never starts: no advertisement is ready
    Object* button = ButtonObject("RevealButton");
    CanvasGroup* hint = Booster("RevealButton")->GetRefs().hint;
    ASSERT_NE(hint, nullptr);
    EXPECT_FALSE(hint->GetObject().ActiveSelf());
    // Six frames catch the shake and the hint midway. Another count could land where the angle
    // passes through zero or the hint is still faint.
    Click("RevealButton", 6);
    EXPECT_EQ(Inventory().coins, 99);
    EXPECT_EQ(Reveal()->UnrevealedWords().size(), 3u);
    // No dialog over the play screen, which is the stack's first screen.
    EXPECT_EQ(game->GetRefs().gameObjectStack->Count(), 1u);
    EXPECT_EQ(game->GetRefs().gameObjectStack->Top(), game->GetRefs().gameCanvas);
    // Instead the button shakes and the hint shows, then both settle.
    EXPECT_NE(button->Rect().LocalEulerAngles().z, 0.0f);
    EXPECT_TRUE(hint->GetObject().ActiveInHierarchy());
    EXPECT_GT(hint->Alpha(), 0.5f);
    EXPECT_EQ(hint->GetObject().GetComponentInChildren<Text>()->GetText(), "Not enough coins");
    Step(120);
    EXPECT_FLOAT_EQ(button->Rect().LocalEulerAngles().z, 0.0f);
    EXPECT_FLOAT_EQ(hint->Alpha(), 0.0f);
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
    // Opening the dialog only makes the offer: no coins are added and no word is revealed yet.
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
    // The default of 150 is charged, so 500 falls to 350. Taking -100 at face value would have
    // raised the balance to 600.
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
    // No RefreshView here: a single frame must be enough for the button to notice the new price.
    Step();
    EXPECT_EQ(refs.costText->GetText(), "175");
    EXPECT_EQ(Booster("RevealButton")->GetRefs().costText->GetText(), "100");

    // Created only now, so that it counts just the errors from the broken price.
    LogCapture log;
    remoteConfig.SetWindBoosterCostCoins(-5);
    // Three frames with the same bad price must log one error, not one per frame.
    Step(3);
    EXPECT_EQ(refs.costText->GetText(), "150");
    EXPECT_EQ(log.Errors().size(), 1u);
    remoteConfig.SetWindBoosterCostCoins(175);
    Step();
    Click("WindButton", 30);
    // 500 - 175 = 325: the valid price applies again after the broken one.
    EXPECT_EQ(Inventory().coins, 325);
    EXPECT_TRUE(Spent("spend coins 175 booster_wind"));
}

}  // namespace
}  // namespace gf::test
