/*
 * Drives the rewarded-ad dialog inside a running game with advertisements on, and checks what each
 * way out leaves behind: coins in the store, the depth of the dialog stack, the hidden action's
 * count and the listener's calls. A typical test opens the dialog, taps a button, then plays the
 * advertisement's part by calling Earn, Close or Fail on the loaded booster ad. Closing is
 * animated, so the tests step the engine before they look at the closed dialog.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ads/ads_scene_fixture.h"
#include "content/inventory_player_profile.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "progression/rewarded_ad_dialog_controller.h"
#include "ui/game_object_stack_controller.h"

namespace gf::test {
namespace {

class RewardedAdDialogTest : public AdsSceneTest {
protected:
    void SetUp() override {
        AdsSceneTest::SetUp();
        StartWithAds();
        Object* card = engine->ActiveScene().Find("MainCanvas/RewardedAdDialogCanvas/RewardedAdDialog");
        dialog = card->GetComponent<RewardedAdDialogController>();
        stack = game->GetRefs().gameObjectStack;
        baseDepth = stack->Count();
    }
    int Coins() {
        // Loads a new profile from the store on each call, so the tests see the saved balance.
        InventoryPlayerProfile inventory(engine->Store());
        inventory.Load();
        return inventory.coins;
    }
    void Open(int coins, bool doubled) {
        // The offer is set before the dialog is shown, and the 30 steps let it scale in before a
        // test taps it.
        dialog->Initialize(coins, doubled);
        dialog->Show([this] { ++hiddenCalls; });
        Step(30);
    }
    void Tap(Button* button) {
        test::Press(*engine, button->Rect().WorldPosition().xy());
    }
    Button* WatchButton() { return dialog->GetRefs().button; }
    Button* CloseButton() { return dialog->GetObject().Find("CloseButton")->GetComponent<Button>(); }

    RewardedAdDialogController* dialog = nullptr;
    GameObjectStackController* stack = nullptr;
    // Taken before the dialog opens, so the checks compare depths and don't depend on what else is
    // on the stack.
    std::size_t baseDepth = 0;
    int hiddenCalls = 0;
};

TEST_F(RewardedAdDialogTest, ShowsTheOfferTextsForBothKinds) {
    struct Case {
        int coins;
        bool doubled;
        const char* headline;
        const char* total;
        bool halfShown;
    };
    for (const Case& c :
         {Case{250, true, "Double Coins?", "500", true}, Case{25, false, "Earn Coins!", "25", false}}) {
        dialog->Initialize(c.coins, c.doubled);
        const auto& refs = dialog->GetRefs();
        EXPECT_EQ(refs.text->GetText(), c.headline);
        EXPECT_EQ(refs.rewardQuantityText->GetText(), c.total);
        EXPECT_EQ(refs.halfRewardGroup->ActiveSelf(), c.halfShown);
        // The fixed 250 fits the one doubled row, where 250 doubled gives the total of 500.
        if (c.doubled) {
            EXPECT_EQ(refs.halfRewardQuantityText->GetText(), "250");
        }
    }
}

TEST_F(RewardedAdDialogTest, WatchingToTheEndClosesTheDialogAndPaysTheSingleAmount) {
    Open(250, true);
    EXPECT_EQ(stack->Count(), baseDepth + 1);
    Tap(WatchButton());
    auto ad = BoosterLoaded();
    ASSERT_TRUE(ad->shown);
    ad->Earn();
    EXPECT_EQ(Coins(), 250);  // the level-complete dialog pays the other half
    ad->Close();
    Step(60);
    EXPECT_FALSE(dialog->GetObject().ActiveSelf());
    EXPECT_EQ(stack->Count(), baseDepth);
    EXPECT_EQ(hiddenCalls, 1);
    EXPECT_NE(std::find(listener.calls.begin(), listener.calls.end(), "earn coins 250"),
              listener.calls.end());
}

TEST_F(RewardedAdDialogTest, AnAdvertisementThatFailsToOpenStillPaysOnce) {
    Open(25, false);
    Tap(WatchButton());
    auto ad = BoosterLoaded();
    ad->Fail({4, "test", "could not show", std::nullopt});
    // A tap that slipped through before the dialog closed finds nothing to show and pays nothing more.
    dialog->OnButtonClicked();
    // A reward reported after the failure must add nothing either: a second payment would make 50.
    ad->Earn();
    Step(60);
    EXPECT_EQ(Coins(), 25);
    EXPECT_EQ(stack->Count(), baseDepth);
}

TEST_F(RewardedAdDialogTest, TheCloseControlPaysNothingAndStillRunsTheHiddenAction) {
    Open(25, false);
    Tap(CloseButton());
    Tap(CloseButton());  // a second press while it closes changes nothing
    Step(60);
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(hiddenCalls, 1);
    EXPECT_EQ(stack->Count(), baseDepth);
    EXPECT_FALSE(BoosterLoaded()->shown);
}

TEST_F(RewardedAdDialogTest, LeavingTheAdvertisementEarlyKeepsTheOfferOpen) {
    Open(25, false);
    Tap(WatchButton());
    // Closed without Earn, so there is no reward and the player can try again.
    BoosterLoaded()->Close();
    Step(30);
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(Coins(), 0);
}

TEST_F(RewardedAdDialogTest, ShownWithoutAnActionItClosesQuietly) {
    dialog->Initialize(25, false);
    dialog->Show(nullptr);
    Step(30);
    dialog->Hide();
    Step(60);
    EXPECT_EQ(stack->Count(), baseDepth);
    EXPECT_FALSE(dialog->GetObject().ActiveSelf());
}

TEST_F(RewardedAdDialogTest, TheWatchButtonWigglesFiveSecondsAfterTheDialogHasScaledIn) {
    Open(25, false);  // blur and scale-in take about a third of a second
    RectTransform& button = WatchButton()->Rect();
    // At sixty steps a second, Open's 30 and these 270 end 5.0 s after Show, while the wiggle is
    // due near 5.3 s.
    Step(270);
    EXPECT_FLOAT_EQ(button.LocalEulerAngles().z, 0.0f);
    float largest = 0;
    // Runs on to about 5.7 s and keeps the largest tilt, since a single frame could catch the
    // swing near zero.
    for (int i = 0; i < 40; ++i) {
        Step();
        // Folds the angle to its distance from upright, so 355 counts as min(355, 5) = 5 and a
        // tilt to either side measures alike.
        float z = std::fmod(std::abs(button.LocalEulerAngles().z), 360.0f);
        largest = std::max(largest, std::min(z, 360 - z));
    }
    EXPECT_GT(largest, 1.0f);
}

}  // namespace
}  // namespace gf::test
