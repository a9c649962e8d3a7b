/*
 * Drives GameObjectStackController through pushes and pops and checks which screens are shown,
 * which one has the focus and how they are layered. A test creates its screens under one root,
 * then calls Controller, which adds the stack, registers the recording listener and steps a frame.
 * Only modal screens take the focus, and the listener notes each screen that is given it, so its
 * list is a trace of the focus. The tests with a TutorialBlur separate the blur that the stack
 * hides and restores with its screen from the one deeper in the play screen, which it leaves
 * alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "support/engine_fixture.h"
#include "ui/game_object_stack_controller.h"
#include "ui/screen_view_listener.h"
#include "ui/tutorial_blur.h"

namespace gf {
namespace {

// Keeps the names in call order and with repeats, so a screen that regains the focus appears
// again.
struct RecordingListener : IScreenViewListener {
    std::vector<std::string> views;
    void ScreenView(const std::string& screenId) override { views.push_back(screenId); }
};

class StackTest : public test::EngineTest {
protected:
    // The fixture base is constructed before this initializer runs, so the engine is ready for
    // Create. Screens and stack are siblings under this object, which makes SiblingIndex
    // comparable between them.
    Object* root = Create("Canvas");

    // A screen with the three parts the stack drives.
    Object* Screen(const char* name) {
        Object* screen = root->CreateChild(name);
        screen->AddComponent<Canvas>();
        screen->AddComponent<CanvasGroup>();
        screen->AddComponent<GraphicRaycaster>();
        return screen;
    }
    // The listener is added before the step because the screens listed in refs are pushed during
    // that step. Added later, it would miss their focus reports.
    GameObjectStackController* Controller(GameObjectStackController::Refs refs = {}) {
        auto* stack = root->CreateChild("Stack")->AddComponent<GameObjectStackController>(std::move(refs));
        stack->AddListener(&listener);
        Step();
        return stack;
    }
    // Focus is three switches that must move together: the group's interactable and raycast flags
    // and the raycaster itself. A disagreement fails the test here, whatever the caller expects of
    // the result.
    static bool Focused(Object* screen) {
        auto* group = screen->GetComponent<CanvasGroup>();
        bool raycaster = screen->GetComponent<GraphicRaycaster>()->Enabled();
        EXPECT_EQ(group->Interactable(), group->BlocksRaycasts());
        EXPECT_EQ(group->Interactable(), raycaster);
        return group->Interactable();
    }

    RecordingListener listener;
};

TEST_F(StackTest, ModalOverModalMovesTheFocusAndReportsEachScreenThatGainsIt) {
    Object* game = Screen("GameCanvas");
    Object* dialog = Screen("SettingsDialog");
    auto* stack = Controller();

    stack->Push(*game, true);
    stack->Push(*dialog, true);
    EXPECT_FALSE(Focused(game));
    EXPECT_TRUE(Focused(dialog));
    EXPECT_EQ(stack->FocusedScreen(), dialog);

    stack->Pop();
    EXPECT_TRUE(Focused(game));
    EXPECT_FALSE(dialog->ActiveSelf());
    // GameCanvas appears twice, since closing the dialog gives it the focus anew.
    EXPECT_EQ(listener.views, (std::vector<std::string>{"GameCanvas", "SettingsDialog", "GameCanvas"}));
}

TEST_F(StackTest, AScreenPoppedFromUnderAnotherTakesOnlyItselfOff) {
    Object* game = Screen("GameCanvas");
    Object* hint = Screen("TutorialDialogCanvas");
    Object* lightning = Screen("LightningCanvas");
    auto* stack = Controller();
    stack->Push(*game, true);
    // Not modal, so the hint never enters the focus order and its later removal must not disturb
    // it.
    stack->Push(*hint, false);
    stack->Push(*lightning, true);

    stack->Pop(*hint);  // the tutorial's step closes while the lightning plays
    EXPECT_FALSE(hint->ActiveSelf());
    EXPECT_TRUE(lightning->ActiveSelf()) << "the screen on top is left alone";
    EXPECT_EQ(stack->Top(), lightning);
    EXPECT_EQ(stack->Count(), 2u);
    EXPECT_TRUE(Focused(lightning));

    stack->Pop(*lightning);
    EXPECT_EQ(stack->Top(), game);
    EXPECT_TRUE(Focused(game));

    // A modal screen under the top one gives up its place in the focus order too.
    Object* settings = Screen("SettingsDialog");
    stack->Push(*settings, true);
    stack->Push(*lightning, true);
    // The stack is game, settings, lightning at this point. Settings leaves from the middle, so
    // the next Pop has to hand the focus from lightning straight to game and not to the hidden
    // settings screen.
    stack->Pop(*settings);
    stack->Pop();
    EXPECT_EQ(stack->FocusedScreen(), game);
    EXPECT_TRUE(Focused(game));

    LogCapture log;
    stack->Pop(*settings);  // not on the stack: nothing changes
    EXPECT_EQ(stack->Count(), 1u);
    EXPECT_TRUE(log.Contains("it is not on the screen stack"));
}

TEST_F(StackTest, NonModalScreenIsShownWithoutFocusAndLeavesTheModalBelowFocused) {
    Object* game = Screen("GameCanvas");
    Object* hint = Screen("TutorialDialogCanvas");
    auto* stack = Controller();
    stack->Push(*game, true);

    stack->Push(*hint, false);
    EXPECT_TRUE(hint->ActiveSelf());
    EXPECT_FALSE(Focused(hint));
    EXPECT_TRUE(Focused(game));
    EXPECT_EQ(stack->Top(), hint);

    stack->Pop();
    EXPECT_TRUE(Focused(game));
    EXPECT_EQ(stack->FocusedScreen(), game);
    // The focus never left the game screen, so neither the push nor the pop of the hint is
    // reported.
    EXPECT_EQ(listener.views, (std::vector<std::string>{"GameCanvas"}));
}

// The screens are pushed in another order than they were created, so the expected values can only
// come from the depth on the stack: c gets 0, a gets 1, b gets 2.
TEST_F(StackTest, SortingOrderIsTheDepthAndPushedScreensMoveToTheFront) {
    Object* a = Screen("A");
    Object* b = Screen("B");
    Object* c = Screen("C");
    auto* stack = Controller();
    const struct {
        Object* screen;
        int order;
    } cases[] = {{c, 0}, {a, 1}, {b, 2}};
    for (const auto& expected : cases) {
        stack->Push(*expected.screen, true);
        EXPECT_EQ(expected.screen->GetComponent<Canvas>()->SortingOrder(), expected.order)
            << expected.screen->Name();
        // The last sibling is drawn in front. With three screens and the stack object under the
        // root, that is index 3.
        EXPECT_EQ(expected.screen->SiblingIndex(), root->ChildCount() - 1) << expected.screen->Name();
    }
    stack->Pop();
    // A popped screen goes behind all its siblings, not back to the place it had before.
    EXPECT_EQ(b->SiblingIndex(), 0u);
}

TEST_F(StackTest, PoppedSceneScreensAreHiddenAndPushableAgainWhileTemplateScreensAreDestroyed) {
    Object* dialog = Screen("Dialog");
    auto* stack = Controller();

    stack->Push(*dialog, true);
    stack->Pop();
    // Gives a pending destruction the chance to run, so a dialog still usable afterwards was
    // really only hidden.
    Step();
    ASSERT_FALSE(dialog->ActiveSelf());
    stack->Push(*dialog, true);
    EXPECT_TRUE(dialog->ActiveSelf());
    stack->Pop();

    // A Ref turns false once its object is destroyed. A raw pointer would dangle and could not be
    // tested.
    Ref<Object> built;
    // This overload takes a function that builds the screen under the parent it is given, which is
    // the stack's own object. Such a screen belongs to the stack and is destroyed after its pop.
    stack->Push(
        [&](Object& parent) {
            built = parent.CreateChild("Built");
            return built.Get();
        },
        true);
    ASSERT_TRUE(built);
    EXPECT_EQ(built->Parent(), &stack->GetObject());
    stack->Pop();
    // The object is checked only after a step, when the destruction has been carried out.
    Step();
    EXPECT_FALSE(built);
    EXPECT_EQ(listener.views, (std::vector<std::string>{"Dialog", "Dialog", "Built"}));
}

TEST_F(StackTest, SceneStartHidesAndPushesTheListedScreens) {
    Object* game = Screen("GameCanvas");
    Object* overlay = Screen("Overlay");
    Object* settings = Screen("SettingsDialog");
    // Starts hidden, so that being active later shows the push itself turned it on.
    overlay->SetActive(false);
    // Must exist before Controller is called, since the initial pushes are logged inside that
    // call.
    LogCapture log;
    GameObjectStackController::Refs refs;
    refs.pushInitializers = {{game, true}, {overlay, false}};
    refs.disableInitiializers = {settings};
    auto* stack = Controller(refs);

    EXPECT_FALSE(settings->ActiveSelf());
    // A screen on the disable list is sent to the back as well as hidden.
    EXPECT_EQ(settings->SiblingIndex(), 0u);
    EXPECT_TRUE(overlay->ActiveSelf());
    EXPECT_EQ(stack->Count(), 2u);
    EXPECT_EQ(stack->Top(), overlay);
    // The overlay is on top but not modal, so the focus stays with the screen below it.
    EXPECT_EQ(stack->FocusedScreen(), game);
    EXPECT_TRUE(log.Contains("Push GameCanvas"));
    EXPECT_TRUE(log.Contains("Push Overlay"));
}

TEST_F(StackTest, ListenersAreCalledInOrderWithDuplicatesAndRemovalTakesTheFirst) {
    Object* game = Screen("GameCanvas");
    RecordingListener second;
    auto* stack = Controller();  // registers `listener`
    stack->AddListener(&second);
    // The list is now listener, second, listener, so one report reaches the first recorder twice
    // and the second once.
    stack->AddListener(&listener);
    stack->Push(*game, true);
    EXPECT_EQ(listener.views.size(), 2u);
    EXPECT_EQ(second.views.size(), 1u);

    // Takes out one of the two entries. The next report therefore adds one to each recorder,
    // giving 3 and 2.
    stack->RemoveListener(&listener);
    // The game screen already has the focus, yet setting it again is still reported.
    stack->SetFocus(*game, true);
    EXPECT_EQ(listener.views.size(), 3u);
    EXPECT_EQ(second.views.size(), 2u);
}

TEST_F(StackTest, AShowingBlurIsHiddenUnderADialogAndShownAgainWhenItsScreenReturns) {
    Object* settings = Screen("SettingsDialog");
    Object* gift = Screen("FreeGiftDialog");
    TutorialBlur* blur = BuildTutorialBlur(*settings);
    auto* stack = Controller();
    stack->Push(*settings, true);
    blur->Show({}, 0.125f);
    // Longer than the fade-in, so the blur is at its full alpha before the dialog arrives.
    StepSeconds(0.2);
    ASSERT_NEAR(blur->GetImage()->Alpha(), TutorialBlur::kShownAlpha, 1e-4);

    stack->Push(*gift, true);
    StepSeconds(0.3);
    EXPECT_FALSE(blur->GetObject().ActiveSelf());
    EXPECT_NEAR(blur->GetImage()->Alpha(), 0.0f, 1e-4);

    stack->Pop();
    // The object is active again at once, while its alpha still needs the following steps to fade
    // in.
    EXPECT_TRUE(blur->GetObject().ActiveSelf());
    StepSeconds(0.2);
    EXPECT_NEAR(blur->GetImage()->Alpha(), TutorialBlur::kShownAlpha, 1e-4);
}

// The stack must remember whether the blur was showing. Showing it on each return would dim a
// screen that no tutorial had dimmed.
TEST_F(StackTest, ABlurThatWasNotShowingStaysHiddenWhenItsScreenReturns) {
    Object* game = Screen("GameCanvas");
    Object* dialog = Screen("PostGameDialog");
    TutorialBlur* blur = BuildTutorialBlur(*game);
    auto* stack = Controller();
    stack->Push(*game, true);
    stack->Push(*dialog, true);
    stack->Pop();
    StepSeconds(0.3);
    EXPECT_FALSE(blur->GetObject().ActiveSelf());
}

// A blur still fading out when the dialog arrives was already dismissed: it must not come back.
TEST_F(StackTest, ABlurFadingOutUnderANewDialogStaysHiddenWhenItsScreenReturns) {
    Object* game = Screen("GameCanvas");
    Object* dialog = Screen("SettingsDialog");
    TutorialBlur* blur = BuildTutorialBlur(*game);
    auto* stack = Controller();
    stack->Push(*game, true);
    blur->Show({}, 0.125f);
    StepSeconds(0.2);
    blur->Hide();
    StepSeconds(0.05);
    // Pins the moment the test is about: the fade-out has begun but the object is still active.
    // Judging by the active flag alone, the stack would wrongly bring this blur back.
    ASSERT_TRUE(blur->GetObject().ActiveSelf());

    stack->Push(*dialog, true);
    StepSeconds(0.3);
    stack->Pop();
    StepSeconds(0.3);
    EXPECT_FALSE(blur->GetObject().ActiveSelf());
    EXPECT_NEAR(blur->GetImage()->Alpha(), 0.0f, 1e-4);
}

// The play screen as the scene builds it: the stack's group first, then the controls group the
// tutorial locks, and the tutorial's blur deep inside the board.
TEST_F(StackTest, ADialogOverThePlayScreenLeavesTheTutorialsLockAndBlurAlone) {
    Object* game = Screen("GameCanvas");
    // The second CanvasGroup on this object. Focused looks at the first one, which is why the
    // screen can count as focused below while this group stays locked.
    auto* controls = game->AddComponent<CanvasGroup>();
    Object* button = game->CreateChild("Content")->CreateChild("Button");
    // Child 0 is Content, so this blur sits two levels below the screen, unlike the blurs built
    // directly on a screen in the tests above.
    TutorialBlur* boardBlur = BuildTutorialBlur(*game->Child(0)->CreateChild("Board"));
    Object* dialog = Screen("TutorialDialogCanvas");
    auto* stack = Controller({{{game, true}}, {}});
    controls->SetInteractable(false);
    boardBlur->Show({}, 0.125f);
    StepSeconds(0.2);

    stack->Push(*dialog, true);
    StepSeconds(0.3);
    EXPECT_FALSE(Focused(game));
    EXPECT_TRUE(boardBlur->GetObject().ActiveSelf());
    EXPECT_NEAR(boardBlur->GetImage()->Alpha(), TutorialBlur::kShownAlpha, 1e-4);

    stack->Pop();
    StepSeconds(0.3);
    EXPECT_EQ(listener.views, (std::vector<std::string>{"GameCanvas", "TutorialDialogCanvas", "GameCanvas"}));
    EXPECT_EQ(stack->FocusedScreen(), game);
    EXPECT_TRUE(Focused(game));
    EXPECT_FALSE(controls->Interactable());
    // The lock reaches the button through its ancestors: one group that is not interactable is
    // enough, even though the stack's group is on again.
    EXPECT_FALSE(CanvasGroup::EffectiveInteractable(*button));
    EXPECT_NEAR(boardBlur->GetImage()->Alpha(), TutorialBlur::kShownAlpha, 1e-4);
}

TEST_F(StackTest, PopOnAnEmptyStackIsLoggedAndHarmless) {
    auto* stack = Controller();
    LogCapture log;
    stack->Pop();
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(stack->Count(), 0u);
}

// Dialogs that close in another order than they opened each take their own screen away: the
// tutorial's hint (not modal) closes while the booster it pointed at shows its screen, and a dialog
// opened over both closes last. Nothing stays on the stack, and the focus follows what is left.
TEST_F(StackTest, EachScreenPoppedByNameLeavesTheOthersInPlace) {
    Object* game = Screen("GameCanvas");
    Object* hint = Screen("TutorialDialogCanvas");
    Object* booster = Screen("LightningCanvas");
    Object* gift = Screen("FreeGiftDialogCanvas");
    auto* stack = Controller();
    stack->Push(*game, true);
    stack->Push(*hint, false);
    stack->Push(*booster, true);

    stack->Pop(*hint);
    EXPECT_FALSE(hint->ActiveSelf());
    EXPECT_TRUE(booster->ActiveSelf());
    EXPECT_TRUE(Focused(booster));
    EXPECT_EQ(stack->Top(), booster);

    stack->Push(*gift, true);
    // The focus was not with the booster, so its removal adds no entry to the listener's list.
    stack->Pop(*booster);  // under the gift: the gift keeps the focus
    EXPECT_FALSE(booster->ActiveSelf());
    EXPECT_TRUE(Focused(gift));
    EXPECT_EQ(stack->FocusedScreen(), gift);
    stack->Pop(*gift);
    EXPECT_EQ(stack->Count(), 1u);
    EXPECT_TRUE(Focused(game));
    EXPECT_EQ(listener.views, (std::vector<std::string>{"GameCanvas", "LightningCanvas", "FreeGiftDialogCanvas",
                                                        "GameCanvas"}));

    // A modal screen under a non-modal one hands the focus on when it goes.
    Object* settings = Screen("SettingsDialog");
    stack->Push(*settings, true);
    stack->Push(*hint, false);
    // The stack goes from game, settings, hint to game, hint. The focus passes to game although
    // the hint remains on top.
    stack->Pop(*settings);
    EXPECT_TRUE(Focused(game));
    EXPECT_EQ(stack->Top(), hint);
    stack->Pop(*hint);
    EXPECT_EQ(stack->Count(), 1u);

    LogCapture log;
    stack->Pop(*settings);  // not on the stack: nothing else goes
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(stack->Count(), 1u);
    EXPECT_TRUE(game->ActiveSelf());
}

}  // namespace
}  // namespace gf
