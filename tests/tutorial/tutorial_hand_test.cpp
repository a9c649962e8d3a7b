/*
 * Drives a tutorial hand through simulated time and checks its swipe, look, visibility and
 * per-frame position event. The fixture builds the canvas first, since the hand is built on it.
 * Each test shows the hand, steps the clock, then compares event counts and transforms with what
 * that moment of the swipe should give.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/image.h"
#include "support/engine_fixture.h"
#include "tutorial/tutorial_hand.h"

namespace gf {
namespace {

class HandTest : public test::EngineTest {
protected:
    Object* canvas = Create("Canvas");
    TutorialHand* hand = BuildTutorialHand(*canvas);
    Vec3 Position() const { return hand->Rect().WorldPosition(); }
};

TEST_F(HandTest, SwipeReachesItsTargetInTwoSecondsThenGrowsAndVanishes) {
    hand->Show();
    hand->Rect().SetWorldPosition({100, 200, 0});
    int complete = 0;
    auto connection = hand->TutorialHandComplete.Add([&] { ++complete; });
    hand->GetSwipeAnimation({700, 900, 0});

    StepSeconds(1.0);
    EXPECT_GT(Position().x, 100.0f);
    EXPECT_LT(Position().x, 700.0f);
    // 2.02 s have now passed: the move is over but the growth is just beginning, so the scale is
    // only bounded and the completion event must not have come yet.
    StepSeconds(1.02);
    EXPECT_NEAR(Position().x, 700.0f, 1e-3);
    EXPECT_NEAR(Position().y, 900.0f, 1e-3);
    EXPECT_LT(hand->Rect().LocalScale().x, 1.2f);
    EXPECT_EQ(complete, 0);

    StepSeconds(0.25);
    EXPECT_FLOAT_EQ(hand->Rect().LocalScale().x, 2.0f);
    EXPECT_FLOAT_EQ(hand->GetObject().GetComponent<Image>()->Alpha(), 0.0f);
    EXPECT_EQ(complete, 1);
    StepSeconds(0.5);
    EXPECT_EQ(complete, 1);
}

TEST_F(HandTest, ShowResetsTheLookAndANewSwipeReplacesTheOld) {
    hand->Show();
    hand->GetSwipeAnimation({500, 500, 0});
    // Runs the swipe to its end, leaving scale 2 and alpha 0, which the next Show has to undo.
    StepSeconds(2.3);
    hand->Show();
    EXPECT_TRUE(hand->IsVisible());
    EXPECT_EQ(hand->GetObject().GetComponent<Image>()->GetColor(), Color::White());
    EXPECT_FLOAT_EQ(hand->Rect().LocalScale().x, 1.0f);

    int complete = 0;
    auto connection = hand->TutorialHandComplete.Add([&] { ++complete; });
    hand->Rect().SetWorldPosition({0, 0, 0});
    auto first = hand->GetSwipeAnimation({300, 0, 0});
    StepSeconds(1.0);
    // If the first swipe survived this call, it too would finish within the next 2.3 s and the
    // count would be 2.
    hand->GetSwipeAnimation({0, 600, 0});
    EXPECT_FALSE(first.IsActive());
    StepSeconds(2.3);
    EXPECT_EQ(complete, 1);
    EXPECT_NEAR(Position().y, 600.0f, 1e-3);
}

TEST_F(HandTest, HideStopsTheSwipeAndHidingAHiddenHandDoesNothing) {
    hand->GetObject().SetActive(true);  // active, but never shown
    // Hide goes by whether the hand was shown, not by the object's active flag.
    hand->Hide();
    EXPECT_TRUE(hand->GetObject().ActiveSelf());

    hand->Show();
    int complete = 0;
    auto connection = hand->TutorialHandComplete.Add([&] { ++complete; });
    auto swipe = hand->GetSwipeAnimation({400, 400, 0});
    hand->Hide();
    EXPECT_FALSE(hand->IsVisible());
    EXPECT_FALSE(hand->GetObject().ActiveSelf());
    EXPECT_FALSE(swipe.IsActive());
    // Three seconds outlast a whole swipe, so one still alive would have raised the event.
    StepSeconds(3);
    EXPECT_EQ(complete, 0);
}

TEST_F(HandTest, ReportsItsWorldPositionEveryFrameWhileActive) {
    std::vector<Vec3> updates;
    auto connection = hand->TutorialHandUpdated.Add([&](Vec3 p) { updates.push_back(p); });
    Step(3);
    EXPECT_TRUE(updates.empty());

    hand->Show();
    hand->Rect().SetWorldPosition({10, 20, 0});
    Step(3);
    ASSERT_EQ(updates.size(), 3u);
    EXPECT_EQ(updates.back(), Vec3(10, 20, 0));
    hand->Hide();
    Step(2);
    EXPECT_EQ(updates.size(), 3u);
}

}  // namespace
}  // namespace gf
