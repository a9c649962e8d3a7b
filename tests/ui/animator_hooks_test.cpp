/*
 * Runs a small dialog animator and checks how entering and leaving its states reaches listeners
 * registered by state path. A behaviour on each state reports to a registry component on the
 * animator's object, which looks the state up by hash, logs the event and calls the listeners.
 * Tests register recording listeners, flip the animator's bools, step the engine and compare the
 * recorded calls, the log, or both.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animator/animator.h"
#include "engine/animator/animator_hash.h"
#include "engine/log/log.h"
#include "support/engine_fixture.h"
#include "ui/animator_extensions.h"
#include "ui/animator_listener_controller.h"
#include "ui/animator_state_reporter.h"

namespace gf {
namespace {

// Listeners are registered under the layer name, a dot and the state name, while the controller
// below adds its states by the bare name. The hashes are taken over the full path.
constexpr const char* kShow = "Base Layer.Dialog Show Animation";
constexpr const char* kHide = "Base Layer.Dialog Hide Animation";

// A dialog animator whose two states report to the listener registry, as the dialogs use it.
std::shared_ptr<AnimatorController> ReportingController() {
    auto c = std::make_shared<AnimatorController>();
    c->AddBool("Visible");
    c->AddState("Dialog Hide Animation", 0.1f).AddBehaviour<AnimatorStateReporter>();
    c->AddState("Dialog Show Animation", 0.1f).AddBehaviour<AnimatorStateReporter>();
    c->AddState("Unwatched", 0.1f).AddBehaviour<AnimatorStateReporter>();
    c->AddTransition("Dialog Hide Animation", "Dialog Show Animation").When("Visible", true);
    c->AddTransition("Dialog Show Animation", "Dialog Hide Animation").When("Visible", false);
    c->AddAnyStateTransition("Unwatched").When("Away", true);
    c->AddBool("Away");
    return c;
}

class AnimatorHooksTest : public test::EngineTest {
protected:
    // Members are initialized in the order they are declared, and each of these three needs the
    // one before it.
    Object* dialog = Create("NotificationsDialog");
    Animator* animator = dialog->AddComponent<Animator>(ReportingController());
    AnimatorListenerController& registry = AnimatorExtensions::GetListener(*animator);
    std::vector<std::string> calls;

    // Each call makes a new listener with an identity of its own, even for equal text. To remove a
    // listener, a test must keep the one it added.
    AnimatorListener Record(std::string what) {
        return MakeAnimatorListener([this, what] { calls.push_back(what); });
    }
    // Shows the dialog and hides it again: one enter and one exit of the show state.
    void ShowAndHide() {
        // Each change needs its own step, because the animator acts on its bools when stepped. Set
        // true and then false before a single step, the show state would never be entered.
        animator->SetBool("Visible", true);
        Step();
        animator->SetBool("Visible", false);
        Step();
    }
};

TEST_F(AnimatorHooksTest, GetListenerAddsOneRegistryAndFindsItAfterwards) {
    EXPECT_EQ(&AnimatorExtensions::GetListener(*animator), &registry);
    EXPECT_EQ(dialog->GetComponents<AnimatorListenerController>().size(), 1u);
}

TEST_F(AnimatorHooksTest, PersistentListenersRunOnEveryPassAndOneShotsOnlyOnTheNext) {
    Step();  // the default (hide) state is entered first
    registry.AddEnterListener(kShow, Record("enter"));
    registry.AddExitListener(kShow, Record("exit"));
    registry.OneShotExitListener(kShow, Record("once A"));
    registry.OneShotExitListener(kShow, Record("once B"));
    ShowAndHide();
    // Persistent listeners run before the one-shots, and the one-shots in the order they were
    // added.
    EXPECT_EQ(calls, (std::vector<std::string>{"enter", "exit", "once A", "once B"}));

    calls.clear();
    // Capturing starts after the first pass, so the line found below comes from the second, when
    // the one-shots are gone.
    LogCapture log;
    ShowAndHide();
    EXPECT_EQ(calls, (std::vector<std::string>{"enter", "exit"}));
    EXPECT_TRUE(log.Contains("NotifyExitListeners: NotificationsDialog " + std::string(kShow) + " " +
                             std::to_string(AnimatorHash(kShow))));
}

TEST_F(AnimatorHooksTest, AStateNobodyRegisteredIsLoggedAndRunsNothing) {
    registry.AddEnterListener(kShow, Record("enter"));
    LogCapture log;
    animator->SetBool("Away", true);
    // This single step both enters the default state and leaves it for Unwatched, so one exit and
    // one enter are logged.
    Step();
    EXPECT_TRUE(calls.empty());
    // The question mark stands where the path would be: the registry learns paths from
    // registrations, and only the show state has one.
    EXPECT_TRUE(log.Contains("NotifyEnterListeners: NotificationsDialog ? " +
                             std::to_string(AnimatorHash("Base Layer.Unwatched"))));
    EXPECT_TRUE(
        log.Contains("NotifyExitListeners: NotificationsDialog ? " + std::to_string(AnimatorHash(kHide))));
}

TEST_F(AnimatorHooksTest, RemoveTakesTheMostRecentRegistrationAndIgnoresStrangers) {
    auto a = Record("a");
    auto b = Record("b");
    registry.AddEnterListener(kShow, a);
    registry.AddEnterListener(kShow, b);
    registry.AddEnterListener(kShow, a);
    LogCapture log;
    // The list is a, b, a. Taking the last a leaves a, b; taking the first would leave b, a, and
    // the order checked below would differ.
    registry.RemoveEnterListener(kShow, a);
    registry.RemoveEnterListener(kShow, Record("never added"));
    registry.RemoveExitListener(kHide, b);  // no exit entry at all
    EXPECT_TRUE(log.Contains("RemoveEnterListener: " + std::string(kShow) + " " +
                             std::to_string(AnimatorHash(kShow))));
    Step();
    ShowAndHide();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));

    // Emptied, the entry stays and the state is still known: it is logged with its path.
    registry.RemoveEnterListener(kShow, a);
    registry.RemoveEnterListener(kShow, b);
    calls.clear();
    log.Clear();
    ShowAndHide();
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(log.Contains("NotifyEnterListeners: NotificationsDialog " + std::string(kShow)));
}

TEST_F(AnimatorHooksTest, AOneShotAddedWhileTheOneShotsRunIsDroppedWithThem) {
    Step();
    // The listener registers another one-shot while its own list is being run. The list is emptied
    // after the run, so the newcomer goes too and the second pass calls nothing.
    registry.OneShotEnterListener(kShow, MakeAnimatorListener([this] {
                                      calls.push_back("first");
                                      registry.OneShotEnterListener(kShow, Record("added meanwhile"));
                                  }));
    ShowAndHide();
    ShowAndHide();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
}

TEST_F(AnimatorHooksTest, RegisteringLogsTheOperationPathAndHash) {
    LogCapture log;
    std::string hash = std::to_string(AnimatorHash(kShow));
    registry.AddEnterListener(kShow, Record("x"));
    registry.OneShotEnterListener(kShow, Record("x"));
    registry.AddExitListener(kShow, Record("x"));
    registry.OneShotExitListener(kShow, Record("x"));
    for (const char* op :
         {"AddEnterListener", "OneShotEnterListener", "AddExitListener", "OneShotExitListener"})
        EXPECT_TRUE(log.Contains(std::string(op) + ": " + kShow + " " + hash)) << op;
    EXPECT_EQ(AnimatorListenerController::HashFromId(kShow), AnimatorHash(kShow));
    // The pointer is null for an unknown hash, so it has to be asserted before the next line
    // dereferences it.
    ASSERT_NE(registry.RegisteredId(AnimatorHash(kShow)), nullptr);
    EXPECT_EQ(*registry.RegisteredId(AnimatorHash(kShow)), kShow);
}

}  // namespace
}  // namespace gf
