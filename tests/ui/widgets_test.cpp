/*
 * Checks two layout helpers: one that slides a button off its screen edge and back, and one that
 * fits a rectangle's anchors to the screen's safe area. The button tests sample positions and
 * callback counts around the end of each slide. The safe-area test sets the screen before adding
 * the component, because the component reads it only at its start.
 */
#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/screen.h"
#include "support/engine_fixture.h"
#include "ui/button_animator.h"
#include "ui/safe_area.h"

namespace gf {
namespace {

class ButtonAnimatorTest : public test::EngineTest {
protected:
    // The slot must be declared before the button, which is created as its child.
    Object* slot = Create("Slot");
    Object* button = Create("Button", slot);
};

TEST_F(ButtonAnimatorTest, HidesTowardsItsEdgeAndSlidesBackIn) {
    for (bool top : {true, false}) {
        auto* animator = button->AddComponent<ButtonAnimator>(top);
        // A top button hides 200 units up and a bottom one 750 units down, both measured from its
        // resting place in the slot.
        Vec3 hidden = top ? Vec3{0, 200, 0} : Vec3{0, -750, 0};
        int hiddenCalls = 0, shownCalls = 0;
        animator->Hide([&] { ++hiddenCalls; });
        // The hide is still moving at 0.1 s and in place by 0.22 s. The show below is slower:
        // unfinished at 0.25 s, done by 0.32 s.
        StepSeconds(0.1);
        EXPECT_EQ(hiddenCalls, 0);
        EXPECT_NE(button->Rect().LocalPosition(), hidden);
        StepSeconds(0.12);
        EXPECT_EQ(button->Rect().LocalPosition(), hidden);
        EXPECT_EQ(hiddenCalls, 1);

        animator->Show([&] { ++shownCalls; });
        StepSeconds(0.25);
        EXPECT_EQ(shownCalls, 0);
        StepSeconds(0.07);
        EXPECT_EQ(button->Rect().LocalPosition(), Vec3(0, 0, 0));
        EXPECT_EQ(shownCalls, 1);
        // The next round needs a button without the old animator. The Step lets the destruction go
        // through before a new one is made in the same slot.
        button->Destroy();
        Step();
        button = Create("Button", slot);
    }
}

TEST_F(ButtonAnimatorTest, AnInstantHideIsInPlaceAfterOneFrameAndAShowRightAfterSlidesFromThere) {
    auto* animator = button->AddComponent<ButtonAnimator>(false);
    int hiddenCalls = 0;
    // What every level start does: hide at once, then slide in.
    animator->Hide([&] { ++hiddenCalls; }, true);
    // Called before any frame has run. It must not drop the hide's callback, and it has to start
    // from the hidden place and not from the current one.
    animator->Show();
    Step();
    EXPECT_EQ(hiddenCalls, 1);
    float y = button->Rect().LocalPosition().y;
    EXPECT_LT(y, -600.0f);  // one frame into the slide up from -750
    StepSeconds(0.3);
    EXPECT_EQ(button->Rect().LocalPosition(), Vec3(0, 0, 0));
}

class SafeAreaTest : public test::EngineTest {
protected:
    Object* canvasObject = Create("Canvas");
    Canvas* canvas = canvasObject->AddComponent<Canvas>();
    Object* content = Create("Content", canvasObject);
};

TEST_F(SafeAreaTest, FitsTheRectangleIntoTheSafeAreaOnceAtStart) {
    // The expected anchors are the safe edges divided by the screen size. For the notch, the
    // bottom is 60 / 2400 = 0.025 and the top (60 + 2220) / 2400 = 0.95; in landscape, 120 / 2400
    // = 0.05 and (120 + 2160) / 2400 = 0.95.
    struct Case {
        Vec2 screen;
        gf::Rect safe;  // pixels, origin bottom-left
        Vec2 min, max;
    };
    const Case cases[] = {
        {{1080, 1920}, {0, 0, 1080, 1920}, {0, 0}, {1, 1}},                       // no cut-outs
        {{1080, 2400}, {0, 60, 1080, 2400 - 60 - 120}, {0, 0.025f}, {1, 0.95f}},  // notch at the top
        {{2400, 1080}, {120, 0, 2400 - 240, 1080}, {0.05f, 0}, {0.95f, 1}},       // landscape
    };
    for (const Case& c : cases) {
        Screen::Of(*engine).SetSize(c.screen);
        Screen::Of(*engine).SetSafeArea(c.safe);
        // A fresh object for each case, since a component that has already fitted itself would
        // ignore the new screen.
        Object* o = Create("Safe", content);
        o->AddComponent<SafeArea>(canvas);
        Step();
        EXPECT_NEAR(o->Rect().AnchorMin().x, c.min.x, 1e-6f);
        EXPECT_NEAR(o->Rect().AnchorMin().y, c.min.y, 1e-6f);
        EXPECT_NEAR(o->Rect().AnchorMax().x, c.max.x, 1e-6f);
        EXPECT_NEAR(o->Rect().AnchorMax().y, c.max.y, 1e-6f);

        // Later changes are not followed.
        Screen::Of(*engine).SetSafeArea({0, 0, c.screen.x, c.screen.y / 2});
        Step();
        EXPECT_NEAR(o->Rect().AnchorMax().y, c.max.y, 1e-6f);
    }
}

}  // namespace
}  // namespace gf
