/*
 * Checks the fade of the tutorial's dimming layer: its alpha over time, when its object is active,
 * and when the callbacks run. Times are picked just before and just after a fade should end, so
 * the tests bound the durations without relying on an exact frame.
 */
#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "support/engine_fixture.h"
#include "ui/tutorial_blur.h"

namespace gf {
namespace {

class BlurTest : public test::EngineTest {
protected:
    // The base fixture is constructed before this initializer runs, so Create can already be used.
    // The tint starts with alpha 0.
    TutorialBlur* blur = BuildTutorialBlur(*Create("Canvas"), {0.1f, 0.1f, 0.2f, 0});
    float Alpha() const { return blur->GetImage()->Alpha(); }
    bool Active() const { return blur->GetObject().ActiveSelf(); }
};

TEST_F(BlurTest, ShowFadesInOverItsDurationThenRunsShown) {
    for (float duration : {0.125f, 0.1f}) {
        SCOPED_TRACE(duration);
        int shown = 0;
        blur->Show([&] { ++shown; }, duration);
        EXPECT_TRUE(Active());
        // For 0.125 s this stops at 0.085 s, in mid-fade; the later 0.06 s brings it to 0.145 s,
        // past the end.
        StepSeconds(duration - 0.04);
        EXPECT_EQ(shown, 0);
        EXPECT_GT(Alpha(), 0.0f);
        EXPECT_LT(Alpha(), TutorialBlur::kShownAlpha);
        StepSeconds(0.06);
        EXPECT_EQ(shown, 1);
        EXPECT_FLOAT_EQ(Alpha(), 180.0f / 255.0f);

        int hidden = 0;
        blur->Hide([&] { ++hidden; });
        // Hide gets no duration here, so its default is tested: still active after 0.15 s,
        // finished by 0.25 s. The second round then starts from a hidden blur.
        StepSeconds(0.15);
        EXPECT_TRUE(Active());
        StepSeconds(0.1);
        EXPECT_EQ(hidden, 1);
        EXPECT_FALSE(Active());
        EXPECT_FLOAT_EQ(Alpha(), 0.0f);
    }
}

TEST_F(BlurTest, AHideWhoseFadeEndsAfterALaterShowStillDeactivatesAndRunsItsAction) {
    blur->Show({}, 0.125f);
    StepSeconds(0.2);
    int hidden = 0;
    int shown = 0;
    blur->Hide([&] { ++hidden; });
    // The show starts 0.05 s into the hide and ends at about 0.175 s, while the hide goes on for
    // its own default time. Neither cancels the other, and the one that ends last decides the
    // active state.
    StepSeconds(0.05);
    blur->Show([&] { ++shown; }, 0.125f);
    StepSeconds(0.3);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(Active());
}

TEST_F(BlurTest, ColourKeepsTheSceneTintAndEmptyActionsAreFine) {
    blur->SetColor({1, 1, 1, 1});
    EXPECT_EQ(blur->GetImage()->GetColor(), Color(1, 1, 1, 1));
    blur->Show({}, 0.1f);
    StepSeconds(0.2);
    // The fade replaces only the alpha: red, green and blue stay as set, while the alpha of 1
    // gives way to the shown value.
    EXPECT_EQ(blur->GetImage()->GetColor(), Color(1, 1, 1, TutorialBlur::kShownAlpha));
    blur->Hide();
    StepSeconds(0.3);
    EXPECT_FALSE(Active());
}

}  // namespace
}  // namespace gf
