#include "progression/post_game_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "ads/ads_scene_fixture.h"
#include "content/inventory_player_profile.h"
#include "content/level_up_reward_player_profile.h"
#include "content/player_profile.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "progression/rewarded_ad_dialog_controller.h"
#include "ui/game_object_stack_controller.h"

namespace gf::test {
namespace {

class PostGameDialogTest : public AdsSceneTest {
protected:
    void StoreProgress(int levelIndex, int paidLevelIndex) {
        PlayerProfile progress(engine->Store());
        progress.levelIndex = levelIndex;
        progress.Save();
        LevelUpRewardPlayerProfile reward(engine->Store());
        reward.paidLevelIndex = paidLevelIndex;
        reward.Save();
    }
    int Coins() {
        InventoryPlayerProfile inventory(engine->Store());
        inventory.Load();
        return inventory.coins;
    }
    int PaidLevelIndex() {
        LevelUpRewardPlayerProfile reward(engine->Store());
        reward.Load();
        return reward.paidLevelIndex;
    }
    PostGameDialog* Dialog() {
        return engine->ActiveScene().Find("MainCanvas/PostGameDialog")->GetComponent<PostGameDialog>();
    }
    void FindAllWords() {
        DragCells({0, 0}, {2, 0});
        DragCells({1, 1}, {1, 3});
        DragCells({0, 2}, {2, 2});
    }
    // Plays the stored level to its end and waits until the dialog has opened.
    void CompleteLevel() {
        FindAllWords();
        ASSERT_TRUE(StepUntil([&] { return Dialog()->IsRunning(); }, 10));
    }
    // Steps through the dialog, noting what the banner and the title said on the way.
    void RunDialogToItsEnd() {
        const auto& refs = Dialog()->GetRefs();
        ASSERT_TRUE(StepUntil(
            [&] {
                banners.insert(refs.levelUpText->GetText());
                return !Dialog()->IsRunning();
            },
            30));
    }
    std::set<std::string> banners;
};

TEST_F(PostGameDialogTest, TheFirstLevelFillsPartOfTheBarWithoutALevelUp) {
    StartGame();
    CompleteLevel();
    const auto& refs = Dialog()->GetRefs();
    EXPECT_EQ(refs.titleText->GetText(), "Novice");
    EXPECT_EQ(refs.valueText->GetText(), "0 XP");
    RunDialogToItsEnd();
    ASSERT_EQ(Dialog()->Segments().size(), 1u);
    const auto& fill = Dialog()->Segments()[0];
    EXPECT_FLOAT_EQ(fill.startValue, 0.0f);
    EXPECT_FLOAT_EQ(fill.endValue, 250.0f / 470.0f);
    EXPECT_EQ(fill.startXp, 0);
    EXPECT_EQ(fill.endXp, 250);
    EXPECT_FLOAT_EQ(refs.slider->Value(), 250.0f / 470.0f);
    // The counter ends on the award, not on the last frame's share of it.
    EXPECT_EQ(refs.valueText->GetText(), "250 XP");
    EXPECT_EQ(banners.count("LEVEL UP!"), 0u);
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(PaidLevelIndex(), 1);
    // The game goes on only once the dialog has hidden: the second level starts.
    EXPECT_FALSE(refs.canvas->ActiveSelf());
    EXPECT_NE(std::find(listener.calls.begin(), listener.calls.end(), "start 1"), listener.calls.end());
}

TEST_F(PostGameDialogTest, TheSecondLevelFillsToTheBoundaryLevelsUpAndFillsOnFromTheNextLevel) {
    StoreProgress(1, 1);
    StartGame();
    CompleteLevel();
    RunDialogToItsEnd();
    const auto& segments = Dialog()->Segments();
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_FLOAT_EQ(segments[0].startValue, 250.0f / 470.0f);
    EXPECT_FLOAT_EQ(segments[0].endValue, 1.0f);
    EXPECT_EQ(segments[0].startXp, 250);
    EXPECT_EQ(segments[0].endXp, 470);
    EXPECT_EQ(segments[0].offset, 0);
    EXPECT_FLOAT_EQ(segments[1].startValue, 0.0f);
    EXPECT_FLOAT_EQ(segments[1].endValue, 30.0f / 485.0f);
    EXPECT_EQ(segments[1].startXp, 470);
    EXPECT_EQ(segments[1].endXp, 500);
    EXPECT_EQ(segments[1].offset, 220);
    // The two sound regions are consecutive stretches of the one swell, sized by their XP.
    EXPECT_EQ(segments[1].soundOffset, segments[0].soundOffset + segments[0].soundLength);
    EXPECT_NEAR(segments[0].duration / segments[1].duration, 220.0 / 30.0, 1e-3);

    const auto& refs = Dialog()->GetRefs();
    EXPECT_EQ(banners.count("LEVEL UP!"), 1u);
    EXPECT_EQ(refs.titleText->GetText(), "Novice");
    EXPECT_EQ(refs.gemImage->Sprite(), "Sprites/Gems/gem_1");
    EXPECT_EQ(refs.valueText->GetText(), "500 XP");
    // No advertisement was ready: the coins were paid at once, and only once.
    EXPECT_EQ(Coins(), 250);
    EXPECT_EQ(PaidLevelIndex(), 2);
    EXPECT_EQ(std::count(listener.calls.begin(), listener.calls.end(), "earn coins 250"), 1);
}

class PostGameOfferTest : public PostGameDialogTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PostGameOfferTest, TheDoublingOfferPaysTwiceWhenWatchedAndOnceWhenDeclined) {
    const bool watch = GetParam();
    StoreProgress(1, 1);
    StartWithAds();
    CompleteLevel();
    RewardedAdDialogController* offer = Dialog()->GetRefs().rewardedAdDialog;
    ASSERT_TRUE(StepUntil([&] { return offer->IsShown(); }, 10));
    EXPECT_EQ(offer->GetRefs().text->GetText(), "Double Coins?");
    Step(30);
    if (watch) {
        offer->OnButtonClicked();
        ads_.at(postGameUnit)->Earn();
        ads_.at(postGameUnit)->Close();
    } else {
        offer->Hide();
    }
    RunDialogToItsEnd();
    EXPECT_EQ(Coins(), watch ? 500 : 250);
}

INSTANTIATE_TEST_SUITE_P(WatchedOrDeclined, PostGameOfferTest, ::testing::Bool());

TEST_F(PostGameDialogTest, LevelUpCoinsOwedByARunThatEndedBeforeItsDialogArePaidAtTheNextStart) {
    // Killed between the saved level index and the dialog's payment.
    StoreProgress(2, 1);
    StartGame();
    EXPECT_EQ(Coins(), 250);
    EXPECT_EQ(PaidLevelIndex(), 2);

    struct Case {
        int levelIndex, paidLevelIndex, coins;
    };
    const Case cases[] = {
        {4, 1, 500},                                   // two level-ups owed (indexes 2 and 4)
        {2, 2, 0},                                     // already paid
        {3, LevelUpRewardPlayerProfile::kUnknown, 0},  // a player from before the record: nothing owed
        {5, 9, 0},                                     // a mark ahead of the progress pays nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelIndex);
        StoreProgress(c.levelIndex, c.paidLevelIndex);
        EXPECT_EQ(PostGameDialog::PayOwedLevelUpRewards(*game, 250), c.coins);
        EXPECT_EQ(PaidLevelIndex(), c.levelIndex);
        EXPECT_EQ(PostGameDialog::PayOwedLevelUpRewards(*game, 250), 0);  // paid once only
    }
}

}  // namespace
}  // namespace gf::test
