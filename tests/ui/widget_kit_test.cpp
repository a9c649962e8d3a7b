/*
 * Checks the shared interface parts that dialogs are made of: cards whose rounded corners are
 * computed in a material, and a dialog frame whose blur and panel are run by two animators. The
 * card test resizes a card and reads back the vector handed to its material. The frame test chains
 * one-shot state listeners, so that one animator starts only when the other has left its state,
 * first for showing and then in reverse for hiding.
 */
#include <gtest/gtest.h>

#include "engine/animator/animator.h"
#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "support/engine_fixture.h"
#include "ui/animator_extensions.h"
#include "ui/animator_listener_controller.h"
#include "ui/rounded_image.h"
#include "ui/widgets.h"

namespace gf {
namespace {

class WidgetKitTest : public test::EngineTest {
protected:
    // Built in the initializer so that the Canvas component is in place before a test adds
    // children.
    Object* canvas = [this] {
        Object* o = Create("Canvas");
        o->AddComponent<Canvas>();
        return o;
    }();
    // Takes the flag by reference because a listener sets it during Step. It stops at the first
    // frame that finds it set and gives up after 60 steps per second asked for, so one second
    // means at most 60.
    bool StepUntil(const bool& flag, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !flag; ++i) Step();
        return flag;
    }
};

TEST_F(WidgetKitTest, CardsKeepTheirRadiusAndPillsFollowTheirShorterSideWhenResized) {
    // A fixed radius of 48 is passed on unchanged, even at 300 x 60 where half the height is only
    // 30. A pill gets its full shorter side: 130 for 420 x 130, then 60 for 60 x 200.
    struct Case {
        float radius;
        Vec2 size, resized;
        float expected, expectedResized;
    } cases[] = {
        {48, {860, 480}, {300, 60}, 48, 48},
        {kPillRadius, {420, 130}, {60, 200}, 130, 60},
    };
    for (const Case& c : cases) {
        CardParts card = BuildCard(*canvas, "Card", {.radius = c.radius});
        card.object->Rect().SetSizeDelta(c.size);
        // The material is read only after a frame, which gives the image the chance to pick up the
        // new size.
        Step();
        const std::string& id = RoundedImage::WidthHeightRadiusId();
        // The extra parentheses keep the preprocessor from splitting the braced list at its commas
        // into separate macro arguments.
        EXPECT_EQ(card.image->GetMaterial().GetVector(id), (Vec4{c.size.x, c.size.y, c.expected, 0}));
        card.object->Rect().SetSizeDelta(c.resized);
        Step();
        EXPECT_EQ(card.image->GetMaterial().GetVector(id),
                  (Vec4{c.resized.x, c.resized.y, c.expectedResized, 0}));
    }
}

// A dialog drives the frame's animators as the notification and free-gift dialogs do: the panel
// follows the blur in, and the blur follows the panel out, each step waiting for the other's state
// to be left.
TEST_F(WidgetKitTest, DialogFrameShowsBlurThenPanelAndHidesPanelThenBlur) {
    DialogFrameParts frame =
        BuildDialogFrame(*canvas, "DialogCanvas", "Dialog", {.blur = true, .animators = true});
    // Both pointers are dereferenced next, so a missing animator has to end the test here.
    ASSERT_NE(frame.blurAnimator, nullptr);
    ASSERT_NE(frame.panelAnimator, nullptr);
    Animator& blur = *frame.blurAnimator;
    Animator& panel = *frame.panelAnimator;
    auto& blurStates = AnimatorExtensions::GetListener(blur);
    auto& panelStates = AnimatorExtensions::GetListener(panel);
    CanvasGroup& blurGroup = *frame.blurObject->GetComponent<CanvasGroup>();

    frame.canvasObject->SetActive(true);
    // One frame puts both animators into their hidden states, with the blur at alpha 0 and the
    // panel at scale 0.
    Step();
    EXPECT_EQ(blurGroup.Alpha(), 0.0f);
    EXPECT_EQ(frame.panelObject->Rect().LocalScale().x, 0.0f);

    bool panelShowing = false, shown = false;
    // The listener is registered before Visible is set, and the inner one likewise before the
    // panel starts, so that neither exit can be missed. The flags are captured by reference and
    // live until the test ends.
    blurStates.OneShotExitListener("Base Layer.Blur Hide Animation", MakeAnimatorListener([&] {
                                       panelShowing = true;
                                       panelStates.OneShotExitListener(
                                           "Base Layer.Dialog Hide Animation",
                                           MakeAnimatorListener([&] { shown = true; }));
                                       panel.SetBool("Visible", true);
                                   }));
    blur.SetBool("Visible", true);
    Step();
    EXPECT_FALSE(panelShowing) << "the blur fades in first";
    ASSERT_TRUE(StepUntil(panelShowing, 1));
    EXPECT_EQ(blurGroup.Alpha(), 1.0f);
    // The blur has just reached full alpha and the panel was started in that same callback, so it
    // can have grown only a little.
    EXPECT_LT(frame.panelObject->Rect().LocalScale().x, 0.5f) << "the panel has only begun";
    ASSERT_TRUE(StepUntil(shown, 1));
    EXPECT_EQ(frame.panelObject->Rect().LocalScale().x, 1.0f);

    bool blurHiding = false, hidden = false;
    // The same chain in reverse: leaving the panel's show state starts the blur's fade-out, and
    // leaving the blur's show state ends the sequence.
    panelStates.OneShotExitListener("Base Layer.Dialog Show Animation", MakeAnimatorListener([&] {
                                        blurHiding = true;
                                        blurStates.OneShotExitListener(
                                            "Base Layer.Blur Show Animation",
                                            MakeAnimatorListener([&] { hidden = true; }));
                                        blur.SetBool("Visible", false);
                                    }));
    panel.SetBool("Visible", false);
    ASSERT_TRUE(StepUntil(blurHiding, 1));
    EXPECT_EQ(frame.panelObject->Rect().LocalScale().x, 0.0f) << "the panel is gone before the blur goes";
    EXPECT_GT(blurGroup.Alpha(), 0.5f);
    ASSERT_TRUE(StepUntil(hidden, 1));
    EXPECT_EQ(blurGroup.Alpha(), 0.0f);
}

}  // namespace
}  // namespace gf
