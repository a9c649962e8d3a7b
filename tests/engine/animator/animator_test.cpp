/*
 * Steps animators through small controllers and checks when states change, what the tracks write
 * and which notices the state behaviours get. Time moves in fixed frames, so expectations can be
 * counted in whole frames. Recorders attached to the states append each enter and exit to one
 * shared log, and the tests compare its lines, order included. Setting a parameter or calling Play
 * does not move the state at once; the change comes with the next step.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animator/animator.h"
#include "engine/animator/animator_hash.h"
#include "engine/animator/animator_system.h"
#include "engine/log/log.h"
#include "engine/ui/canvas_group.h"
#include "support/engine_fixture.h"

namespace gf {
namespace {

// At 0.05 s a frame, a clip of 0.25 s lasts five frames and a fade of 0.1 s lasts two.
constexpr double kDt = 0.05;

// Writes every notice it gets to a shared log as "enter <hash>" / "exit <hash>", with the frame.
struct NoticeLog {
    // A line reads like "2 enter Dialog Show Animation": frame, notice, then the state's short
    // name.
    std::vector<std::string> lines;
    // Not owned. While it is null, notices are logged with frame 0.
    const Engine* engine = nullptr;
};

class Recorder : public AnimatorStateBehaviour {
public:
    Recorder(std::shared_ptr<NoticeLog> log, std::string name)
        : _log(std::move(log)), _name(std::move(name)) {}
    void OnStateEnter(Animator&, const AnimatorStateInfo& s, int layer) override { Write("enter", s, layer); }
    void OnStateExit(Animator&, const AnimatorStateInfo& s, int layer) override { Write("exit", s, layer); }

private:
    void Write(const char* what, const AnimatorStateInfo& s, int layer) {
        // A notice identifies its state by the hash of the full path, layer name included, so a
        // notice delivered to the wrong state's behaviour fails here.
        EXPECT_EQ(s.fullPathHash, AnimatorHash("Base Layer." + _name));
        EXPECT_EQ(layer, 0);
        // The log holds a const pointer, while GetTime is called on a mutable engine; only the
        // frame count is read.
        auto frame = _log->engine ? const_cast<Engine*>(_log->engine)->GetTime().FrameCount() : 0;
        _log->lines.push_back(std::to_string(frame) + " " + what + " " + _name);
    }
    std::shared_ptr<NoticeLog> _log;
    std::string _name;
};

// Two states driven by one bool. The hide state is added first and is where an animator starts,
// and it stays there because "Visible" begins as false. `fade` is the length of both transitions
// in seconds; with 0 the old state ends in the frame in which the new one begins.
std::shared_ptr<AnimatorController> DialogController(std::shared_ptr<NoticeLog> log, float fade) {
    auto c = std::make_shared<AnimatorController>();
    c->AddBool("Visible");
    c->AddState("Dialog Hide Animation", 0.25f)
        .AddTrack(AnimatorTrack::Alpha("", {{0, 1}, {0.25f, 0}}))
        .AddBehaviour<Recorder>(log, std::string("Dialog Hide Animation"));
    // A track's path is relative to the animated object: "" is the object itself, and "Panel" is
    // its child of that name.
    c->AddState("Dialog Show Animation", 0.25f)
        .AddTrack(AnimatorTrack::Alpha("", {{0, 0}, {0.25f, 1}}))
        .AddTrack(AnimatorTrack::Scale("Panel", {{0, Vec3{0.5f, 0.5f, 1}}, {0.25f, Vec3{1, 1, 1}}}))
        .AddBehaviour<Recorder>(log, std::string("Dialog Show Animation"));
    c->AddTransition("Dialog Hide Animation", "Dialog Show Animation").When("Visible", true).Duration(fade);
    c->AddTransition("Dialog Show Animation", "Dialog Hide Animation").When("Visible", false).Duration(fade);
    return c;
}

// Members are built in the order written, so `dialog` must stay ahead of `panel` and `group`,
// which both need it.
class AnimatorTest : public test::EngineTest {
protected:
    std::shared_ptr<NoticeLog> log = std::make_shared<NoticeLog>();
    Object* dialog = Create("Dialog");
    Object* panel = Create("Panel", dialog);
    CanvasGroup* group = dialog->AddComponent<CanvasGroup>();

    // The engine belongs to the base class and already exists here. Without this line the
    // recorders would log frame 0 throughout.
    AnimatorTest() { log->engine = engine.get(); }
    std::string Frame(int offset) const { return std::to_string(engine->GetTime().FrameCount() + offset); }
};

TEST(AnimatorHashTest, IsFnv1a32OfTheUtf8Text) {
    EXPECT_EQ(AnimatorHash(""), 2166136261u);
    EXPECT_EQ(AnimatorHash("a"), 0xe40c292cu);
    EXPECT_EQ(AnimatorHash("foobar"), 0xbf9cf968u);
    AnimatorController c;
    c.AddState("Gift Opened Animation", 1);
    // The stored hash covers the layer prefix as well, so it differs from the hash of the bare
    // state name.
    EXPECT_EQ(c.Layers()[0].states[0].fullPathHash, AnimatorHash("Base Layer.Gift Opened Animation"));
}

TEST_F(AnimatorTest, EnterComesWhenTheTransitionStartsAndExitWhenItEnds) {
    struct Case {
        float fade;
        int exitFrames;  // frames after the enter at which the exit comes
    };
    // With no fade the exit shares the frame of the enter. A fade of 0.1 s is two frames of 0.05
    // s, so the exit comes two frames later.
    for (const Case& c : {Case{0, 0}, Case{0.1f, 2}}) {
        SCOPED_TRACE(c.fade);
        log->lines.clear();
        Object* o = Create("Animated");
        auto* animator = o->AddComponent<Animator>(DialogController(log, c.fade));
        Step(1, kDt);
        const std::string first = Frame(0) + " enter Dialog Hide Animation";
        EXPECT_EQ(log->lines, (std::vector<std::string>{first}));
        Step(2, kDt);
        animator->SetBool("Visible", true);
        Step(1, kDt);
        std::string enterFrame = Frame(0);
        EXPECT_EQ(animator->IsInTransition(), c.fade > 0);
        // Runs one frame more than the exit needs, so a late or repeated notice would also show up
        // in the log.
        Step(c.exitFrames + 1, kDt);
        // The new state's enter comes before the old state's exit, even when both fall in the same
        // frame.
        EXPECT_EQ(log->lines, (std::vector<std::string>{first, enterFrame + " enter Dialog Show Animation",
                                                        std::to_string(std::stoi(enterFrame) + c.exitFrames) +
                                                            " exit Dialog Hide Animation"}));
        EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Dialog Show Animation"));
        EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Base Layer.Dialog Show Animation"));
        o->Destroy();
        Step(1, kDt);
    }
}

TEST_F(AnimatorTest, TracksAnimateAndNormalizedTimeGrows) {
    auto* animator = dialog->AddComponent<Animator>(DialogController(log, 0));
    Step(1, kDt);
    EXPECT_EQ(group->Alpha(), 1);  // the hide state starts opaque
    StepSeconds(0.5, kDt);
    EXPECT_EQ(group->Alpha(), 0);
    // Normalized time counts clip lengths and is not capped at 1: 0.5 s over a clip of 0.25 s
    // gives 2, while the alpha rests at its last key.
    EXPECT_NEAR(animator->GetCurrentStateInfo().normalizedTime, 2, 1e-4f);
    animator->SetBool("Visible", true);
    Step(1, kDt);
    // In the frame of its enter a state is sampled at time 0, so the first keys apply: alpha 0 and
    // scale 0.5.
    EXPECT_EQ(group->Alpha(), 0);
    EXPECT_EQ(panel->Rect().LocalScale(), (Vec3{0.5f, 0.5f, 1}));
    Step(2, kDt);
    // Two frames are 0.1 s of 0.25 s, or 0.4 of the clip. The panel's scale is then 0.5 + 0.4 x
    // 0.5 = 0.7.
    EXPECT_NEAR(group->Alpha(), 0.4f, 1e-4f);
    EXPECT_NEAR(animator->GetCurrentStateInfo().normalizedTime, 0.4f, 1e-4f);
    EXPECT_NEAR(panel->Rect().LocalScale().x, 0.7f, 1e-4f);
    StepSeconds(0.5, kDt);
    EXPECT_EQ(group->Alpha(), 1);
}

TEST_F(AnimatorTest, TriggersAreConsumedAndExitTimesChainStates) {
    auto c = std::make_shared<AnimatorController>();
    c->AddBool("Open");
    c->AddTrigger("Gift Coins");
    c->AddState("Gift Idle", 1, true).AddBehaviour<Recorder>(log, std::string("Gift Idle"));
    c->AddState("Gift Coins Animation", 0.5f)
        .AddBehaviour<Recorder>(log, std::string("Gift Coins Animation"));
    c->AddState("Gift Opened Animation", 1).AddBehaviour<Recorder>(log, std::string("Gift Opened Animation"));
    // Both conditions must hold at once. A trigger set while "Open" is false stays pending and is
    // used up only when the transition fires.
    c->AddAnyStateTransition("Gift Coins Animation").When("Open").When("Gift Coins");
    // There is no condition here, only the exit time: the state is left after one full clip, 0.5 s
    // or ten frames from its enter.
    c->AddTransition("Gift Coins Animation", "Gift Opened Animation").ExitTime(1);
    auto* animator = dialog->AddComponent<Animator>(c);
    animator->SetTrigger("Gift Coins");
    Step(3, kDt);
    EXPECT_TRUE(animator->GetBool("Gift Coins"));  // waits for "Open"
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Gift Idle"));
    animator->SetBool("Open", true);
    Step(1, kDt);
    EXPECT_FALSE(animator->GetBool("Gift Coins"));
    std::string start = Frame(0);
    StepSeconds(0.6, kDt);
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Gift Opened Animation"));
    // Five notices: the enter of the idle state, then an enter and an exit for each of the two
    // changes.
    ASSERT_EQ(log->lines.size(), 5u);
    EXPECT_EQ(log->lines[1], start + " enter Gift Coins Animation");
    EXPECT_EQ(log->lines[2], start + " exit Gift Idle");
    EXPECT_EQ(log->lines[3], std::to_string(std::stoi(start) + 10) + " enter Gift Opened Animation");
    EXPECT_EQ(log->lines[4], std::to_string(std::stoi(start) + 10) + " exit Gift Coins Animation");
    // "Open" stays true, but the trigger is spent: the any-state transition does not fire again.
    StepSeconds(1, kDt);
    EXPECT_EQ(log->lines.size(), 5u);
}

TEST_F(AnimatorTest, PlayJumpsAtTheNextUpdate) {
    auto* animator = dialog->AddComponent<Animator>(DialogController(log, 0.1f));
    Step(1, kDt);
    // Starts the show state halfway through its clip, which is why the alpha reads 0.5 after the
    // next step.
    animator->Play("Dialog Show Animation", 0, 0.5f);
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Dialog Hide Animation"));
    Step(1, kDt);
    // Play skips the controller's fade of 0.1 s: enter and exit both fall in frame 2.
    EXPECT_EQ(log->lines,
              (std::vector<std::string>{"1 enter Dialog Hide Animation", "2 enter Dialog Show Animation",
                                        "2 exit Dialog Hide Animation"}));
    EXPECT_NEAR(group->Alpha(), 0.5f, 1e-4f);
    LogCapture capture;
    animator->Play("No Such State");
    animator->SetBool("No Such Parameter", true);
    // One error for each unknown name; neither call throws.
    EXPECT_EQ(capture.Errors().size(), 2u);
}

TEST_F(AnimatorTest, ReactivationStartsAgainFromTheDefaults) {
    auto* animator = dialog->AddComponent<Animator>(DialogController(log, 0));
    animator->SetBool("Visible", true);
    Step(3, kDt);
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Dialog Show Animation"));
    dialog->SetActive(false);
    Step(2, kDt);
    dialog->SetActive(true);
    // The bool is back at its default before any further step, so the reset belongs to the switch
    // off and on, not to the next update.
    EXPECT_FALSE(animator->GetBool("Visible"));
    // Drops whatever was logged up to here, so the check sees only the restart.
    log->lines.clear();
    Step(1, kDt);
    EXPECT_EQ(log->lines, (std::vector<std::string>{Frame(0) + " enter Dialog Hide Animation"}));
}

TEST_F(AnimatorTest, EachAnimatorHasItsOwnBehavioursAndDestroyedOnesStopTicking) {
    auto controller = DialogController(log, 0);
    Object* a = Create("A");
    Object* b = Create("B");
    a->AddComponent<Animator>(controller);
    auto* second = b->AddComponent<Animator>(controller);
    Step(1, kDt);
    EXPECT_EQ(log->lines.size(), 2u);
    second->SetBool("Visible", true);
    a->Destroy();
    Step(2, kDt);
    // Two enters at the start, then B's enter and exit. Destroying A added no exit notice, or
    // there would be five lines.
    EXPECT_EQ(log->lines.size(), 4u);  // only B moved on
    // The system no longer counts the destroyed animator.
    EXPECT_EQ(AnimatorSystem::Of(*engine).Count(), 1u);
}

}  // namespace
}  // namespace gf
