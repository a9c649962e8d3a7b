/*
 * Exercises the free gift from the weighted draw up to the dialog and the buttons on the play
 * screen. The draw and countdown tests call static functions directly; the rest run in a started
 * game, where the key-value store is the shared state. Such a test usually saves a record that is
 * already due, opens the dialog, taps the gift and then reads the store back through newly loaded
 * profiles. Payment is expected at the tap, while the texts and the booster badge change only once
 * the opening animation has played.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "boosters/booster_button.h"
#include "config/remote_config.h"
#include "content/free_gift_player_profile.h"
#include "content/inventory_player_profile.h"
#include "engine/animator/animator.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/flow/game_flow_fixture.h"
#include "progression/free_gift.h"
#include "progression/free_gift_dialog.h"
#include "ui/theme.h"

namespace gf::test {
namespace {

// Dereferences the parse result directly, so the text passed in must be a valid table.
FreeGiftChanceTable Chances(const char* text) {
    return *FreeGiftChanceTable::Parse(text);
}

TEST(FreeGiftDraw, WalksTheWeightsInTableOrderWithBothEndsIncluded) {
    FreeGiftChanceTable table = Chances(R"({"A": 1, "B": 3})");
    EXPECT_FLOAT_EQ(FreeGift::TotalWeight(table), 4);
    // With weights 1 and 3, A takes r from 0 to 1 and B takes what lies above 1 up to 4. The
    // shared edge r = 1 goes to A, because the entry that comes first in the table includes its
    // upper end.
    const std::pair<float, const char*> cases[] = {{0, "A"}, {1, "A"}, {1.0001f, "B"}, {4, "B"}};
    for (auto [r, id] : cases) EXPECT_EQ(FreeGift::PickBundleId(table, r), id) << r;
    EXPECT_EQ(FreeGift::PickBundleId(Chances(R"({"Only": 2})"), 2), "Only");
    // A first entry of weight 0 is drawn only by r = 0 exactly.
    FreeGiftChanceTable zero = Chances(R"({"Never": 0, "Always": 1})");
    EXPECT_EQ(FreeGift::PickBundleId(zero, 0), "Never");
    EXPECT_EQ(FreeGift::PickBundleId(zero, 0.001f), "Always");
    EXPECT_EQ(FreeGift::PickBundleId(Chances("{}"), 0), std::nullopt);
}

TEST(FreeGiftDraw, AboutOneDrawInFourGivesTheLighterBundle) {
    RemoteConfig config;
    config.SetFreeGiftItemBundlesString(R"({"A": {"coins": 1}, "B": {"coins": 3}})");
    config.SetFreeGiftChancesString(R"({"A": 1, "B": 3})");
    // The fixed seed makes the 4000 draws the same on each run of a given build.
    Random random(5);
    int a = 0;
    for (int i = 0; i < 4000; ++i) a += FreeGift::GetRandomBundleId(random) == "A";
    // The standard error of the share is about sqrt(0.25 * 0.75 / 4000) = 0.007, so a margin of
    // 0.03 is over four times that and still tells 1 in 4 from an even split.
    EXPECT_NEAR(a / 4000.0, 0.25, 0.03);
}

TEST(FreeGiftDialogText, CountdownDropsWholeDays) {
    EXPECT_EQ(FreeGiftDialog::CountdownText(3600 + 120 + 3), "1h 2m 3s");
    // 30 hours are one day and 6 hours, and only the 6 hours are shown.
    EXPECT_EQ(FreeGiftDialog::CountdownText(30 * 3600), "6h 0m 0s");
    EXPECT_EQ(FreeGiftDialog::CountdownText(0), "0h 0m 0s");
}

class FreeGiftDialogTest : public GameFlowTest {
protected:
    // The tables must be set before the game starts, because the scene's start already draws the
    // first gift and stores its wait. The chances name "2 Winds" alone, so whichever random number
    // comes up, the next gift is known and the tests can check for it by name.
    void SetUp() override {
        GameFlowTest::SetUp();
        remoteConfig.SetFreeGiftItemBundlesString(
            R"({"50 Coins": {"coins": 50, "hint": 2}, "2 Winds": {"wind": 2}, "Gems": {"gems": 3}})");
        remoteConfig.SetFreeGiftChancesString(R"({"2 Winds": 1})");
        StartGame();
        dialog = engine->ActiveScene().Find("MainCanvas/FreeGift")->GetComponent<FreeGiftDialog>();
    }
    // Loads a new profile at each call, so the tests see what was really stored and not a copy
    // held by the dialog.
    FreeGiftPlayerProfile Record() {
        FreeGiftPlayerProfile record(engine->Store());
        record.Load();
        return record;
    }
    // Stores a wait that ran out an hour ago, with the given bundle as the gift. The id isn't
    // checked against the tables here, which lets tests plant gifts that cannot be paid.
    void MakeReady(const char* id) {
        FreeGiftPlayerProfile record(engine->Store());
        record.Reset(FreeGiftPlayerProfile::HoursToSpan(-1), std::string(id));
        record.Save();
    }
    InventoryPlayerProfile Inventory() {
        InventoryPlayerProfile inventory(engine->Store());
        inventory.Load();
        return inventory;
    }
    void OpenDialog() {
        dialog->Show();
        Step(40);
    }
    std::string Status() { return dialog->GetRefs().text->GetText(); }
    bool Opened() {
        return dialog->GetRefs().giftAnimator->GetCurrentStateInfo().IsName("Gift Opened Animation");
    }

    FreeGiftDialog* dialog = nullptr;
};

TEST_F(FreeGiftDialogTest, TheFirstWaitStartsWithTheSceneAndCountsDown) {
    FreeGiftPlayerProfile record = Record();
    EXPECT_EQ(record._id, "2 Winds");
    // A lower bound, not an exact value, since the wait has been running since the scene started.
    EXPECT_GT(record.GetRemainingTime(), std::chrono::hours(23));
    OpenDialog();
    EXPECT_TRUE(dialog->GetRefs().backButton->ActiveSelf());
    EXPECT_FALSE(dialog->GetRefs().giftButton->IsInteractable());
    // rfind with position 0 tests for a prefix; the seconds are left out because they depend on
    // how long the steps took.
    EXPECT_EQ(Status().rfind("23h 59m", 0), 0u) << Status();
}

TEST_F(FreeGiftDialogTest, ATappedGiftIsPaidWithTheNextWaitInOneWriteAndShownWhenItOpens) {
    MakeReady("50 Coins");
    OpenDialog();
    EXPECT_EQ(Status(), "Tap gift to collect!");
    EXPECT_FALSE(dialog->GetRefs().backButton->ActiveSelf());
    ASSERT_TRUE(dialog->GetRefs().giftButton->IsInteractable());
    dialog->OnGiftClicked();
    // At the tap, before any of the opening has played: only the first item of the bundle counts.
    EXPECT_EQ(Inventory().coins, 50);
    EXPECT_EQ(Inventory().hint, 0);
    EXPECT_EQ(Record()._id, "2 Winds");
    EXPECT_GT(Record().GetRemainingTime(), std::chrono::hours(23));
    // Nothing may be left waiting to be written after the tap: the payment and the next wait are
    // already flushed, so ending the program during the animation can't separate them.
    EXPECT_EQ(engine->Store().PendingWrites(), 0u);
    EXPECT_EQ(Status(), "");

    ASSERT_TRUE(StepUntil([&] { return Opened(); }, 3));
    Step();
    EXPECT_EQ(Status(), "You won 50 Coins");
    EXPECT_EQ(dialog->GetRefs().coinCountText->GetText(), "50");
    EXPECT_TRUE(dialog->GetRefs().button->ActiveSelf());
    // The one primary button of the dialog is in the collection colour, as the play screen's are.
    EXPECT_EQ(dialog->GetRefs().button->GetComponent<Image>()->GetColor(), game->CurrentColor());
    dialog->OnOkButtonClicked();
    ASSERT_TRUE(StepUntil([&] { return !dialog->IsShown(); }, 3));
    EXPECT_FALSE(dialog->GetRefs().canvas->ActiveSelf());
    EXPECT_EQ(Inventory().coins, 50);  // paid once
}

TEST_F(FreeGiftDialogTest, ABoosterGiftGoesToTheInventory) {
    MakeReady("2 Winds");
    OpenDialog();
    dialog->OnGiftClicked();
    EXPECT_EQ(Inventory().wind, 2);
    ASSERT_TRUE(StepUntil([&] { return Opened(); }, 3));
}

// The free gift reaches the booster bar through its booster views: once the gift has opened, the
// gifted booster's button shows the new count on its badge instead of the price.
TEST_F(FreeGiftDialogTest, AGiftedBoosterShowsOnItsButtonsBadgeOnceTheGiftOpens) {
    Object* object = engine->ActiveScene().Find("MainCanvas/GameCanvas/BoosterBar/WindButtonSlot/WindButton");
    ASSERT_NE(object, nullptr);
    BoosterButton* wind = object->GetComponent<BoosterButton>();
    ASSERT_NE(wind, nullptr);
    // Starting from none owned proves that the 2 seen later came from the gift alone.
    ASSERT_EQ(wind->Count(), 0);
    EXPECT_FALSE(wind->GetRefs().countText->GetObject().ActiveSelf()) << "none owned: the price shows";
    MakeReady("2 Winds");
    OpenDialog();
    dialog->OnGiftClicked();
    EXPECT_EQ(wind->Count(), 0) << "the badge waits for the opening";
    ASSERT_TRUE(StepUntil([&] { return Opened(); }, 3));
    Step();
    EXPECT_EQ(wind->Count(), 2);
    EXPECT_TRUE(wind->GetRefs().countText->GetObject().ActiveSelf());
    EXPECT_EQ(wind->GetRefs().countText->GetText(), "2");
    EXPECT_FALSE(wind->GetRefs().costText->GetObject().ActiveSelf());
}

TEST_F(FreeGiftDialogTest, AGiftTheTablesCannotPayIsReplacedNotPaidAndTheWaitKept) {
    // The two ways a gift can be unpayable: "Gems" is in the bundle table but its item cannot be
    // paid out, and the other id isn't in the table at all.
    for (const char* id : {"Gems", "No Such Bundle"}) {
        SCOPED_TRACE(id);
        MakeReady(id);
        // Kept to show that the replacement changes only the id: the expiry stays in the past, so
        // the new gift can be collected at once.
        auto expiry = Record()._expiry;
        OpenDialog();
        dialog->OnGiftClicked();
        EXPECT_EQ(Inventory().coins, 0);
        EXPECT_EQ(Record()._expiry, expiry);
        EXPECT_EQ(Record()._id, "2 Winds");
        EXPECT_TRUE(dialog->GiftEnabled());
        dialog->Hide();
        Step(40);
    }
}

// A broken remote bundle table sends both tables back to the packaged pair (here empty): the remote
// chances that named the waiting gift no longer draw it again, and with nothing left to collect the
// back control stays, so the player is never shut in the dialog.
TEST_F(FreeGiftDialogTest, AGiftNoTableCanPayNeverShutsThePlayerIn) {
    remoteConfig.SetFreeGiftItemBundlesString("broken");
    remoteConfig.SetFreeGiftChancesString(R"({"Remote Only": 1})");
    MakeReady("Remote Only");
    OpenDialog();
    // At first the record still names a gift, so the back control is hidden; the failed tap clears
    // the id and brings it back.
    EXPECT_FALSE(dialog->GetRefs().backButton->ActiveSelf());
    dialog->OnGiftClicked();
    Step();
    EXPECT_EQ(Record()._id, std::nullopt);
    EXPECT_EQ(Inventory().coins, 0);
    EXPECT_TRUE(dialog->GetRefs().backButton->ActiveSelf());
    EXPECT_FALSE(dialog->GetRefs().giftButton->IsInteractable());
    dialog->Hide();
    ASSERT_TRUE(StepUntil([&] { return !dialog->IsShown(); }, 3));
}

TEST_F(FreeGiftDialogTest, WithZeroHoursTheNextGiftIsReadyAtOnce) {
    remoteConfig.SetFreeGiftHours(0);
    MakeReady("2 Winds");
    OpenDialog();
    dialog->OnGiftClicked();
    // A wait of zero hours ends the moment it is stored, so the remaining time is zero or already
    // negative.
    EXPECT_LE(Record().GetRemainingTime().count(), 0);
    EXPECT_EQ(Record()._id, "2 Winds");
}

TEST_F(FreeGiftDialogTest, TheGiftButtonLooksLikeTheSettingsButtonAndDimsWithTheTopBar) {
    Object& canvas = *game->GetRefs().gameCanvas;
    Object* gift = canvas.Find("FreeGiftButton");
    Object* settings = canvas.Find("SettingsButton");
    ASSERT_TRUE(gift && settings);
    // Both take the collection colour at the level's start.
    const Color tinted = settings->GetComponent<Image>()->GetColor();
    // Without this, the next check would also pass if neither button had been tinted.
    EXPECT_NE(tinted, kTheme.colors.primaryButton);
    EXPECT_EQ(gift->GetComponent<Image>()->GetColor(), tinted);
    EXPECT_EQ(gift->Rect().SizeDelta(), settings->Rect().SizeDelta());
    // The top bar draws before the column that holds the tutorial's dimming, so it is dimmed too;
    // the remaining time rides on the button.
    Object* column = game->GetRefs().board->GetObject().Parent();
    while (column && column->Parent() != &canvas) column = column->Parent();
    // The climb from the board stops at its ancestor directly under the canvas, the level at which
    // its sibling index can be compared with those of the buttons. A lower index draws earlier.
    ASSERT_NE(column, nullptr);
    for (Object* button : {gift, settings}) EXPECT_LT(button->SiblingIndex(), column->SiblingIndex());
    Object* badge = gift->Find("Time/Text");
    ASSERT_NE(badge, nullptr);
    Text* time = badge->GetComponent<Text>();
    EXPECT_EQ(time->GetText().rfind("23h 59m", 0), 0u) << time->GetText();
    MakeReady("2 Winds");
    Step();
    EXPECT_EQ(time->GetText(), "Ready!");
}

TEST_F(FreeGiftDialogTest, ATapWithNothingWaitingDoesNothing) {
    FreeGiftPlayerProfile record(engine->Store());
    // The wait is over but no bundle is named, so the timer alone must not lead to a payment or a
    // new draw.
    record.Reset(FreeGiftPlayerProfile::HoursToSpan(-1), std::nullopt);
    record.Save();
    dialog->OnGiftClicked();
    EXPECT_EQ(Inventory().coins, 0);
    EXPECT_EQ(Record()._id, std::nullopt);
    EXPECT_TRUE(dialog->GiftEnabled());
}

// The badge under the gift button follows the stored timer: written by the dialog or by anyone
// else, the next frame shows it.
TEST_F(FreeGiftDialogTest, TheButtonBadgeFollowsTheStoredTimer) {
    Object* badge = engine->ActiveScene().Find("MainCanvas/GameCanvas/FreeGiftButton/Time/Text");
    ASSERT_NE(badge, nullptr);
    auto shown = [&] { return badge->GetComponent<Text>()->GetText(); };
    EXPECT_EQ(shown(), "23h 59m");
    MakeReady("50 Coins");
    Step();
    EXPECT_EQ(shown(), "Ready!");
    FreeGiftPlayerProfile record(engine->Store());
    // 90.5 / 3600 hours is 90.5 seconds; the spare half second lets a frame pass while the badge
    // still reads 1m 30s.
    record.Reset(FreeGiftPlayerProfile::HoursToSpan(90.5f / 3600), std::string("Gems"));
    record.Save();
    Step();
    EXPECT_EQ(shown(), "1m 30s");
    OpenDialog();
    Step();
    // Opening the dialog takes many steps, so only the minute is checked.
    EXPECT_EQ(shown().rfind("1m ", 0), 0u) << shown();
}

}  // namespace
}  // namespace gf::test
