/*
 * Drives a TutorialDialog on a stack that already holds a play screen, and checks its text, its
 * timing and its effect on focus. Show lays the dialog out, scales it in, runs the shown action
 * and starts the attention loop; Hide scales it out, runs the hidden action and then pops the
 * stack if that Show had pushed. The tests advance time with Step and StepSeconds to look at
 * chosen moments of these animations. Several call Show or Hide in the middle of one another,
 * where a callback, a stack entry or a loop could be left over.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/configuration_data.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/core/engine.h"
#include "engine/text/character_info.h"
#include "engine/ui/text.h"
#include "support/engine_fixture.h"
#include "tutorial/tutorial_collection_data.h"
#include "tutorial/tutorial_dialog.h"
#include "tutorial/tutorial_step_data.h"
#include "ui/game_object_stack_controller.h"
#include "ui/screen_view_listener.h"

namespace gf {
namespace {

struct Views : IScreenViewListener {
    std::vector<std::string> ids;
    void ScreenView(const std::string& id) override { ids.push_back(id); }
};

class DialogTest : public test::EngineTest {
protected:
    DialogTest() {
        config.sound.buttonPress = "Sounds/button_press";
        game->AddComponent<CanvasGroup>();
        stack = root->CreateChild("Stack")->AddComponent<GameObjectStackController>();
        stack->AddListener(&views);
        parts = BuildTutorialDialog(*root, *stack, config, {0.2f, 0.6f, 0.9f, 1},
                                    [this](const std::string& clip) { sounds.push_back(clip); });
        dialog = parts.dialog;
        Step();
        // The play screen goes in first, so in the tests a count of 1 means the dialog is not on
        // the stack and 2 means it is there once.
        stack->Push(*game, true);
    }

    void ShowDefault(const std::string& button, std::function<void()> hidden = {}) {
        dialog->Show("Welcome", "Find the words", {0, 100}, {800, 500}, button, {}, std::move(hidden), true);
    }
    Object& ButtonObject() const { return dialog->GetRefs().button->GetObject(); }
    Text& Label() const { return *dialog->GetRefs().text; }
    Text& ButtonLabel() const { return *dialog->GetRefs().buttonText; }

    ConfigurationData config;
    // The initialisers run in declaration order, before the constructor body, so root must stay
    // above game, which is created under it.
    Object* root = Create("Canvas");
    Object* game = root->CreateChild("GameCanvas");
    GameObjectStackController* stack = nullptr;
    Views views;
    std::vector<std::string> sounds;
    TutorialDialogParts parts;
    TutorialDialog* dialog = nullptr;
};

TEST_F(DialogTest, TitleIsBoldAtSizeEightyOnItsOwnLine) {
    struct Case {
        const char* title;
        const char* expected;
    } cases[] = {
        {"Welcome", "<size=80><b>Welcome</b></size>\nFind the words"},
        {"", "Find the words"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TutorialDialog::ComposeText(c.title, "Find the words"), c.expected);
    }

    ShowDefault("OK");
    const auto& characters = Label().Characters();
    ASSERT_GT(characters.size(), 8u);
    // The markup tags take no entries in the list, so indexes 0 to 6 are the seven letters of
    // Welcome.
    for (int i = 0; i < 7; ++i) {
        EXPECT_FLOAT_EQ(characters[i].pointSize, TutorialDialog::kTitleSize) << i;
        EXPECT_TRUE(characters[i].bold) << i;
    }
    const CharacterInfo& body = characters.back();
    EXPECT_FALSE(body.bold);
    EXPECT_FLOAT_EQ(body.pointSize, Label().FontSize());
    EXPECT_GT(body.line, characters[0].line);
}

// Every packaged step with a title, shown at its own size: the title stays on the first line, the
// body starts below it with a clear gap (a third of the body's size at least), nothing runs out.
TEST_F(DialogTest, PackagedTitlesFitOneLineAboveAClearGap) {
    int titled = 0;
    for (std::string_view path : {TutorialCollectionData::kOnboardingPath, TutorialCollectionData::kBoosterPath}) {
        auto collection = TutorialCollectionData::Load(engine->GetResources(), path);
        ASSERT_NE(collection, nullptr) << path;
        for (const auto& pair : collection->Pairs())
            for (const TutorialStepData& step : pair.value._steps) {
                if (step._titleText.empty()) continue;
                ++titled;
                dialog->Show(step._titleText, step._text, step._position, step._size, step._buttonText, {}, {},
                             true);
                StepSeconds(0.3);
                Text& label = Label();
                const auto& characters = label.Characters();
                const int titleLength = static_cast<int>(step._titleText.size());
                ASSERT_GT(static_cast<int>(characters.size()), titleLength) << step._titleText;
                // The extremes start far outside any layout, so the first visible character
                // replaces them. y grows upwards: a title bottom of 100 and a body top of 80 leave
                // a gap of 20, enough for a body size of 48, which asks for 16.
                float titleBottom = 1e9f, bodyTop = -1e9f;
                for (const CharacterInfo& c : characters) {
                    if (!c.isVisible) continue;
                    if (c.index < titleLength) {
                        EXPECT_EQ(c.line, 0) << step._titleText << " wraps";
                        titleBottom = std::min(titleBottom, c.bottomLeft.y);
                    } else {
                        EXPECT_GT(c.line, 0) << step._titleText;
                        bodyTop = std::max(bodyTop, c.topLeft.y);
                    }
                }
                EXPECT_GE(titleBottom - bodyTop, label.FontSize() / 3) << step._titleText << ": title touches the body";
                const Vec2 box = label.Rect().Size();
                EXPECT_LE(label.PreferredHeight(), box.y + 0.5f) << step._titleText << ": text runs out of its card";
                dialog->Hide();
                StepSeconds(0.3);
            }
    }
    // Guards against a pass in which no titled step was found and nothing was measured.
    EXPECT_GE(titled, 3);
}

TEST_F(DialogTest, ButtonDecidesVisibilityAndFocus) {
    ShowDefault("OK");
    EXPECT_TRUE(ButtonObject().ActiveSelf());
    EXPECT_EQ(ButtonLabel().GetText(), "OK");
    EXPECT_EQ(stack->FocusedScreen(), parts.canvasObject);
    EXPECT_FALSE(game->GetComponent<CanvasGroup>()->Interactable());
    // The first id comes from the constructor's push of the play screen, the second from this
    // Show.
    EXPECT_EQ(views.ids, (std::vector<std::string>{"GameCanvas", "TutorialDialogCanvas"}));
    dialog->Hide();
    StepSeconds(0.2);

    ShowDefault("");
    EXPECT_FALSE(ButtonObject().ActiveSelf());
    // Without a button the dialog is on top of the stack yet leaves the focus to the play screen,
    // so what lies under it can still be used.
    EXPECT_EQ(stack->Top(), parts.canvasObject);
    EXPECT_EQ(stack->FocusedScreen(), game);
    EXPECT_TRUE(game->GetComponent<CanvasGroup>()->Interactable());
}

TEST_F(DialogTest, ShowPlacesAndScalesInThenRunsShown) {
    int shown = 0;
    dialog->Show(
        "", "Text", {30, -40}, {700, 420}, "", [&] { ++shown; }, {}, true);
    EXPECT_TRUE(dialog->GetObject().ActiveSelf());
    EXPECT_EQ(dialog->Rect().LocalPosition(), Vec3(30, -40, 0));
    EXPECT_EQ(dialog->Rect().Size(), Vec2(700, 420));
    // Nothing has been stepped since Show, so the scale-in is still at its start. The shown action
    // must then come between 0.1 and 0.15 s.
    EXPECT_FLOAT_EQ(dialog->Rect().LocalScale().x, 0.0f);
    StepSeconds(0.1);
    EXPECT_EQ(shown, 0);
    StepSeconds(0.05);
    EXPECT_EQ(shown, 1);
    EXPECT_FLOAT_EQ(dialog->Rect().LocalScale().x, 1.0f);
    EXPECT_TRUE(dialog->AttentionLoop().IsActive());
}

// The attention loop nudges the button (or, without one, the whole dialog) 5.125 s after Show and
// then every 5.5 s, punching its label at the same time.
TEST_F(DialogTest, AttentionLoopStartsAfterFiveSecondsAndRepeatsEveryFiveAndAHalf) {
    struct Case {
        const char* button;
        bool targetsButton;
    } cases[] = {{"OK", true}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ShowDefault(c.button);
        Object& target = c.targetsButton ? ButtonObject() : dialog->GetObject();
        Text& label = c.targetsButton ? ButtonLabel() : Label();
        auto rotated = [&] { return std::abs(target.Rect().LocalEulerAngles().z) > 1e-3f; };
        auto punched = [&] { return std::abs(label.Rect().LocalScale().x - 1.0f) > 1e-3f; };

        // The checks sit on both sides of each start: 5.1 and 5.2 s around 5.125, then 10.6 and
        // 10.7 s around 5.125 + 5.5 = 10.625.
        StepSeconds(5.1);
        EXPECT_FALSE(rotated());
        EXPECT_FALSE(punched());
        StepSeconds(0.1);
        EXPECT_TRUE(rotated());
        EXPECT_TRUE(punched());
        StepSeconds(0.45);  // 5.65: the shake is over
        EXPECT_FALSE(rotated());
        StepSeconds(4.95);  // 10.6
        EXPECT_FALSE(rotated());
        StepSeconds(0.1);  // 10.7
        EXPECT_TRUE(rotated());

        // Hidden while the second shake is under way, so the target has to be brought back to a
        // zero angle and unit scale, or a later Show could start tilted.
        dialog->Hide();
        StepSeconds(0.2);
        EXPECT_FALSE(dialog->AttentionLoop().IsActive());
        EXPECT_EQ(target.Rect().LocalEulerAngles(), Vec3(0, 0, 0));
        EXPECT_FLOAT_EQ(label.Rect().LocalScale().x, 1.0f);
    }
}

TEST_F(DialogTest, HidePlaysThePressScalesOutAndRunsHiddenBeforeThePop) {
    // Starts at 0 so that the 2 checked below can only come from the hidden action, which runs
    // while the dialog is still on the stack.
    std::size_t depthInHidden = 0;
    ShowDefault("OK", [&] { depthInHidden = stack->Count(); });
    StepSeconds(0.2);
    ASSERT_EQ(stack->Count(), 2u);

    // The test makes no call to Hide: the press itself plays the configured sound and starts the
    // scale-out, which ends between 0.1 and 0.15 s later.
    dialog->GetRefs().button->Press();
    EXPECT_EQ(sounds, (std::vector<std::string>{"Sounds/button_press"}));
    StepSeconds(0.1);
    EXPECT_TRUE(dialog->GetObject().ActiveSelf());
    StepSeconds(0.05);
    EXPECT_FALSE(dialog->GetObject().ActiveSelf());
    EXPECT_EQ(depthInHidden, 2u);
    EXPECT_EQ(stack->Count(), 1u);
    EXPECT_FALSE(parts.canvasObject->ActiveSelf());
    EXPECT_EQ(stack->FocusedScreen(), game);
}

TEST_F(DialogTest, AShowFromTheHiddenActionStaysOnScreenAndOnTheStackOnce) {
    int secondShown = 0;
    // This Show comes from inside the closing of the first one, before its pop. The dialog must
    // still end up on the stack exactly once, so the count below is 2 and a single Hide brings it
    // back to 1.
    ShowDefault("Next", [&] {
        dialog->Show(
            "", "Second step", {0, 0}, {600, 300}, "OK", [&] { ++secondShown; }, {}, true);
    });
    StepSeconds(0.2);
    dialog->Hide();
    StepSeconds(0.3);
    EXPECT_EQ(secondShown, 1);
    EXPECT_TRUE(parts.canvasObject->ActiveSelf());
    EXPECT_TRUE(dialog->GetObject().ActiveInHierarchy());
    EXPECT_EQ(Label().GetText(), "Second step");
    EXPECT_EQ(stack->Count(), 2u);
    EXPECT_EQ(stack->FocusedScreen(), parts.canvasObject);

    dialog->Hide();
    StepSeconds(0.2);
    EXPECT_EQ(stack->Count(), 1u);
}

TEST_F(DialogTest, HidingTwiceOrWhileClosedPopsNothingElse) {
    // Nothing has been shown yet, so this Hide must neither pop the play screen nor play a sound.
    dialog->Hide();
    StepSeconds(0.2);
    EXPECT_EQ(stack->Count(), 1u);
    EXPECT_TRUE(sounds.empty());

    int hidden = 0;
    ShowDefault("OK", [&] { ++hidden; });
    StepSeconds(0.2);
    dialog->Hide();
    // The second call falls within the scale-out that the first one started; the hidden action
    // still runs once and one entry is popped.
    dialog->Hide();
    StepSeconds(0.2);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(stack->Count(), 1u);
    EXPECT_EQ(stack->Top(), game);

    // A dialog shown without a push takes nothing off the stack when it closes.
    dialog->Show("", "Unpushed", {0, 0}, {600, 300}, "OK", {}, {}, false);
    StepSeconds(0.2);
    dialog->Hide();
    StepSeconds(0.2);
    EXPECT_EQ(stack->Count(), 1u);
}

TEST_F(DialogTest, AShowWhileClosingFinishesTheCloseFirst) {
    int hidden = 0;
    ShowDefault("OK", [&] { ++hidden; });
    StepSeconds(0.2);
    dialog->Hide();
    StepSeconds(0.05);
    dialog->Show("", "Again", {0, 0}, {600, 300}, "OK", {}, {}, true);
    // Checked with no step in between: Show itself finishes the interrupted close, hidden action
    // included, before it returns.
    EXPECT_EQ(hidden, 1);
    StepSeconds(0.3);
    EXPECT_TRUE(dialog->GetObject().ActiveInHierarchy());
    EXPECT_FLOAT_EQ(dialog->Rect().LocalScale().x, 1.0f);
    EXPECT_EQ(stack->Count(), 2u);
    EXPECT_EQ(stack->Top(), parts.canvasObject);
}

// A second Show during the scale-in must not leave the first show's attention loop running: once
// hidden, nothing may shake the dialog any more.
TEST_F(DialogTest, AShowDuringTheScaleInLeavesNoStrayAttentionLoop) {
    dialog->Show("", "First", {0, 0}, {600, 300}, "", {}, {}, true);
    StepSeconds(0.05);
    // The first Show has already pushed the dialog, so this one passes false. It cuts the first
    // scale-in off at 0.05 s, before that showing has reached its attention loop.
    dialog->Show("", "Second", {0, 0}, {600, 300}, "", {}, {}, false);
    StepSeconds(0.2);
    dialog->Hide();
    StepSeconds(0.2);
    ASSERT_FALSE(dialog->GetObject().ActiveSelf());
    // 120 steps of 0.1 s make 12 s, long enough to catch a stray loop at its first nudge (5.125 s)
    // and its second (10.625 s).
    for (int i = 0; i < 120; ++i) {
        StepSeconds(0.1);
        ASSERT_EQ(dialog->Rect().LocalEulerAngles(), Vec3(0, 0, 0)) << "at step " << i;
    }
}

}  // namespace
}  // namespace gf
