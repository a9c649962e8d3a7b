#include "progression/post_game_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "ads/ads_scene_fixture.h"
#include "content/image_collection_data.h"
#include "content/inventory_player_profile.h"
#include "content/level_up_reward_player_profile.h"
#include "content/player_profile.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_library.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/screen.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "progression/experience.h"
#include "progression/rewarded_ad_dialog_controller.h"
#include "ui/audio.h"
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

// One completed level through the real dialog: the XP of the level before and after, the stretches
// the bar fills (with the needed and total XP of the table), what it pays and shows.
struct DialogCase {
    int levelIndex;
    int paidLevelIndex;  // below levelIndex - 1 when a killed run still owes level-ups
    struct Fill {
        int startXp, endXp, lo, hi;  // lo and hi: totals of the XP level being filled and the next
    };
    std::vector<Fill> fills;
    int coins;
    int xpLevelAfter;
    const char* title;
};

TEST_F(PostGameDialogTest, EveryLevelFillsTheBarThroughTheTableOfNeededAndTotalXp) {
    // Past XP level 40 the table stops; the second stretch there runs to that level's own need.
    const int hi41 = 36990 + Experience::GetXpRequiredForXpLevel(41);
    const DialogCase cases[] = {
        {1, 0, {{0, 250, 0, 470}}, 0, 0, "Novice"},
        {2, 1, {{250, 470, 0, 470}, {470, 500, 470, 955}}, 250, 1, "Novice"},
        {3, 2, {{500, 750, 470, 955}}, 0, 1, "Novice"},
        {4, 3, {{750, 955, 470, 955}, {955, 1000, 955, 1455}}, 250, 2, "Novice"},
        // Three points short of the boundary: a stretch of a frame or two, then the new title.
        {11, 10, {{2500, 2503, 1971, 2503}, {2503, 2750, 2503, 3052}}, 250, 5, "Amateur"},
        {20, 19, {{4750, 4808, 4204, 4808}, {4808, 5000, 4808, 5431}}, 250, 9, "Amateur"},
        {21, 20, {{5000, 5250, 4808, 5431}}, 0, 9, "Amateur"},
        {148, 147, {{36750, 36990, 35390, 36990}, {36990, 37000, 36990, hi41}}, 250, 40, "Novice II"},
        // A run killed before its dialog paid the level-up of index 2: this dialog pays both.
        {4, 1, {{750, 955, 470, 955}, {955, 1000, 955, 1455}}, 500, 2, "Novice"},
    };
    StartGame();
    PostGameDialog& dialog = *Dialog();
    const auto& refs = dialog.GetRefs();
    auto xp = AudioLibrary::Of(*engine).Load(refs.configurationData->sound.xp);
    ASSERT_TRUE(xp);
    const auto frames = static_cast<float>(xp->SampleFrames());
    const Canvas* dialogCanvas = refs.canvas->GetComponent<Canvas>();
    ASSERT_TRUE(dialogCanvas && refs.coinCounterCanvas);
    std::vector<std::string> heard;
    auto hearing = Audio::Played(*engine).Add([&](const std::string& clip) { heard.push_back(clip); });

    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.levelIndex);
        StoreProgress(c.levelIndex, c.paidLevelIndex);
        const int coinsBefore = Coins();
        const bool levelUp = c.fills.size() > 1;
        heard.clear();
        banners.clear();
        int hiddenCalls = 0;
        std::vector<int> counter;
        bool coinsFlew = false;
        dialog.Show([&] { ++hiddenCalls; });
        EXPECT_EQ(refs.valueText->GetText(), Experience::XpText(c.fills.front().startXp));
        ASSERT_TRUE(StepUntil(
            [&] {
                banners.insert(refs.levelUpText->GetText());
                counter.push_back(std::stoi(refs.valueText->GetText()));
                if (refs.iconRectTransform->GetObject().Find("FlyingCoin")) {
                    coinsFlew = true;
                    // The counter they fly to stands over the dialog's dim meanwhile.
                    EXPECT_GT(refs.coinCounterCanvas->EffectiveSortingOrder(),
                              dialogCanvas->EffectiveSortingOrder());
                }
                EXPECT_LE(refs.slider->Value(), 1.0f);
                return !dialog.IsRunning();
            },
            30));

        const auto& segments = dialog.Segments();
        ASSERT_EQ(segments.size(), c.fills.size());
        std::vector<std::string> regions;
        int offset = 0;
        float fillTime = 0;
        for (std::size_t i = 0; i < segments.size(); ++i) {
            SCOPED_TRACE(i);
            const auto& fill = c.fills[i];
            const auto& segment = segments[i];
            const float span = static_cast<float>(fill.hi - fill.lo);
            EXPECT_EQ(segment.startXp, fill.startXp);
            EXPECT_EQ(segment.endXp, fill.endXp);
            EXPECT_EQ(segment.offset, offset);
            EXPECT_FLOAT_EQ(segment.startValue, static_cast<float>(fill.startXp - fill.lo) / span);
            EXPECT_FLOAT_EQ(segment.endValue,
                            std::min(1.0f, static_cast<float>(c.fills.back().endXp - fill.lo) / span));
            // The region of the swell: the stretch's share of the award, after what was already heard.
            const float share = 1.0f / 250.0f;
            const auto length =
                static_cast<std::int32_t>(share * static_cast<float>(fill.endXp - fill.startXp) * frames);
            const auto start = static_cast<std::int32_t>(share * static_cast<float>(offset) * frames);
            regions.push_back(xp->Name() + std::to_string(start) + std::to_string(length));
            fillTime += segment.duration;
            offset += fill.endXp - fill.startXp;
        }
        EXPECT_EQ(offset, 250);
        // The fills together last as long as the whole swell, whatever the split.
        EXPECT_NEAR(fillTime, xp->Length(), 1e-4);
        std::vector<std::string> xpHeard;
        for (const auto& clip : heard)
            if (clip.rfind(xp->Name(), 0) == 0 && clip != xp->Name()) xpHeard.push_back(clip);
        EXPECT_EQ(xpHeard, regions);

        // The counter counts up from the level before to the level after and never back.
        ASSERT_FALSE(counter.empty());
        EXPECT_EQ(counter.front(), c.fills.front().startXp);
        EXPECT_EQ(counter.back(), c.fills.back().endXp);
        EXPECT_TRUE(std::is_sorted(counter.begin(), counter.end()));
        EXPECT_FLOAT_EQ(refs.slider->Value(), segments.back().endValue);

        EXPECT_EQ(banners.count("LEVEL UP!"), levelUp ? 1u : 0u);
        EXPECT_EQ(coinsFlew, levelUp);
        EXPECT_FALSE(refs.coinCounterCanvas->OverrideSorting()) << "back with the play screen";
        EXPECT_EQ(refs.iconRectTransform->GetObject().Find("FlyingCoin"), nullptr);
        EXPECT_EQ(Coins() - coinsBefore, c.coins);
        EXPECT_EQ(PaidLevelIndex(), c.levelIndex);
        EXPECT_EQ(refs.titleText->GetText(), c.title);
        EXPECT_EQ(refs.gemImage->Sprite(), refs.gemImages->GetSprite(c.xpLevelAfter));
        EXPECT_EQ(hiddenCalls, 1);
        EXPECT_FALSE(refs.canvas->ActiveSelf());
    }
}

// WCAG 2 contrast of two opaque colours.
double Contrast(Color a, Color b) {
    auto luminance = [](Color c) {
        auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
    };
    double la = luminance(a), lb = luminance(b);
    if (la < lb) std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}

TEST_F(PostGameDialogTest, TheBannerReadsOnItsPill) {
    StartGame();
    const auto& refs = Dialog()->GetRefs();
    Image* pill = refs.levelUpTextRectTransform->GetObject().GetComponent<Image>();
    ASSERT_NE(pill, nullptr);
    // Large bold text on a coloured pill: 3:1 at least.
    EXPECT_GE(Contrast(refs.levelUpText->GetColor(), pill->GetColor()), 3.0);
}

// The panels are laid out for a portrait screen; in a short, wide window they shrink to stay whole.
struct WindowShape {
    float width, height;
};

class PostGameDialogShapeTest : public PostGameDialogTest,
                                public ::testing::WithParamInterface<WindowShape> {};

TEST_P(PostGameDialogShapeTest, ThePanelsStayWholeOnTheScreenAndLeaveItWhollyWhenTheySlideAway) {
    const WindowShape shape = GetParam();
    Screen::Of(*engine).SetSize({shape.width, shape.height});
    StoreProgress(1, 1);
    StartGame();
    CompleteLevel();
    const auto& refs = Dialog()->GetRefs();
    // Waiting to slide in, the banner is off the screen to the left, even in a wide window.
    for (const Vec3& corner : refs.levelUpTextRectTransform->GetWorldCorners()) EXPECT_LE(corner.x, 0.5f);

    Step(60);  // the panels have slid in
    for (RectTransform* panel : {refs.topPanelRectTransform, refs.progressBarRectTransform}) {
        SCOPED_TRACE(panel->GetObject().Path());
        for (const Vec3& corner : panel->GetWorldCorners()) {
            EXPECT_GE(corner.x, 0.0f);
            EXPECT_LE(corner.x, shape.width);
            EXPECT_GE(corner.y, 0.0f);
            EXPECT_LE(corner.y, shape.height);
        }
    }
    // A portrait screen keeps them at their full size.
    const RectTransform& panels = refs.topPanelRectTransform->GetObject().Parent()->Parent()->Rect();
    if (shape.height > shape.width) {
        EXPECT_FLOAT_EQ(panels.LocalScale().x, 1.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(WindowShapes, PostGameDialogShapeTest,
                         ::testing::Values(WindowShape{540, 960}, WindowShape{1080, 1920},
                                           WindowShape{1080, 2400}, WindowShape{1280, 720},
                                           WindowShape{1920, 1080}, WindowShape{800, 600}),
                         [](const ::testing::TestParamInfo<WindowShape>& info) {
                             return std::to_string(static_cast<int>(info.param.width)) + "x" +
                                    std::to_string(static_cast<int>(info.param.height));
                         });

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
